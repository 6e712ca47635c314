// Back and Reload after post-backs: the answers to posts take the page's
// place, so the browser's history holds no post to send again, no
// out-of-date alert appears and the session's current page is shown.

import { test } from 'node:test';
import assert from 'node:assert/strict';
import { HOSTS, skipUnlessHost, startServer, launchBrowser, postAndWait } from '../lib/harness.js';

for (const host of HOSTS) {
  test(`${host}: Back and Reload show the session's current page without posting again`,
    { timeout: 60000, skip: skipUnlessHost(host) }, async (t) => {
      const browser = await launchBrowser();
      t.after(browser.close);
      const server = await startServer({ host });
      t.after(server.stop);
      const { page } = browser;
      const dialogs = [];
      page.on('dialog', async (dialog) => {
        dialogs.push(dialog.message());
        await dialog.accept();
      });
      const documents = [];
      page.on('request', (request) => {
        if (request.resourceType() === 'document') documents.push(request.method());
      });
      const post = (selector) => postAndWait(page, selector);

      await page.goto(server.url, { timeout: 15000 });
      // Even the first page reloads as the session's page, not as a new session.
      await page.waitForURL(/\/EXEC\//, { timeout: 5000 });
      const entries = await page.evaluate(() => window.history.length);
      await post('#ToLogin');
      await page.fill('#User', 'reader');
      await page.fill('#Pass', 'reader');
      await post('#SignIn');
      await post('#NextPage');
      assert.equal(await page.title(), 'Books');
      assert.match(await page.locator('#BookGrid').innerText(), /Book 6\b/);
      // Posts add no history entry and no document request.
      assert.equal(await page.evaluate(() => window.history.length), entries);
      assert.deepEqual(documents, ['GET']);
      assert.match(page.url(), /\/EXEC\//);

      await page.reload({ timeout: 15000 });
      assert.equal(await page.title(), 'Books');
      assert.match(await page.locator('#BookGrid').innerText(), /Book 6\b/);

      await page.goto('about:blank');
      await page.goBack({ timeout: 15000 });
      assert.equal(await page.title(), 'Books');
      assert.match(await page.locator('#BookGrid').innerText(), /Book 6\b/);

      // The page shown by Back is current: its posts are applied.
      await post('#PriorPage');
      assert.match(await page.locator('#BookGrid').innerText(), /Book 1\b/);
      assert.deepEqual(documents, ['GET', 'GET', 'GET']);
      assert.deepEqual(dialogs, []);
      // The page names its own icon, so the browser asks for no /favicon.ico
      // that is not there (headless Chromium asks for none anyway).
      assert.equal(await page.locator('link[rel="icon"]').count(), 1);
    });
}

// Signing in gives the session a new id: the address bar must follow it, or
// the very next Reload asks for the old one and finds the session ended.
for (const host of HOSTS) {
  for (const tracking of ['URL', 'Cookie']) {
    test(`${host}: Reload straight after sign-in keeps the session (${tracking} tracking)`,
      { timeout: 60000, skip: skipUnlessHost(host) }, async (t) => {
        const browser = await launchBrowser();
        t.after(browser.close);
        const server = await startServer({ host, settings: { SessionTrackingMethod: tracking } });
        t.after(server.stop);
        const { page } = browser;
        const post = (selector) => postAndWait(page, selector);

        await page.goto(server.url, { timeout: 15000 });
        await post('#ToLogin');
        const before = page.url();
        await page.fill('#User', 'reader');
        await page.fill('#Pass', 'reader');
        await post('#SignIn');
        const signedIn = await page.title();
        assert.notEqual(signedIn, 'Session ended');
        // The address bar holds the address the answer's form posts to.
        const action = await page.evaluate(() => document.getElementById('MardForm').action);
        assert.equal(page.url(), action);
        if (tracking === 'URL') assert.notEqual(page.url(), before);

        await page.reload({ timeout: 15000 });
        assert.equal(await page.title(), signedIn);
        await page.reload({ timeout: 15000 });
        assert.equal(await page.title(), signedIn);
        assert.match(await page.locator('#BookGrid').innerText(), /Book 1\b/);
      });
  }
}
