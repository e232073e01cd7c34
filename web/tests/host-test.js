// The web package (scripts/package-web) as a web game host takes it, in
// headless Chromium: unpacked under a sub-path of one server and shown in a
// 640 x 480 frame of a page of another origin.
//
//   node host-test.js ZIP RUN_FOLDER FRAME_CHECK [BROWSER]
//
// RUN_FOLDER and FRAME_CHECK are page-test.js's. The cases: the zip holds
// index.html at its root and only the page's own files; in the frame the
// page draws at 2 device pixels a pixel and waits behind "Tap or click to
// play"; after a click there, Down held moves the bat to its lower limit
// and neither Down nor Space scrolls the host's page; Escape ends the game,
// and "Play again" starts a second run in place, whose frames are the
// native game's pixel for pixel. Each case prints "ok - NAME" or "not ok -
// NAME: why"; the last line counts them.
'use strict';

const { execFileSync } = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');
const { Browser } = require('./cdp');
const h = require('./harness');

const [zip, runFolder, frameCheckProgram, browserProgram = 'chromium'] = process.argv.slice(2);
if (!frameCheckProgram) {
  console.error('usage: node host-test.js ZIP RUN_FOLDER FRAME_CHECK [BROWSER]');
  process.exit(2);
}

const report = new h.Report();
const scratch = fs.mkdtempSync(path.join(os.tmpdir(), 'tovo-host-test-'));
const frames = new h.FrameCheck(frameCheckProgram, runFolder, scratch);
const expected = ['icon-192.png', 'icon-48.png', 'icon-512.png', 'index.html', 'sw.js', 'tovo.data',
  'tovo.js', 'tovo.wasm', 'tovo.webmanifest'];

// The zip unpacked into site/games/tovo/; its names.
function unpack() {
  const folder = path.join(scratch, 'site', 'games', 'tovo');
  fs.mkdirSync(folder, { recursive: true });
  const names = execFileSync('python3', ['-c', `
import sys, zipfile
with zipfile.ZipFile(sys.argv[1]) as archive:
    archive.extractall(sys.argv[2])
    print("\\n".join(archive.namelist()))
`, zip, folder], { encoding: 'utf8' }).trim().split('\n');
  return names.sort();
}

function hostPage(gameAddress) {
  const folder = path.join(scratch, 'host');
  fs.mkdirSync(folder);
  fs.writeFileSync(path.join(folder, 'index.html'), `<!doctype html>
<html lang="en"><head><meta charset="utf-8"><title>A host</title></head>
<body style="margin: 0">
<p style="margin: 0; height: 40px">A host's page of games</p>
<iframe id="game" src="${gameAddress}" width="640" height="480" style="border: 0; display: block"
  allow="fullscreen; gamepad"></iframe>
<div style="height: 3000px"></div>
</body></html>
`);
  return folder;
}

// A click at the middle of a box, the pointer then moved off the frame (the
// page's bar, over the picture in a frame of its size, shows under it).
async function click(page, box) {
  const x = box.x + box.width / 2;
  const y = box.y + box.height / 2;
  for (const type of ['mouseMoved', 'mousePressed', 'mouseReleased']) {
    await page.send('Input.dispatchMouseEvent', { type, x, y, button: 'left', clickCount: 1 });
  }
  await page.send('Input.dispatchMouseEvent', { type: 'mouseMoved', x: 1000, y: 10 });
}

async function main() {
  const names = unpack();
  report.case('the zip holds index.html at its root and only the page\'s files',
    JSON.stringify(names) === JSON.stringify(expected) ? null : `it holds ${names.join(', ')}`);
  const site = await h.serve(path.join(scratch, 'site'));
  const host = await h.serve(hostPage(`${site.address}games/tovo/index.html`));
  const browser = new Browser(browserProgram);
  const end = h.cleanup([site.server, host.server], browser, scratch);
  try {
    const page = await browser.page();
    const contexts = h.frameContexts(browser, page);
    await page.send('Page.enable');
    await page.send('Runtime.enable');
    await page.send('Emulation.setDeviceMetricsOverride',
      { width: 1024, height: 768, deviceScaleFactor: 1, mobile: false });
    // The host's page has the focus, as a window would; the frame has not.
    await page.send('Emulation.setFocusEmulationEnabled', { enabled: true });
    await page.send('Page.navigate', { url: host.address });
    let frameId = null;
    for (let i = 0; i < 200 && frameId === null; ++i) {
      const { frameTree } = await page.send('Page.getFrameTree');
      const child = (frameTree.childFrames || [])[0];
      if (child && contexts.has(child.frame.id) && child.frame.url.endsWith('/games/tovo/index.html')) {
        frameId = child.frame.id;
      }
      await h.sleep(25);
    }
    if (frameId === null) {
      throw new Error('the game\'s frame did not load');
    }
    const frame = () => contexts.get(frameId);
    const frameBox = await h.boxOf(page, '#game');
    const waiting = await h.until(page, `window.tovoPage && document.getElementById('overlay').classList.contains('shown')
      && document.getElementById('status').textContent === 'Ready'`, 10000, frame());
    const before = await h.evaluate(page, '({ runs: window.tovoPage.runs, scale: window.tovoPage.scale })', frame());
    report.case('in a frame of another origin the page waits behind "Tap or click to play", drawn at 2x',
      waiting && before.runs === 0 && before.scale === 2 ? null
        : `waiting ${waiting}, runs ${before.runs}, scale ${before.scale}`);

    await click(page, await h.boxOf(page, '#overlay', frame(), frameBox));
    const started = await h.until(page, 'window.tovoPage.runs === 1 && window.tovoPage.frames > 5', 10000, frame());
    report.case('a click on the overlay starts the game', started ? null : 'no frames after the click');
    const shoot = () => h.screen(page, frame(), frameBox);
    await page.key('keyDown', 'ArrowDown', 40);
    const down = await frames.batReaches(shoot, 'limit', 8000);
    await page.key('keyUp', 'ArrowDown', 40);
    await page.send('Input.dispatchKeyEvent', { type: 'keyDown', key: ' ', code: 'Space', windowsVirtualKeyCode: 32, text: ' ' });
    await page.send('Input.dispatchKeyEvent', { type: 'keyUp', key: ' ', code: 'Space', windowsVirtualKeyCode: 32 });
    await h.sleep(300);
    const scrolled = await h.evaluate(page, 'window.scrollY');
    report.case('in the frame Down held takes the bat to its lower limit, and neither Down nor Space scrolls the host',
      down.reached && scrolled === 0 ? null
        : `the bat is at ${down.last && down.last.player}, the host scrolled by ${scrolled}`);

    await page.key('keyDown', 'Escape', 27);
    await page.key('keyUp', 'Escape', 27);
    const ended = await h.until(page, 'window.tovoPage.exitStatus === 0 && !document.getElementById("again").hidden', 5000, frame());
    report.case('Escape ends the game and "Play again" shows', ended ? null : 'no end within 5 s');
    const shown = await h.evaluate(page, 'window.tovoPage.frames', frame());
    await click(page, await h.boxOf(page, '#again', frame(), frameBox));
    const again = await h.until(page, `window.tovoPage.runs === 2 && window.tovoPage.exitStatus === null
      && window.tovoPage.frames > ${shown + 5}`, 10000, frame());
    const second = [];
    for (let i = 0; again && i < 30; ++i) {
      second.push(await shoot());
      await h.sleep(60);
    }
    const verdicts = frames.check(second);
    const matches = verdicts.filter((v) => v.verdict === 'match').length;
    const wrong = verdicts.filter((v) => v.verdict !== 'match' && v.verdict !== 'no-state');
    const hostUrl = await h.evaluate(page, 'window.location.href');
    report.case(`"Play again" starts a second run in place whose frames are the native game's (${matches} of ${second.length} compared whole)`,
      !again ? `no second run: ${JSON.stringify(await h.evaluate(page, '[window.tovoPage, document.getElementById("status").textContent]', frame()))}` : wrong.length ? wrong[0].line
        : matches < 5 ? `only ${matches} frames showed a whole ball`
          : hostUrl !== host.address ? `the host's page is now ${hostUrl}` : null);
  } finally {
    await end();
  }
  report.done();
}

main().catch((error) => {
  console.error(`host-test: ${error.stack || error.message}`);
  process.exitCode = 2;
});
