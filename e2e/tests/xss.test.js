// Every web class once per hostile text, with that text in each of its
// strings and in every database value it shows: in a real browser none of it
// runs, none of it becomes markup, and it reads back as the text it was,
// after the page loads and after it is posted.

import { test } from 'node:test';
import assert from 'node:assert/strict';
import { mkdirSync, readFileSync } from 'node:fs';
import path from 'node:path';
import { buildDir, launchBrowser, startServer, postAndWait } from '../lib/harness.js';

// What a sample of properties shows, per object: the object's name (the
// payload's index is appended), a selector within it, what is read and the
// value expected for payload p (all: every payload).
const twice = (p) => `${p}\n${p}`;
const PROBES = [
  ['Label', '', 'text', (p) => p],
  ['Label', '', 'attr:title', (p) => p], // the hint
  ['Text', '', 'text', twice],
  ['Memo', '', 'value', twice],
  ['Edit', '', 'value', (p) => p],
  ['ComboBox', '', 'options', (p) => [p, p, p]], // no-selection text and two items
  ['ListBox', '', 'options', (p) => [p, p, p]],
  ['Button', '', 'value', (p) => p],
  ['Button', '', 'attr:data-confirm', (p) => p],
  ['Button', '', 'attr:accesskey', (p) => p],
  ['ImageFile', '', 'attr:alt', (p) => p],
  ['Rectangle', '', 'text', (p) => p],
  ['Link', '', 'text', (p) => p],
  ['URL', '', 'text', (p) => p],
  ['Applet', '', 'attr:code', (p) => p],
  ['CheckBox', ' label', 'text', (p) => p],
  ['List', ' li', 'text', (p) => p],
  ['RadioGroup', ' label', 'text', (p) => p],
  ['Grid', ' caption', 'text', (p) => p],
  ['Grid', ' table', 'attr:summary', (p) => p],
  ['DBEdit', '', 'value', (p) => p],
  ['DBLabel', '', 'text', (p) => p],
  ['DBText', '', 'text', twice],
  ['DBMemo', '', 'value', twice],
  ['DBCheckBox', ' input', 'checked', () => true], // the field holds ValueChecked
  ['DBComboBox', '', 'value', (p) => p],
  ['DBListBox', '', 'options', (p) => [p, p]],
  ['DBLookupComboBox', '', 'options', (p, all) => all], // one choice per row
  ['DBLookupComboBox', '', 'value', (p) => p],
  ['DBLookupListBox', '', 'value', (p) => p],
  ['DBImage', '', 'attr:alt', (p) => p],
  ['DBGrid', ' caption', 'text', (p) => p],
  ['DBGrid', ' th', 'text', (p) => p],
  ['DBGrid', ' tbody a', 'text', (p) => p],
  ['DBGrid', ' tbody a', 'attr:data-arg', (p) => `0:${p}`],
  ['DBNavigator', ' [data-confirm]', 'attr:data-confirm', (p) => p],
];

// Reads every probe of every payload block in the page.
function readProbes(page, count) {
  return page.evaluate(({ probes, count }) => {
    const out = [];
    for (let i = 0; i < count; ++i) {
      for (const [name, inner, what] of probes) {
        const el = document.querySelector(`#${name}${i}${inner}`);
        let v;
        if (!el) v = 'missing';
        else if (what === 'text') v = el.innerText;
        else if (what === 'value') v = el.value;
        else if (what === 'checked') v = el.checked;
        else if (what === 'options') v = [...el.options].map((o) => o.text);
        else v = el.getAttribute(what.slice(5));
        out.push(v);
      }
    }
    return out;
  }, { probes: PROBES.map(([name, inner, what]) => [name, inner, what]), count });
}

// Handlers the page's own markup carries; any other "on" attribute was injected.
const OWN_HANDLERS = ['return MardClick(this)', 'return MardOpen(this)'];

// Anything that could run: scripts other than the page's own two, elements a
// payload would bring, event attributes, and script addresses.
function findRunnable(page) {
  return page.evaluate((ownHandlers) => {
    const found = [];
    const scripts = [...document.scripts].map((s) => (s.src ? new URL(s.src).pathname : s.type));
    if (JSON.stringify(scripts) !== '["/mardelle.js","application/json"]') found.push(`scripts ${scripts}`);
    for (const el of document.querySelectorAll('svg, iframe, embed, frame, base, meta[http-equiv]')) {
      found.push(el.outerHTML.slice(0, 80));
    }
    for (const el of document.querySelectorAll('*')) {
      for (const { name, value } of el.attributes) {
        if (name.startsWith('on') && !ownHandlers.includes(value)) found.push(`${el.id || el.tagName} ${name}=${value}`);
        if (['href', 'src', 'action', 'formaction', 'data', 'codebase'].includes(name) && /^\s*javascript:/i.test(value)) {
          found.push(`${el.id || el.tagName} ${name}=${value}`);
        }
      }
    }
    return found;
  }, OWN_HANDLERS);
}

async function assertInert(page, payloads, when) {
  assert.equal(await page.evaluate(() => window.__xss), undefined, `a payload ran ${when}`);
  assert.deepEqual(await findRunnable(page), [], when);
  assert.equal(await page.title(), payloads.join(''), when);
  const actual = await readProbes(page, payloads.length);
  let k = 0;
  for (let i = 0; i < payloads.length; ++i) {
    for (const [name, inner, what, expected] of PROBES) {
      assert.deepEqual(actual[k++], expected(payloads[i], payloads), `${when}: #${name}${i}${inner} ${what}`);
    }
  }
}

test('hostile text in every property and database value stays text', { timeout: 90000 }, async (t) => {
  const browser = await launchBrowser();
  t.after(browser.close);
  const server = await startServer({ site: 'test-pages', defaultPage: 'Payloads.pag' });
  t.after(server.stop);
  const payloads = JSON.parse(readFileSync(path.join(server.dir, 'payloads.json'), 'utf8'));
  const { page } = browser;
  const dialogs = [];
  page.on('dialog', async (dialog) => {
    dialogs.push({ type: dialog.type(), message: dialog.message() });
    await dialog.accept();
  });

  // networkidle: every image has loaded or failed, so an onerror would have run.
  await page.goto(server.url, { timeout: 15000, waitUntil: 'networkidle' });
  await assertInert(page, payloads, 'after load');
  assert.deepEqual(dialogs, []);

  const dir = path.join(buildDir(), 'e2e-screenshots');
  mkdirSync(dir, { recursive: true });
  const file = path.join(dir, 'payloads.png');
  await page.screenshot({ path: file, fullPage: true });
  t.diagnostic(`screenshot: ${file}`);

  // The button asks its confirmation first: the payload, shown as plain text.
  await postAndWait(page, '#Button0');
  await page.waitForLoadState('networkidle');
  assert.deepEqual(dialogs, [{ type: 'confirm', message: payloads[0] }]);
  await assertInert(page, payloads, 'after a post');
});
