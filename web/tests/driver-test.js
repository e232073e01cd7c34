// The page's SDL drivers (web/sdl) in headless Chromium: the keys and
// the pad let go when the page loses focus or is hidden, the page plays on
// when the Gamepad API is refused, and the figures of the canvas driver's
// conversion with the processor throttled.
//
//   node driver-test.js PAGE_FOLDER RUN_FOLDER FRAME_CHECK [BROWSER]
//
// The arguments are page-test.js's. The cases: Up held as the tab is left
// and released in another tab, and Up held as the window loses focus, no
// longer hold the bat once back; a pad held as the window loses focus lets
// go of the bat until the page has focus again; a page served with
// Permissions-Policy: gamepad=() plays with its keys and ends on Escape,
// and so does a page whose Gamepad API starts refusing during play. The
// figures (benchmark lines): the page's bytes on the wire as served and
// gzipped, its first frame, and its frames a second and main-thread time a
// frame at 1x and at 4x CPU throttling (Emulation.setCPUThrottlingRate),
// beside those of two pages that only wait as the game does, one of them
// showing a canvas 60 times a second.
'use strict';

const fs = require('fs');
const os = require('os');
const path = require('path');
const zlib = require('zlib');
const { Browser } = require('./cdp');
const h = require('./harness');

const [pageFolder, runFolder, frameCheck, browserProgram = 'chromium'] = process.argv.slice(2);
if (!frameCheck) {
  console.error('usage: node driver-test.js PAGE_FOLDER RUN_FOLDER FRAME_CHECK [BROWSER]');
  process.exit(2);
}

const scratch = fs.mkdtempSync(path.join(os.tmpdir(), 'tovo-web-driver-test-'));
const frames = new h.FrameCheck(frameCheck, runFolder, scratch);
const report = new h.Report();
const figures = [];
const shoot = (page) => () => h.screen(page);

const keyCodes = { ArrowUp: 38, ArrowDown: 40, Escape: 27 };
function key(page, type, name, sessionId = page.sessionId) {
  return page.browser.send('Input.dispatchKeyEvent', {
    type, key: name, code: name, windowsVirtualKeyCode: keyCodes[name], nativeVirtualKeyCode: keyCodes[name],
  }, sessionId);
}

// The bat's y, from a screenshot.
async function batY(page) {
  const state = await frames.shownState(shoot(page));
  return state ? state.player : null;
}

// Takes the bat to its lower limit: the failure, or null.
async function batToTheLimit(page) {
  await key(page, 'keyDown', 'ArrowDown');
  const down = await frames.batReaches(shoot(page), 'limit', 8000);
  await key(page, 'keyUp', 'ArrowDown');
  return down.reached ? null : `Down did not take the bat to its limit (${down.last && down.last.player})`;
}

// From the lower limit, Up held, then leave(), which must make the page
// let go of it: the bat, moved up by then, stays where it is with no key
// held (a key that the game still held would take it on to y = 1). The
// failure, or null.
async function upLetGo(page, leave) {
  const failure = await batToTheLimit(page);
  if (failure) {
    return failure;
  }
  const start = await batY(page);
  await key(page, 'keyDown', 'ArrowUp');
  await h.sleep(60);
  const left = await leave();
  if (left) {
    return left;
  }
  const back = await batY(page);
  await h.sleep(800);
  const later = await batY(page);
  if (!(back < start && back > 1)) {
    return `the bat was at ${back} when looked at, from ${start}: not on its way up`;
  }
  return later === back ? null : `the bat went on from ${back} to ${later} with no key held`;
}

// Up held, the tab left for another, Up released there, and back.
async function keyReleasedInAnotherTab(page, browser) {
  const { targetInfos } = await browser.send('Target.getTargets');
  const game = targetInfos.find((info) => info.type === 'page');
  report.case('a key held as the tab is left and released in another tab no longer holds the bat',
    await upLetGo(page, async () => {
      // The window's focus as headless Chromium has it, so that another
      // tab hides the game's (the emulated focus keeps it shown).
      await page.send('Emulation.setFocusEmulationEnabled', { enabled: false });
      const { targetId } = await browser.send('Target.createTarget', { url: 'about:blank' });
      const { sessionId } = await browser.send('Target.attachToTarget', { targetId, flatten: true });
      await browser.send('Target.activateTarget', { targetId });
      await h.sleep(100);
      const hidden = await page.evaluate('document.visibilityState');
      await key(page, 'keyUp', 'ArrowUp', sessionId);
      await browser.send('Target.activateTarget', { targetId: game.targetId });
      await browser.send('Target.closeTarget', { targetId });
      // The game's tab in front again, with the keyboard.
      await page.send('Page.bringToFront');
      await page.send('Emulation.setFocusEmulationEnabled', { enabled: true });
      return hidden === 'hidden' ? null : `the other tab left the game's page ${hidden}`;
    }));
}

// Up held as the window loses focus, released elsewhere.
async function keyHeldAsTheWindowLosesFocus(page) {
  report.case('a key held as the window loses focus no longer holds the bat',
    await upLetGo(page, async () => {
      await page.evaluate("window.dispatchEvent(new FocusEvent('blur'))");
      await h.sleep(100);
      await page.evaluate("window.dispatchEvent(new FocusEvent('focus'))");
      return null;
    }));
  await key(page, 'keyUp', 'ArrowUp');
}

// The pad's D-pad down held as the window loses focus; focus again.
async function padHeldAsTheWindowLosesFocus(page) {
  const name = 'a pad held as the window loses focus lets go of the bat until the page has focus again';
  await key(page, 'keyDown', 'ArrowUp');
  const up = await frames.batReaches(shoot(page), 1, 8000);
  await key(page, 'keyUp', 'ArrowUp');
  if (!up.reached) {
    report.case(name, `Up did not take the bat to y = 1 (${up.last && up.last.player})`);
    return;
  }
  // The pad is read every 100 ms until one is listed: the window loses
  // focus once the bat has begun to move.
  await page.evaluate('tovoTestPad([13])');
  const moving = await frames.batReaches(shoot(page), 'moving', 3000);
  await page.evaluate("window.dispatchEvent(new FocusEvent('blur'))");
  await h.sleep(300);
  const stopped = await batY(page);
  await h.sleep(700);
  const later = await batY(page);
  await page.evaluate("window.dispatchEvent(new FocusEvent('focus'))");
  const again = await frames.batReaches(shoot(page), 'limit', 8000);
  await page.evaluate('tovoTestPad([])');
  if (!moving.reached) {
    report.case(name, `the pad did not move the bat (${moving.last && moving.last.player})`);
  } else if (!(stopped < moving.last.limit)) {
    report.case(name, `the bat reached its limit before the window lost focus (${stopped})`);
  } else if (later !== stopped) {
    report.case(name, `without focus the bat went on from ${stopped} to ${later}`);
  } else {
    report.case(name, again.reached ? null : `with focus again the pad did not steer (${again.last && again.last.player})`);
  }
}

// The page plays with its keys and ends on Escape; the failure, or null.
async function playsWithKeys(page) {
  const frames = await page.evaluate('window.tovoPage.frames');
  await h.sleep(500);
  const later = await page.evaluate('window.tovoPage.frames');
  if (later <= frames) {
    return `no frame in 500 ms (${frames} frames)`;
  }
  const failure = await batToTheLimit(page);
  if (failure) {
    return failure;
  }
  await key(page, 'keyDown', 'Escape');
  await key(page, 'keyUp', 'Escape');
  const status = await h.exitStatus(page);
  if (status !== 0) {
    return `Escape left the exit status ${status}`;
  }
  return page.errors.length ? `the page threw: ${page.errors.join('; ')}` : null;
}

// The game's page served with Permissions-Policy: gamepad=() (added to the
// server's response by the browser's Fetch domain, as a host would send it).
async function gamepadRefusedAtLoad(page, browser, address) {
  const name = 'a page whose Gamepad API is refused (Permissions-Policy: gamepad=()) plays with its keys';
  const listener = (message) => {
    if (message.sessionId === page.sessionId && message.method === 'Fetch.requestPaused') {
      const { requestId, responseStatusCode, responseHeaders } = message.params;
      page.send('Fetch.continueResponse', {
        requestId, responseCode: responseStatusCode,
        responseHeaders: [...responseHeaders, { name: 'Permissions-Policy', value: 'gamepad=()' }],
      }).catch(() => {});
    }
  };
  browser.listeners.push(listener);
  // The page from the server, not from the service worker that the loads
  // before installed, which would answer without the header.
  await page.send('Network.enable');
  await page.send('Network.setBypassServiceWorker', { bypass: true });
  await page.send('Fetch.enable', { patterns: [{ urlPattern: '*/tovo.html*', requestStage: 'Response' }] });
  page.errors.length = 0;
  try {
    await h.load(page, address);
  } catch (error) {
    report.case(name, error.message);
    return;
  } finally {
    await page.send('Fetch.disable');
    await page.send('Network.setBypassServiceWorker', { bypass: false });
    await page.send('Network.disable');
    browser.listeners.splice(browser.listeners.indexOf(listener), 1);
  }
  const refused = await page.evaluate('(function () { try { navigator.getGamepads(); return "not refused"; } catch (e) { return e.name; } })()');
  report.case(name, refused !== 'SecurityError' ? `the browser did not refuse getGamepads (${refused})`
    : await playsWithKeys(page));
}

async function gamepadRefusedDuringPlay(page, address) {
  page.errors.length = 0;
  await h.load(page, address);
  await page.evaluate("navigator.getGamepads = function () { throw new DOMException('Use of the Gamepad API is refused', 'SecurityError'); }");
  report.case('a page whose Gamepad API starts refusing during play plays on with its keys',
    await playsWithKeys(page));
}

// The figures of a page that plays, at a CPU throttling rate, over 3 s:
// frames a second, from the mean time between two frames in play (a gap of
// 50 ms or more is a serve's pause; the page's clock counts in steps of
// 0.1 ms, too coarse for a median of gaps of 5 ms), and main-thread time a
// frame, the median over 500 ms spans that showed 40 frames or more (a
// serve's pause shows none for 2 s, and a span of a few frames is mostly
// the browser's own work).
async function throttled(page, rate) {
  await page.send('Emulation.setCPUThrottlingRate', { rate });
  await h.sleep(500);
  const sample = async () => {
    const { metrics } = await page.send('Performance.getMetrics');
    const task = metrics.find((metric) => metric.name === 'TaskDuration').value;
    const frames = await page.evaluate('window.tovoPage.frames');
    return { task, frames };
  };
  // The time of each frame shown: the page counts them in tovoPage.frames,
  // which a setter of the test's own watches meanwhile.
  await page.evaluate(`(function () {
    var count = window.tovoPage.frames;
    window.tovoFrameTimes = [];
    Object.defineProperty(window.tovoPage, 'frames', {
      configurable: true, enumerable: true,
      get: function () { return count; },
      set: function (value) {
        count = value;
        window.tovoFrameTimes.push(performance.now());
      }
    });
  })()`);
  const spans = [];
  let last = await sample();
  for (let i = 0; i < 6; ++i) {
    await h.sleep(500);
    const next = await sample();
    if (next.frames - last.frames >= 40) {
      spans.push((next.task - last.task) * 1000 / (next.frames - last.frames));
    }
    last = next;
  }
  const times = await page.evaluate(`(function () {
    var count = window.tovoPage.frames;
    Object.defineProperty(window.tovoPage, 'frames',
      { configurable: true, enumerable: true, writable: true, value: count });
    return window.tovoFrameTimes;
  })()`);
  await page.send('Emulation.setCPUThrottlingRate', { rate: 1 });
  const gaps = times.slice(1).map((time, i) => time - times[i]).filter((gap) => gap < 50);
  const mean = gaps.reduce((sum, gap) => sum + gap, 0) / gaps.length;
  return {
    fps: gaps.length ? 1000 / mean : 0,
    msPerFrame: spans.length ? median(spans) : NaN,
  };
}

function median(values) {
  return [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
}

// The figures at 1x and at 4x, taken turn about three times, so that what
// the machine does meanwhile weighs on both: for each, the median of the
// three, and the share of the frame rate kept, the median of the three
// pairs'. In one line: NAME: frames a second, main-thread time a frame.
async function figuresOf(page, name) {
  await page.send('Performance.enable');
  const pairs = [];
  for (let i = 0; i < 3; ++i) {
    pairs.push({ normal: await throttled(page, 1), slow: await throttled(page, 4) });
  }
  await page.send('Performance.disable');
  const of = (side, figure) => median(pairs.map((pair) => pair[side][figure]));
  const kept = median(pairs.map((pair) => 100 * pair.slow.fps / pair.normal.fps));
  return `${name}: ${of('normal', 'fps').toFixed(1)} frames a second unthrottled, ` +
    `${of('slow', 'fps').toFixed(1)} at 4x CPU throttling (${kept.toFixed(1)} % kept); main-thread time a frame ` +
    `${of('normal', 'msPerFrame').toFixed(2)} ms unthrottled, ${of('slow', 'msPerFrame').toFixed(2)} ms at 4x`;
}

// Two pages that count their frames as the game's page does, the floors
// of its figures: one that does nothing but wait 5 ms a frame as the game
// does (setTimeout, which SDL_Delay comes to), what the throttled browser
// itself keeps of a frame rate; and one that also puts a row of a 320 x 240
// canvas, drawn at 2x with crisp pixels, at each animation frame, what it
// keeps of the frame rate of a page that shows a frame 60 times a second.
const waitingPage = `<!doctype html>
<html lang="en"><head><meta charset="utf-8"><title>Waiting</title>
<style>canvas { width: 640px; height: 480px; image-rendering: pixelated; }</style></head><body>
<canvas width="320" height="240"></canvas><script>
window.tovoPage = { frames: 0, firstFrame: null };
function frame() {
  if (window.tovoPage.firstFrame === null) {
    window.tovoPage.firstFrame = performance.now();
  }
  window.tovoPage.frames += 1;
  setTimeout(frame, 5);
}
setTimeout(frame, 5);
if (window.location.search === '?canvas') {
  var context = document.querySelector('canvas').getContext('2d', { alpha: false });
  var image = context.createImageData(320, 240);
  var row = 0;
  var show = function () {
    row = (row + 1) % 240;
    image.data[row * 320 * 4] ^= 0xFF;
    context.putImageData(image, 0, 0, 0, row, 320, 1);
    requestAnimationFrame(show);
  };
  requestAnimationFrame(show);
}
</script></body></html>
`;

async function measureFloors(page) {
  fs.writeFileSync(path.join(scratch, 'waiting.html'), waitingPage);
  const { server, address } = await h.serve(scratch);
  try {
    await h.load(page, address, 'waiting.html');
    figures.push(await figuresOf(page, 'a page that only waits 5 ms a frame'));
    await h.load(page, address, 'waiting.html?canvas');
    figures.push(await figuresOf(page, 'a page that waits 5 ms a frame and puts a row of its canvas 60 times a second'));
  } finally {
    server.kill();
  }
}

async function measure(page, address) {
  const sizes = new Map();
  const listener = (message) => {
    if (message.sessionId !== page.sessionId) {
      return;
    }
    if (message.method === 'Network.responseReceived') {
      sizes.set(message.params.requestId, { url: message.params.response.url });
    } else if (message.method === 'Network.loadingFinished' && sizes.has(message.params.requestId)) {
      sizes.get(message.params.requestId).wire = message.params.encodedDataLength;
    }
  };
  page.browser.listeners.push(listener);
  await page.send('Network.enable');
  await page.send('Network.setCacheDisabled', { cacheDisabled: true });
  const firstFrame = await h.load(page, address);
  await h.sleep(500);
  await page.send('Network.disable');
  page.browser.listeners.splice(page.browser.listeners.indexOf(listener), 1);
  let wire = 0;
  let gzipped = 0;
  for (const { url, wire: bytes } of sizes.values()) {
    const file = path.join(pageFolder, decodeURIComponent(new URL(url).pathname));
    wire += bytes || 0;
    if (fs.existsSync(file) && fs.statSync(file).isFile()) {
      gzipped += zlib.gzipSync(fs.readFileSync(file), { level: 9 }).length;
    }
  }
  figures.push(`the page's load: ${Math.round(wire / 1024)} KB on the wire from play-web's server, ` +
    `${Math.round(gzipped / 1024)} KB as its files gzip (${sizes.size} requests)`);
  figures.push(`from the page's start to its first frame: ${Math.round(firstFrame)} ms`);
  // The game plays 2 s first, so that the browser has compiled its
  // WebAssembly to the optimized tier: the first seconds run the baseline
  // code, the more slowly the busier the machine.
  await h.sleep(2000);
  figures.push(await figuresOf(page, 'the game'));
}

async function main() {
  const { server, address } = await h.serve(pageFolder);
  const browser = new Browser(browserProgram);
  const end = h.cleanup([server], browser, scratch);
  try {
    const page = await browser.page();
    await page.send('Page.enable');
    await page.send('Runtime.enable');
    await page.send('Emulation.setDeviceMetricsOverride',
      { width: 720, height: 640, deviceScaleFactor: 1, mobile: false });
    // The page as in a window that has the focus (headless, none has it):
    // it starts the game without waiting for a click.
    await page.send('Emulation.setFocusEmulationEnabled', { enabled: true });

    await measure(page, address);
    await measureFloors(page);
    await gamepadRefusedAtLoad(page, browser, address);
    await gamepadRefusedDuringPlay(page, address);

    await page.send('Page.addScriptToEvaluateOnNewDocument', { source: h.fakeGamepads });
    page.errors.length = 0;
    // A page of its own for each: a key that one leaves held would be lost
    // to the next (SDL takes no second press of a key it holds).
    await h.load(page, address);
    await keyReleasedInAnotherTab(page, browser);
    await h.load(page, address);
    await keyHeldAsTheWindowLosesFocus(page);
    await h.load(page, address);
    await padHeldAsTheWindowLosesFocus(page);
    if (page.errors.length) {
      report.case('the page throws nothing', page.errors.join('; '));
    }
    for (const figure of figures) {
      console.log(`benchmark: ${figure}`);
    }
  } finally {
    await end();
  }
  report.done();
}

main().catch((error) => {
  console.error(`driver-test: ${error.stack || error.message}`);
  process.exitCode = 2;
});
