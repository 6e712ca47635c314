// Signs in through the login page the wizard made and pages through the grid
// of the data page it made. Usage: node wizards_browser.mjs URL E2E_DIR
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
  await page.screenshot({ path: process.env.WIZARDS_SHOT || path.join(tmpdir(), 'wizards-browser.png') });
  console.log('wizards-browser: signed in and paged through the grid', alerts.length ? `(alerts: ${alerts})` : '');
} finally {
  await context.close();
  rmSync(profile, { recursive: true, force: true });
}
