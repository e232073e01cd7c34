// The web page of the game in headless Chromium, against the native game.
//
//   node page-test.js PAGE_FOLDER RUN_FOLDER FRAME_CHECK [BROWSER]
//
// PAGE_FOLDER holds tovo.html and its files (scripts/build-web), served on
// 127.0.0.1 by scripts/lib/serve-web.py for the test; RUN_FOLDER is a
// native build's runnable folder and FRAME_CHECK its web_frame_check
// (tests/web/WebFrameCheck.cpp), which draws the native frame of the state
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

const { spawn, execFileSync } = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');
const readline = require('readline');
const { Browser } = require('./cdp');

const [pageFolder, runFolder, frameCheck, browserProgram = 'chromium'] = process.argv.slice(2);
if (!frameCheck) {
  console.error('usage: node page-test.js PAGE_FOLDER RUN_FOLDER FRAME_CHECK [BROWSER]');
  process.exit(2);
}

const width = 320;
const height = 240;
const scratch = fs.mkdtempSync(path.join(os.tmpdir(), 'tovo-web-test-'));
const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));
let passed = 0;
let failed = 0;
const figures = [];

function report(name, failure) {
  if (failure) {
    failed += 1;
    console.log(`not ok - ${name}: ${failure}`);
  } else {
    passed += 1;
    console.log(`ok - ${name}`);
  }
}

// The server of the page, on a free port; its address.
function serve() {
  // Its standard input is a pipe from this process: should the test die,
  // the server ends too.
  const server = spawn('python3',
    [path.join(__dirname, '../../scripts/lib/serve-web.py'), '--while-stdin-open', pageFolder],
    { stdio: ['pipe', 'pipe', 'inherit'] });
  return new Promise((resolve, reject) => {
    const lines = readline.createInterface({ input: server.stdout });
    lines.once('line', (address) => resolve({ server, address }));
    server.once('exit', (code) => reject(new Error(`the server ended with status ${code}`)));
  });
}

// What the test's pad is: a standard gamepad that the page lists once the
// test connects it (navigator.getGamepads, replaced before the page runs).
const fakeGamepads = `
  window.tovoTestPads = [null, null, null, null];
  navigator.getGamepads = function () { return window.tovoTestPads; };
  window.tovoTestPad = function (pressed, axes) {
    var buttons = [];
    for (var i = 0; i < 17; ++i) {
      buttons.push({ pressed: pressed.indexOf(i) >= 0, value: pressed.indexOf(i) >= 0 ? 1 : 0 });
    }
    window.tovoTestPads[0] = { id: 'test pad', index: 0, connected: true, mapping: 'standard',
                               buttons: buttons, axes: axes || [0, 0, 0, 0] };
  };`;

// Loads the page (the game's unless named); the time of its first frame,
// in milliseconds from the start of its load.
async function load(page, address, name = 'tovo.html') {
  await page.send('Page.navigate', { url: `${address}${name}` });
  for (let i = 0; i < 600; ++i) {
    const first = await page.evaluate('window.tovoPage && window.tovoPage.firstFrame');
    if (typeof first === 'number') {
      return first;
    }
    await sleep(25);
  }
  throw new Error(`no frame within 15 s of the load${page.errors.length ? ': ' + page.errors.join('; ') : ''}`);
}

// The canvas as the page shows it, one pixel of the game's screen per
// pixel: the screenshot of its box, each block of scale x scale pixels
// taken as one, which must be of one colour.
async function screen(page) {
  const box = await page.evaluate(`(function () {
    var r = document.getElementById('screen').getBoundingClientRect();
    return { x: r.left, y: r.top, width: r.width, height: r.height, scale: window.tovoPage.scale };
  })()`);
  const shot = await page.screenshot({ x: box.x, y: box.y, width: box.width, height: box.height });
  const scale = box.scale;
  if (shot.width !== width * scale || shot.height !== height * scale) {
    throw new Error(`the canvas shows ${shot.width} x ${shot.height}, not ${width} x ${height} scaled ${scale} times`);
  }
  const rgb = Buffer.alloc(width * height * 3);
  for (let y = 0; y < height; ++y) {
    for (let x = 0; x < width; ++x) {
      const at = ((y * scale) * shot.width + x * scale) * 3;
      for (let j = 0; j < scale; ++j) {
        for (let i = 0; i < scale; ++i) {
          const other = (((y * scale) + j) * shot.width + x * scale + i) * 3;
          if (shot.rgb.compare(shot.rgb, at, at + 3, other, other + 3) !== 0) {
            throw new Error(`the canvas's pixel (${x}, ${y}) is not one colour across its ${scale} x ${scale} block`);
          }
        }
      }
      shot.rgb.copy(rgb, (y * width + x) * 3, at, at + 3);
    }
  }
  return { rgb, time: Date.now() };
}

let frameNumber = 0;
function writePpm(frame) {
  const file = path.join(scratch, `frame-${String(frameNumber++).padStart(4, '0')}.ppm`);
  fs.writeFileSync(file, Buffer.concat([Buffer.from(`P6\n${width} ${height}\n255\n`), frame.rgb]));
  return file;
}

// web_frame_check's verdicts on frames shown at a depth (16 unless told):
// for each, { verdict, line, state }.
function check(frames, depth = 16) {
  const files = frames.map(writePpm);
  let output;
  try {
    output = execFileSync(frameCheck, [runFolder, '--depth', String(depth), ...files], { encoding: 'utf8' });
  } catch (error) {
    if (error.status !== 1) {
      throw new Error(`web_frame_check failed: ${error.stderr || error.message}`);
    }
    output = error.stdout;
  }
  for (const file of files) {
    fs.rmSync(file);
  }
  return output.trim().split('\n').map((line) => {
    const words = line.split(' ');
    const state = {};
    const numbers = line.match(/ball (-?\d+) (-?\d+) player (-?\d+) computer (-?\d+) scores (\d+) (\d+) limit (\d+)/);
    if (numbers) {
      [state.ballX, state.ballY, state.player, state.computer, state.computerScore,
        state.playerScore, state.limit] = numbers.slice(1).map(Number);
    }
    return { verdict: words[1], line, state };
  });
}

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
    const at = (100 * width + 20) * 3 + 1;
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
async function batReaches(page, where, timeout) {
  const deadline = Date.now() + timeout;
  let last = null;
  while (Date.now() < deadline) {
    const [verdict] = check([await screen(page)]);
    if (verdict.state.player !== undefined) {
      last = verdict.state;
      if (last.player === (where === 'limit' ? last.limit : where)) {
        return { reached: true, last };
      }
    }
    await sleep(100);
  }
  return { reached: false, last };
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
  const { server, address } = await serve();
  const browser = new Browser(browserProgram);
  // Ended from outside (CTest's timeout, Ctrl-C): the browser and the server
  // go first, by their pids.
  for (const signal of ['SIGTERM', 'SIGINT']) {
    process.on(signal, async () => {
      server.kill('SIGTERM');
      try {
        await browser.close();
      } finally {
        fs.rmSync(scratch, { recursive: true, force: true });
        process.exit(1);
      }
    });
  }
  try {
    const page = await browser.page();
    await page.send('Page.enable');
    await page.send('Runtime.enable');
    await page.send('Emulation.setDeviceMetricsOverride',
      { width: 720, height: 640, deviceScaleFactor: 1, mobile: false });
    // The page as in a window that has the focus (headless, none has it):
    // it starts the game without waiting for a click.
    await page.send('Emulation.setFocusEmulationEnabled', { enabled: true });
    await page.send('Page.addScriptToEvaluateOnNewDocument', { source: fakeGamepads });

    const firstFrame = await load(page, address);
    const fps = await pageFps(page);
    await framesAndPause(page);
    await keyboard(page);
    await gamepad(page);
    await ends(page, 'Escape ends the game with status 0', async () => {
      await page.key('keyDown', 'Escape', 27);
      await page.key('keyUp', 'Escape', 27);
    });

    await load(page, address);
    await ends(page, 'the pad\'s Back button (8) ends the game with status 0', async () => {
      await page.evaluate('window.tovoTestPad([8])');
    });
    // At 32 bits per pixel the page's frames are the native game's at 32.
    await load(page, address, 'tovo.html?depth=32');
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
    await load(page, address, 'examples/sprites.html');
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

    const native = execFileSync(frameCheck, [runFolder, '--fps'], { encoding: 'utf8' }).trim();
    const firstFrameBudget = 1000;
    console.log(`benchmark: from the page's start to its first frame: ${Math.round(firstFrame)} ms, ` +
      `${firstFrame <= firstFrameBudget ? 'within' : 'past'} its budget of ${firstFrameBudget} ms`);
    console.log(`benchmark: frames a second: ${fps} in the browser, ${native.split(' ')[1]} native (dummy video, 16 bpp)`);
    for (const figure of figures) {
      console.log(`benchmark: ${figure}`);
    }
  } finally {
    // The server first: were the browser's close to fail, node would
    // otherwise wait for ever on the server, which waits for node.
    server.kill('SIGTERM');
    try {
      await browser.close();
    } finally {
      fs.rmSync(scratch, { recursive: true, force: true });
    }
  }
  console.log(`${passed} passed, ${failed} failed`);
  process.exitCode = failed === 0 ? 0 : 1;
}

main().catch((error) => {
  console.error(`page-test: ${error.stack || error.message}`);
  process.exitCode = 2;
});
