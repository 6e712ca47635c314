// Pictures of the example application's pages for the docs, taken with the
// browser tests' headless Chromium:
//   node e2e/screenshots.js [BUILD_DIR] [OUT_DIR]   (build/debug, docs/example)

import { mkdirSync } from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '..');
process.env.MARDELLE_BUILD_DIR = path.resolve(process.argv[2] || path.join(root, 'build/debug'));
const out = path.resolve(process.argv[3] || path.join(root, 'docs/example'));
const { startServer, launchBrowser } = await import('./lib/harness.js');

const server = await startServer();
const browser = await launchBrowser();
try {
  const { page } = browser;
  await page.setViewportSize({ width: 720, height: 380 });
  page.on('dialog', (dialog) => dialog.accept());
  mkdirSync(out, { recursive: true });
  const shot = (name) => page.screenshot({ path: path.join(out, `${name}.png`) });
  const post = async (selector) => {
    const seq = await page.inputValue('input[name="__seq"]');
    await page.click(selector);
    await page.waitForFunction((old) => document.getElementById('MardForm')?.elements.__seq.value !== old, seq);
  };

  await page.goto(server.url);
  await shot('1-welcome');
  await post('#ToLogin');
  await page.fill('#User', 'admin');
  await page.fill('#Pass', 'admin');
  await shot('2-sign-in');
  await post('#SignIn');
  await post('#BookNav-Next');
  await shot('3-books');
  await post('#ToEdit');
  await shot('4-edit-read-only');
  await post('#EditBook');
  await page.fill('#Etitle', 'Book 1, revised');
  await shot('5-editing');
  await post('#SaveBook');
  await shot('6-saved');
  await post('#Back');
  await post('#ToAdmin');
  await shot('7-administration');
  console.log(`screenshots in ${out}`);
} finally {
  await browser.close();
  await server.stop();
}
