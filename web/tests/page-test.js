// The web page of the game in headless Chromium, against the native game.
//
//   node page-test.js PAGE_FOLDER RUN_FOLDER FRAME_CHECK [BROWSER]
//
// PAGE_FOLDER holds tovo.html and its files (scripts/build-web), served on
// 127.0.0.1 by web/scripts/serve.py for the test; RUN_FOLDER is a
// native build's runnable folder and FRAME_CHECK its web_frame_check
// (web/tests/WebFrameCheck.cpp), which draws the native frame of the state
// that a screenshot shows and compares the two pixel for pixel. BROWSER is
// Debian's chromium unless given.
//
// The cases: the frames shown at 16 bits per pixel are the native game's
// (and at 32, asked for by the page's address), and a serve's pause keeps
// the last frame on the screen; held arrow keys
// take the player's bat to its limits; a gamepad connected after the page
// loaded steers with its D-pad and its stick; Escape ends the game with
// status 0, and so, on a second load, does the pad's Back button (8); the
// sprite library's example runs as a page of its own. The
// figures: from the page's start to its first frame, and the frames a
// second in the browser beside the native game's. Each case prints
// "ok - NAME" or "not ok - NAME: why"; the last line counts them.
'use strict';

const { execFileSync } = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');
const { Browser } = require('./cdp');
const h = require('./harness');

const [pageFolder, runFolder, frameCheckProgram, browserProgram = 'chromium'] = process.argv.slice(2);
if (!frameCheckProgram) {
  console.error('usage: node page-test.js PAGE_FOLDER RUN_FOLDER FRAME_CHECK [BROWSER]');
  process.exit(2);
}

const scratch = fs.mkdtempSync(path.join(os.tmpdir(), 'tovo-web-test-'));
const frameCheck = new h.FrameCheck(frameCheckProgram, runFolder, scratch);
const check = (frames, depth) => frameCheck.check(frames, depth);
const cases = new h.Report();
const report = (name, failure) => cases.case(name, failure);
const screen = (page) => h.screen(page);
const sleep = h.sleep;
const figures = [];

// The frames shown match the native ones, and a serve's pause holds the
// last of them: screenshots until a pause of at least 1.5 s has been seen.
async function framesAndPause(page) {
  const frames = [];
  let pause = null;
  let pauseStart = null;
  let pauseLength = null;
  let runStart = null;
  const deadline = Date.now() + 30000;
  while (Date.now() < deadline && (pause === null || frames.length < 40)) {
    const frame = await screen(page);
    const last = frames[frames.length - 1];
    if (last && last.rgb.equals(frame.rgb)) {
      runStart = runStart || last;
      if (pause === null && frame.time - runStart.time >= 1500) {
        pause = frame;
        pauseStart = runStart;
      }
    } else {
      if (pause !== null && pauseLength === null) {
        pauseLength = frame.time - pauseStart.time;
      }
      runStart = null;
    }
    frames.push(frame);
    await sleep(60);
  }
  const verdicts = check(frames);
  const matches = verdicts.filter((v) => v.verdict === 'match').length;
  const wrong = verdicts.filter((v) => v.verdict !== 'match' && v.verdict !== 'no-state');
  report(`the page's frames at 16 bpp are the native game's (${matches} of ${frames.length} compared whole)`,
    wrong.length ? wrong[0].line : (matches < 5 ? `only ${matches} frames showed a whole ball` : null));
  // The comparison sees a single pixel: one of the matched frames with its
  // pixel (20, 100) changed by one step of 16 bpp green.
  const matched = frames[verdicts.findIndex((v) => v.verdict === 'match')];
  if (matched) {
    const changed = { rgb: Buffer.from(matched.rgb) };
    const at = (100 * h.width + 20) * 3 + 1;
    changed.rgb[at] = changed.rgb[at] ^ 0x04;
    const [verdict] = check([changed]);
    report('the comparison finds one pixel changed in a frame',
      verdict.line.includes('mismatch 1 pixels, first at (20, 100)') ? null : verdict.line);
  }
  if (pause === null) {
    report('a serve\'s pause keeps the last frame on the screen', 'no pause of 1.5 s within 30 s');
    return;
  }
  if (pauseLength !== null) {
    figures.push(`a serve's pause, as the screenshots saw it: ${(pauseLength / 1000).toFixed(1)} s (the game's: 2 s)`);
  }
  const [held] = check([pause]);
  report('a serve\'s pause keeps the last frame on the screen',
    (held.verdict === 'match' || held.line.includes('the ball is not whole')) ? null
      : `the paused screen is not a frame of the game: ${held.line}`);
}

// Waits until the player's bat stands at y (or at its lower limit, for
// 'limit'); the last state seen.
function batReaches(page, where, timeout) {
  return frameCheck.batReaches(() => screen(page), where, timeout);
}

async function keyboard(page) {
  await page.key('keyDown', 'ArrowDown', 40);
  const down = await batReaches(page, 'limit', 8000);
  await page.key('keyUp', 'ArrowDown', 40);
  report('the Down arrow held takes the bat to its lower limit',
    down.reached ? null : `the bat is at ${down.last && down.last.player}`);
  await page.key('keyDown', 'ArrowUp', 38);
  const up = await batReaches(page, 1, 8000);
  await page.key('keyUp', 'ArrowUp', 38);
  report('the Up arrow held takes the bat to y = 1', up.reached ? null : `the bat is at ${up.last && up.last.player}`);
}

async function gamepad(page) {
  await page.evaluate('window.tovoTestPad([13])');
  const dpad = await batReaches(page, 'limit', 8000);
  report('a pad connected after the load: its D-pad down takes the bat down',
    dpad.reached ? null : `the bat is at ${dpad.last && dpad.last.player}`);
  await page.evaluate('window.tovoTestPad([], [0, -1, 0, 0])');
  const stick = await batReaches(page, 1, 8000);
  await page.evaluate('window.tovoTestPad([])');
  report('the pad\'s left stick up takes the bat up', stick.reached ? null : `the bat is at ${stick.last && stick.last.player}`);
}

async function ends(page, name, press) {
  await press();
  let status = null;
  for (let i = 0; i < 100 && status === null; ++i) {
    await sleep(50);
    status = await page.evaluate('window.tovoPage.exitStatus');
  }
  report(name, status === 0 ? null : `the exit status is ${status} after 5 s`);
}

// Frames a second in the page: the count of frames shown over one second.
async function pageFps(page) {
  const start = await page.evaluate('[window.tovoPage.frames, performance.now()]');
  await sleep(1000);
  const end = await page.evaluate('[window.tovoPage.frames, performance.now()]');
  return Math.round((end[0] - start[0]) * 1000 / (end[1] - start[1]));
}

async function main() {
  const { server, address } = await h.serve(pageFolder);
  const browser = new Browser(browserProgram);
  // Ended from outside (CTest's timeout, Ctrl-C): the browser and the server
  // go first, by their pids.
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
    await page.send('Page.addScriptToEvaluateOnNewDocument', { source: h.fakeGamepads });

    const firstFrame = await h.load(page, address);
    const fps = await pageFps(page);
    await framesAndPause(page);
    await keyboard(page);
    await gamepad(page);
    await ends(page, 'Escape ends the game with status 0', async () => {
      await page.key('keyDown', 'Escape', 27);
      await page.key('keyUp', 'Escape', 27);
    });

    await h.load(page, address);
    await ends(page, 'the pad\'s Back button (8) ends the game with status 0', async () => {
      await page.evaluate('window.tovoTestPad([8])');
    });
    // At 32 bits per pixel the page's frames are the native game's at 32.
    await h.load(page, address, 'tovo.html?depth=32');
    const deep = [];
    for (let i = 0; i < 15; ++i) {
      deep.push(await screen(page));
      await sleep(80);
    }
    const deepVerdicts = check(deep, 32);
    const deepMatches = deepVerdicts.filter((v) => v.verdict === 'match').length;
    const deepWrong = deepVerdicts.filter((v) => v.verdict !== 'match' && v.verdict !== 'no-state');
    report(`the page's frames at 32 bpp are the native game's (${deepMatches} of ${deep.length} compared whole)`,
      deepWrong.length ? deepWrong[0].line : (deepMatches < 3 ? `only ${deepMatches} frames showed a whole ball` : null));

    // The sprite library's example as a page: its balls move, Escape ends it.
    await h.load(page, address, 'examples/sprites.html');
    const before = await screen(page);
    await sleep(300);
    const after = await screen(page);
    report('the sprite example runs as a page: its frames change',
      before.rgb.equals(after.rgb) ? 'two screenshots 300 ms apart are the same' : null);
    await ends(page, 'Escape ends the sprite example with status 0', async () => {
      await page.key('keyDown', 'Escape', 27);
      await page.key('keyUp', 'Escape', 27);
    });
    if (page.errors.length) {
      report('the page throws nothing', page.errors.join('; '));
    }

    const native = execFileSync(frameCheckProgram, [runFolder, '--fps'], { encoding: 'utf8' }).trim();
    const firstFrameBudget = 1000;
    console.log(`benchmark: from the page's start to its first frame: ${Math.round(firstFrame)} ms, ` +
      `${firstFrame <= firstFrameBudget ? 'within' : 'past'} its budget of ${firstFrameBudget} ms`);
    console.log(`benchmark: frames a second: ${fps} in the browser, ${native.split(' ')[1]} native (dummy video, 16 bpp)`);
    for (const figure of figures) {
      console.log(`benchmark: ${figure}`);
    }
  } finally {
    await end();
  }
  cases.done();
}

main().catch((error) => {
  console.error(`page-test: ${error.stack || error.message}`);
  process.exitCode = 2;
});
