// Links find their page whatever the letter case of its name, and an error
// shown in a new window still reaches a user whose browser refuses the window.

import { test } from 'node:test';
import assert from 'node:assert/strict';
import { HOSTS, skipUnlessHost, startServer, launchBrowser, postAndWait } from '../lib/harness.js';

for (const host of HOSTS) {
  const options = { timeout: 30000, skip: skipUnlessHost(host) };

  test(`${host}: a link to "members" opens Members.pag`, options, async (t) => {
    const browser = await launchBrowser();
    t.after(browser.close);
    const server = await startServer({ host, site: 'test-pages', defaultPage: 'Navigation.pag' });
    t.after(server.stop);
    const alerts = [];
    browser.page.on('dialog', async (dialog) => { alerts.push(dialog.message()); await dialog.accept(); });

    await browser.page.goto(server.url, { timeout: 15000 });
    assert.equal(await browser.page.title(), 'Navigation');
    await postAndWait(browser.page, '#ToMembers');
    assert.equal(await browser.page.title(), 'Members');
    assert.match(await browser.page.textContent('#Welcome'), /Members only/);
    assert.deepEqual(alerts, []);
  });

  test(`${host}: an error meant for a new window shows in the page when the window is refused`, options, async (t) => {
    const browser = await launchBrowser();
    t.after(browser.close);
    const server = await startServer({
      host, site: 'test-pages', defaultPage: 'Navigation.pag', settings: { ExceptionDisplayMode: 'NewWindow' },
    });
    t.after(server.stop);
    // As a popup blocker does: no window, and null for an answer.
    const opened = [];
    await browser.context.addInitScript(() => {
      window.open = (...args) => { (window.__opened ||= []).push(args); return null; };
    });
    browser.context.on('page', (p) => opened.push(p));

    await browser.page.goto(server.url, { timeout: 15000 });
    await postAndWait(browser.page, '#Fail');
    const shown = browser.page.locator('#MardError');
    await shown.waitFor({ state: 'visible', timeout: 5000 });
    assert.match(await shown.textContent(), /no_such_table|Broken/i);
    assert.equal((await browser.page.evaluate(() => window.__opened || [])).length, 1);
    assert.equal(opened.length, 0);
    assert.equal(await browser.page.title(), 'Navigation');
  });

  test(`${host}: an error meant for a new window opens one and leaves the page clean`, options, async (t) => {
    const browser = await launchBrowser();
    t.after(browser.close);
    const server = await startServer({
      host, site: 'test-pages', defaultPage: 'Navigation.pag', settings: { ExceptionDisplayMode: 'NewWindow' },
    });
    t.after(server.stop);

    await browser.page.goto(server.url, { timeout: 15000 });
    const popup = browser.context.waitForEvent('page', { timeout: 5000 });
    await postAndWait(browser.page, '#Fail');
    const errorWindow = await popup;
    await errorWindow.waitForFunction(() => document.body && document.body.textContent.length > 0);
    assert.match(await errorWindow.textContent('pre'), /no_such_table|Broken/i);
    assert.equal(await browser.page.locator('#MardError').count(), 0);
  });
}
