// The game's page as it loads, in headless Chromium: its failures, its
// install and its play offline.
//
//   node load-test.js PAGE_FOLDER [BROWSER]
//
// PAGE_FOLDER holds tovo.html and its files (scripts/build-web). The cases:
// with tovo.wasm missing or damaged, tovo.data missing or cut short or
// tovo.js missing,
// and opened from a file:// address, the page shows one line that names the
// file and the reason (and, from a file, the command that serves the page);
// served whole, the page shows a progress bar while it loads, its
// fullscreen button works, it writes no error to the console, and Chromium
// finds it installable (Page.getInstallabilityErrors); served a new build,
// its service worker replaces the cache of the build before and the next
// load is the new build's; after that one visit, with the server
// stopped and the network off, it loads again from its service worker and
// plays. It prints the figures: the first frame at 200 KB a second, the
// bytes of the first visit. Each case prints "ok - NAME" or "not ok - NAME:
// why"; the last line counts them.
'use strict';

const { execFileSync } = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');
const { Browser } = require('./cdp');
const h = require('./harness');

const [pageFolder, browserProgram = 'chromium'] = process.argv.slice(2);
if (!pageFolder) {
  console.error('usage: node load-test.js PAGE_FOLDER [BROWSER]');
  process.exit(2);
}

const report = new h.Report();
const scratch = fs.mkdtempSync(path.join(os.tmpdir(), 'tovo-load-test-'));
const pageFiles = ['tovo.html', 'tovo.js', 'tovo.wasm', 'tovo.data'];
const figures = [];

// Copies of the page, each with one of its files missing or damaged.
const broken = [
  { name: 'no-wasm', file: 'tovo.wasm', missing: true, reason: /^tovo\.wasm: the server answered 404\b/ },
  { name: 'bad-wasm', file: 'tovo.wasm', missing: false, reason: /^tovo\.wasm: not a WebAssembly program\b/ },
  { name: 'no-data', file: 'tovo.data', missing: true, reason: /^tovo\.data: the server answered 404\b/ },
  { name: 'no-js', file: 'tovo.js', missing: true, reason: /^tovo\.js: the server answered 404\b/ },
  { name: 'short-data', file: 'tovo.data', missing: false, reason: /^tovo\.data: \d+ bytes where the program expects \d+/ },
];

function makeBroken() {
  for (const copy of broken) {
    const folder = path.join(scratch, copy.name);
    fs.mkdirSync(folder);
    for (const file of pageFiles) {
      if (file === copy.file && copy.missing) {
        continue;
      }
      fs.copyFileSync(path.join(pageFolder, file), path.join(folder, file));
    }
    if (!copy.missing) {
      // Its first half: the header holds, the code breaks off.
      const whole = fs.readFileSync(path.join(pageFolder, copy.file));
      fs.writeFileSync(path.join(folder, copy.file), whole.subarray(0, whole.length >> 1));
    }
  }
}

// The line the page shows once it has given up, or what it shows after 10 s.
async function failure(page, url) {
  await page.send('Page.navigate', { url });
  await h.until(page, 'window.tovoPage && window.tovoPage.error !== null', 10000);
  return h.evaluate(page, `({ error: window.tovoPage && window.tovoPage.error,
    status: document.getElementById('status').textContent,
    frames: window.tovoPage ? window.tovoPage.frames : 0 })`);
}

async function failures(browser) {
  makeBroken();
  const { server, address } = await h.serve(scratch);
  try {
    const page = await browser.page();
    await page.send('Page.enable');
    await page.send('Runtime.enable');
    await page.send('Emulation.setFocusEmulationEnabled', { enabled: true });
    for (const copy of broken) {
      const shown = await failure(page, `${address}${copy.name}/tovo.html`);
      const ok = shown.error !== null && copy.reason.test(shown.status) && shown.status === shown.error &&
        !shown.status.includes('\n') && shown.frames === 0;
      report.case(`with ${copy.file} ${copy.missing ? 'missing' : 'damaged'} the page names it and why`,
        ok ? null : `the page shows "${shown.status}"`);
    }
    const shown = await failure(page, `file://${path.resolve(pageFolder)}/tovo.html`);
    report.case('opened from a file:// address the page says why it cannot play and what serves it',
      (/^tovo\.(wasm|data): .*file:\/\/.*scripts\/play-web/.test(shown.status) && !shown.status.includes('\n'))
        ? null : `the page shows "${shown.status}"`);
    await page.send('Page.navigate', { url: 'about:blank' });
  } finally {
    server.kill('SIGTERM');
  }
}

// The page's folder as built, copied: a new build is made of it below.
function copyOfPage() {
  const folder = path.join(scratch, 'site');
  fs.mkdirSync(folder);
  for (const file of fs.readdirSync(pageFolder)) {
    if (fs.statSync(path.join(pageFolder, file)).isFile()) {
      fs.copyFileSync(path.join(pageFolder, file), path.join(folder, file));
    }
  }
  return folder;
}

// A new build of the page in folder: its page changed, its manifest and
// worker written again (web/offline.cmake), as the build writes them.
function newBuild(folder) {
  fs.appendFileSync(path.join(folder, 'tovo.html'), '<!-- the next build -->\n');
  execFileSync('cmake', [`-DFOLDER=${folder}`, '-DPAGE=tovo.html', '-P',
    path.join(__dirname, '../offline.cmake')]);
  return fs.readFileSync(path.join(folder, 'sw.js'), 'utf8').match(/const version = '([0-9a-f]+)'/)[1];
}

const cacheNames = 'caches.keys().then((names) => JSON.stringify(names))';

async function visitAndOffline(browser) {
  const site = copyOfPage();
  const { server, address } = await h.serve(site);
  let serving = true;
  try {
    const page = await browser.page();
    const errors = h.collectErrors(browser, page);
    await page.send('Page.enable');
    await page.send('Runtime.enable');
    await page.send('Log.enable');
    await page.send('Network.enable');
    await page.send('Emulation.setFocusEmulationEnabled', { enabled: true });
    // Slow enough that the bar can be seen to move: 200 KB a second.
    await page.send('Network.emulateNetworkConditions',
      { offline: false, latency: 20, downloadThroughput: 200 * 1024, uploadThroughput: 200 * 1024 });
    await page.send('Page.navigate', { url: `${address}tovo.html` });
    const seen = new Set();
    for (let i = 0; i < 200; ++i) {
      const state = await h.evaluate(page, `window.tovoPage ? [window.tovoPage.firstFrame,
        document.getElementById('progress').hidden, document.getElementById('progress').value] : [null, true, 0]`);
      if (state[0] !== null) {
        break;
      }
      if (!state[1] && state[2] > 0 && state[2] < 1) {
        seen.add(Math.round(state[2] * 10));
      }
      await h.sleep(20);
    }
    report.case('the progress bar moves as the files download',
      seen.size >= 2 ? null : `the bar showed ${seen.size} steps between empty and full`);
    const firstFrame = await h.evaluate(page, 'window.tovoPage.firstFrame');
    figures.push(`first frame at 200 KB/s and 20 ms of latency: ${Math.round(firstFrame)} ms`);
    await page.send('Network.emulateNetworkConditions',
      { offline: false, latency: 0, downloadThroughput: -1, uploadThroughput: -1 });
    const controlled = await h.until(page, 'navigator.serviceWorker.controller !== null && window.tovoPage.frames > 5', 10000);
    report.case('the page plays, and its service worker takes it over', controlled ? null
      : `frames ${await h.evaluate(page, 'window.tovoPage.frames')}, controller ${await h.evaluate(page, 'String(navigator.serviceWorker.controller)')}`);
    const wire = await h.evaluate(page, `performance.getEntriesByType('navigation')
      .concat(performance.getEntriesByType('resource')).reduce((sum, entry) => sum + entry.transferSize, 0)`);
    // The fullscreen button, pressed as a user's click would be.
    await page.send('Runtime.evaluate', { expression: 'document.getElementById("fullscreen").click()', userGesture: true });
    const full = await h.until(page, 'document.fullscreenElement === document.getElementById("game")', 3000);
    await page.send('Runtime.evaluate', { expression: 'document.exitFullscreen()', userGesture: true, awaitPromise: true });
    report.case('the fullscreen button shows the game fullscreen', full ? null
      : `the button is ${await h.evaluate(page, 'document.getElementById("fullscreen").hidden ? "hidden" : "shown"')}`);
    figures.push(`bytes on the wire for the first visit (the page's own fetches), from a server that does not compress: ${wire}`);
    const { installabilityErrors } = await page.send('Page.getInstallabilityErrors');
    report.case('Chromium finds the page installable',
      installabilityErrors.length === 0 ? null : installabilityErrors.map((e) => e.errorId).join(', '));
    const manifest = await page.send('Page.getAppManifest');
    report.case('the manifest is read without errors',
      manifest.errors.length === 0 && manifest.data ? null : JSON.stringify(manifest.errors));

    // A new build served: its worker replaces the cache of the one before,
    // and the next load is the new build's.
    const before = JSON.parse(await h.evaluate(page, cacheNames));
    const version = newBuild(site);
    await page.send('Page.reload', { ignoreCache: false });
    await h.until(page, `${cacheNames}.then((names) => { var list = JSON.parse(names);
      return list.length === 1 && list[0].endsWith(' ${version}'); })`, 10000);
    const after = JSON.parse(await h.evaluate(page, cacheNames));
    await page.send('Page.reload', { ignoreCache: false });
    const renewed = await h.until(page, `new XMLSerializer().serializeToString(document).includes('the next build')
      && window.tovoPage.frames > 5`, 10000);
    report.case('served a new build, its worker replaces the cache of the one before, and the next load plays it',
      before.length === 1 && after.length === 1 && after[0].endsWith(` ${version}`) && after[0] !== before[0] && renewed
        ? null : `caches before ${JSON.stringify(before)}, after ${JSON.stringify(after)}, the new page loaded: ${renewed}`);

    // Offline: the server stopped and the network cut.
    server.kill('SIGTERM');
    serving = false;
    await page.send('Network.emulateNetworkConditions',
      { offline: true, latency: 0, downloadThroughput: -1, uploadThroughput: -1 });
    await page.send('Page.reload', { ignoreCache: false });
    const played = await h.until(page, 'window.tovoPage && window.tovoPage.runs === 1 && window.tovoPage.frames > 20', 15000);
    report.case('after one visit the page reloads and plays offline', played ? null
      : `the page shows "${await h.evaluate(page, 'document.getElementById("status").textContent')}"`);
    report.case('the page writes no error to the console', errors.length ? errors.join('; ') : null);
  } finally {
    if (serving) {
      server.kill('SIGTERM');
    }
  }
}

async function main() {
  const browser = new Browser(browserProgram);
  const end = h.cleanup([], browser, scratch);
  try {
    await failures(browser);
    await visitAndOffline(browser);
  } finally {
    await end();
  }
  for (const figure of figures) {
    console.log(`benchmark: ${figure}`);
  }
  report.done();
}

main().catch((error) => {
  console.error(`load-test: ${error.stack || error.message}`);
  process.exitCode = 2;
});
