// Signs in through the login page the wizard made, pages through the grid of
// the data page it made, and edits and saves a book's text and decimal
// columns through its editors. Usage: node wizards_browser.mjs URL E2E_DIR
import assert from 'node:assert/strict';
import { mkdtempSync, rmSync } from 'node:fs';
import { createRequire } from 'node:module';
import { tmpdir } from 'node:os';
import path from 'node:path';

const [url, e2eDir] = process.argv.slice(2);
const { chromium } = createRequire(path.join(e2eDir, 'package.json'))('playwright-core');

// Posts the page with a click and waits for the answer, known by the
// sequence number the new page carries.
async function post(page, selector) {
  const seq = await page.evaluate(() => document.getElementById('MardForm')?.elements.__seq?.value ?? null);
  await page.click(selector);
  await page.waitForFunction((old) => {
    if (document.readyState !== 'complete') return false;
    const f = document.getElementById('MardForm');
    return !!f && !!f.elements.__seq && f.elements.__seq.value !== old;
  }, seq, { timeout: 15000 });
}

async function gridTitles(page) {
  const cells = await page.locator('#DBGrid1 td').allTextContents();
  return cells.map((c) => c.trim()).filter((c) => /^Book \d+$/.test(c));
}

const profile = mkdtempSync(path.join(tmpdir(), 'mardelle-wizards-'));
const context = await chromium.launchPersistentContext(profile, {
  executablePath: '/usr/bin/chromium',
  headless: true,
  args: ['--no-sandbox', '--disable-gpu', '--disable-background-networking', '--disable-component-update',
    '--no-first-run'],
});
try {
  const page = context.pages()[0] ?? (await context.newPage());
  const alerts = [];
  page.on('dialog', async (d) => { alerts.push(d.message()); await d.accept(); });
  await page.goto(url, { timeout: 15000 });
  assert.equal(await page.title(), 'Wizard sign-on');

  // A quote in the password is a value, not SQL: no one is signed in.
  await page.fill('#Edit1', 'reader');
  await page.fill('#Edit2', "' or '1'='1");
  await post(page, '#Button1');
  assert.equal(await page.title(), 'Wizard sign-on');

  await page.fill('#Edit1', 'reader');
  await page.fill('#Edit2', 'reader');
  await post(page, '#Button1');
  assert.equal(await page.title(), 'Wizard books');

  const first = await gridTitles(page);
  assert.deepEqual(first, Array.from({ length: 10 }, (_, i) => `Book ${i + 1}`));
  await post(page, '#Button5');  // "Next Page>>"
  assert.deepEqual(await gridTitles(page), Array.from({ length: 10 }, (_, i) => `Book ${i + 11}`));
  const before = Number(await page.inputValue('#DBEdit1'));
  await post(page, '#Button4');  // "Next>" moves the record the editors show
  assert.equal(Number(await page.inputValue('#DBEdit1')), before + 1);

  // The titles name the fields, and the grid shows all ten rows uncut.
  const headers = (await page.locator('#DBGrid1 thead th').allTextContents()).map((t) => t.trim());
  assert.deepEqual(headers, ['id', 'title', 'author', 'price']);
  const fit = await page.evaluate(() => {
    const grid = document.getElementById('DBGrid1');
    const rows = grid.querySelectorAll('tbody tr');
    const last = rows[rows.length - 1].getBoundingClientRect();
    return { rows: rows.length, cut: last.bottom > grid.getBoundingClientRect().bottom || grid.scrollHeight > grid.clientHeight };
  });
  assert.deepEqual(fit, { rows: 10, cut: false });

  // Every ticked field has its editor: id and price in edits, the text columns in text boxes.
  assert.equal(await page.inputValue('#DBMemo1'), `Book ${before + 1}`);
  assert.ok(await page.inputValue('#DBMemo2'));
  assert.equal(Number(await page.inputValue('#DBEdit2')), before + 6.5);
  await post(page, '#Button7');  // "Edit"
  await page.fill('#DBMemo1', 'Edited title');
  await page.fill('#DBEdit2', '42.25');
  await post(page, '#Button10');  // "Post"
  await post(page, '#Button12');  // "Refresh" reads them back from the database
  assert.equal(await page.inputValue('#DBMemo1'), 'Edited title');
  assert.equal(await page.inputValue('#DBEdit2'), '42.25');
  const row = page.locator('#DBGrid1 tbody tr').first();
  assert.deepEqual((await row.locator('td').allTextContents()).map((t) => t.trim()).slice(1),
    ['Edited title', (await page.inputValue('#DBMemo2')), '42.25']);
  await page.screenshot({ path: process.env.WIZARDS_SHOT || path.join(tmpdir(), 'wizards-browser.png') });
  console.log(`wizards-browser: signed in, paged through the grid and saved book ${before + 1}`,
    alerts.length ? `(alerts: ${alerts})` : '');
} finally {
  await context.close();
  rmSync(profile, { recursive: true, force: true });
}
