// A browser opening the server's address gets a session showing the default
// page; a page that needs a login is refused with an alert. Each host serves
// the same pages.

import { test } from 'node:test';
import assert from 'node:assert/strict';
import { writeFileSync } from 'node:fs';
import path from 'node:path';
import { HOSTS, skipUnlessHost, startServer, launchBrowser } from '../lib/harness.js';

for (const host of HOSTS) {
  const options = { timeout: 30000, skip: skipUnlessHost(host) };

  test(`${host}: a new session sees the default page`, options, async (t) => {
    // after() hooks run in order: the browser goes before the server it talks to.
    const browser = await launchBrowser();
    t.after(browser.close);
    const server = await startServer({ host });
    t.after(server.stop);

    const response = await browser.page.goto(server.url, { timeout: 15000 });
    assert.equal(response.status(), 200);
    assert.equal(await browser.page.title(), 'Welcome to Mardelle');
  });

  // Each new session reads its default page again, so the files can change under a running server.
  const refusals = [
    ['a members-only default page is refused with an alert', 'Members.pag', null,
      'alert: Members only: please log in first.'],
    ['a damaged default page is reported with an alert', 'Damaged.pag',
      Buffer.from([0x5f, 0xa3, 0x31, 0x01, 0xff, 0xff, 0xff, 0x7f]), 'alert: Data IO Error'],
  ];
  for (const [name, page, bytes, expected] of refusals) test(`${host}: ${name}`, options, async (t) => {
    const browser = await launchBrowser();
    t.after(browser.close);
    const server = await startServer({ host, defaultPage: page });
    t.after(server.stop);
    if (bytes) writeFileSync(path.join(server.dir, 'pages', page), bytes);

    const messages = [];
    browser.page.on('dialog', async (dialog) => {
      messages.push(`${dialog.type()}: ${dialog.message()}`);
      await dialog.accept();
    });
    await browser.page.goto(server.url, { timeout: 15000 });
    // The alert is raised while the page loads; allow for it coming just after.
    for (let waited = 0; messages.length === 0 && waited < 5000; waited += 100) {
      await new Promise((resolve) => setTimeout(resolve, 100));
    }

    assert.deepEqual(messages, [expected]);
    assert.equal(await browser.page.title(), '');
  });
}
