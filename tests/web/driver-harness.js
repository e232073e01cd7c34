// What the browser tests of the page share: the server of the page, its
// load, the canvas as the page shows it, web_frame_check's verdicts on it,
// the player's bat, and the count of the cases.
'use strict';

const { spawn, execFileSync } = require('child_process');
const fs = require('fs');
const path = require('path');
const readline = require('readline');

const width = 320;
const height = 240;
const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// Each case prints "ok - NAME" or "not ok - NAME: why".
class Cases {
  constructor() {
    this.passed = 0;
    this.failed = 0;
  }

  report(name, failure) {
    if (failure) {
      this.failed += 1;
      console.log(`not ok - ${name}: ${failure}`);
    } else {
      this.passed += 1;
      console.log(`ok - ${name}`);
    }
  }

  summary() {
    console.log(`${this.passed} passed, ${this.failed} failed`);
    return this.failed === 0 ? 0 : 1;
  }
}

// The server of the folder (scripts/lib/serve-web.py), on a free port:
// { server, address }. Its standard input is a pipe from this process:
// should the test die, the server ends too.
function serve(folder) {
  const server = spawn('python3',
    [path.join(__dirname, '../../scripts/lib/serve-web.py'), '--while-stdin-open', folder],
    { stdio: ['pipe', 'pipe', 'inherit'] });
  return new Promise((resolve, reject) => {
    const lines = readline.createInterface({ input: server.stdout });
    lines.once('line', (address) => resolve({ server, address }));
    server.once('exit', (code) => reject(new Error(`the server ended with status ${code}`)));
  });
}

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
// pixel: { rgb, time }, from the screenshot of its box, each block of
// scale x scale pixels taken at its top-left pixel.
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
      shot.rgb.copy(rgb, (y * width + x) * 3, ((y * scale) * shot.width + x * scale) * 3,
        ((y * scale) * shot.width + x * scale) * 3 + 3);
    }
  }
  return { rgb, time: Date.now() };
}

// web_frame_check (FRAME_CHECK, on the native build's RUN_FOLDER), with
// frames written as PPM files into scratch: check(frames, depth) gives,
// for each frame, { verdict, line, state }.
function frameChecker(frameCheck, runFolder, scratch) {
  let frameNumber = 0;
  return function check(frames, depth = 16) {
    const files = frames.map((frame) => {
      const file = path.join(scratch, `frame-${String(frameNumber++).padStart(4, '0')}.ppm`);
      fs.writeFileSync(file, Buffer.concat([Buffer.from(`P6\n${width} ${height}\n255\n`), frame.rgb]));
      return file;
    });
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
      const state = {};
      const numbers = line.match(/ball (-?\d+) (-?\d+) player (-?\d+) computer (-?\d+) scores (\d+) (\d+) limit (\d+)/);
      if (numbers) {
        [state.ballX, state.ballY, state.player, state.computer, state.computerScore,
          state.playerScore, state.limit] = numbers.slice(1).map(Number);
      }
      return { verdict: line.split(' ')[1], line, state };
    });
  };
}

// The state the page shows (player, limit, ...), once a screenshot shows
// one, within timeout ms; null if none did.
async function shownState(page, check, timeout = 3000) {
  const deadline = Date.now() + timeout;
  do {
    const [verdict] = check([await screen(page)]);
    if (verdict.state.player !== undefined) {
      return verdict.state;
    }
    await sleep(50);
  } while (Date.now() < deadline);
  return null;
}

// Waits until the player's bat stands at y (at its lower limit for
// 'limit', away from y = 1 for 'moving'): { reached, last }, last the
// last state seen.
async function batReaches(page, check, where, timeout) {
  const deadline = Date.now() + timeout;
  let last = null;
  while (Date.now() < deadline) {
    const state = await shownState(page, check, 0);
    if (state) {
      last = state;
      if (where === 'moving' ? last.player !== 1 : last.player === (where === 'limit' ? last.limit : where)) {
        return { reached: true, last };
      }
    }
    await sleep(where === 'moving' ? 0 : 100);
  }
  return { reached: false, last };
}

// Waits for the page's exit status, up to 5 s: the status, or null.
async function exitStatus(page) {
  for (let i = 0; i < 100; ++i) {
    const status = await page.evaluate('window.tovoPage.exitStatus');
    if (status !== null) {
      return status;
    }
    await sleep(50);
  }
  return null;
}

module.exports = { Cases, serve, load, screen, frameChecker, shownState, batReaches, exitStatus, sleep };
