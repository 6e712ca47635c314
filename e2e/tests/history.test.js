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
