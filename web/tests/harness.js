// What the browser tests of the page share: the page's server, the cases'
// report, the page's load, the test's pad, the canvas read from a
// screenshot at any device scale, in the page or in a frame of another
// page, and web_frame_check's verdicts on what it shows. Node's own
// modules only.
'use strict';

const { spawn, execFileSync } = require('child_process');
const fs = require('fs');
const path = require('path');
const readline = require('readline');

const width = 320;
const height = 240;
const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// The cases' report: "ok - NAME" or "not ok - NAME: why"; done() prints the
// count and sets the exit status.
class Report {
  constructor() {
    this.passed = 0;
    this.failed = 0;
  }

  case(name, failure) {
    if (failure) {
      this.failed += 1;
      console.log(`not ok - ${name}: ${failure}`);
    } else {
      this.passed += 1;
      console.log(`ok - ${name}`);
    }
  }

  done() {
    console.log(`${this.passed} passed, ${this.failed} failed`);
    process.exitCode = this.failed === 0 ? 0 : 1;
  }
}

// web/scripts/serve.py serving a folder on a free port of 127.0.0.1:
// { server, address }. Its standard input is a pipe from this process, so
// that it ends when the test does, however the test ends.
function serve(folder) {
  const server = spawn('python3',
    [path.join(__dirname, '../../web/scripts/serve.py'), '--while-stdin-open', folder],
    { stdio: ['pipe', 'pipe', 'inherit'] });
  return new Promise((resolve, reject) => {
    const lines = readline.createInterface({ input: server.stdout });
    lines.once('line', (address) => resolve({ server, address }));
    server.once('exit', (code) => reject(new Error(`the server ended with status ${code}`)));
  });
}

// Every console message of a level of error, failed load and exception of
// a page, as lines (Log and Runtime must be enabled).
function collectErrors(browser, page) {
  const errors = [];
  browser.listeners.push((message) => {
    if (message.sessionId !== page.sessionId) {
      return;
    }
    if (message.method === 'Runtime.consoleAPICalled' && message.params.type === 'error') {
      errors.push(`console.error: ${message.params.args.map((arg) => arg.value || arg.description).join(' ')}`);
    } else if (message.method === 'Log.entryAdded' && message.params.entry.level === 'error') {
      errors.push(`${message.params.entry.source}: ${message.params.entry.text} ${message.params.entry.url || ''}`);
    } else if (message.method === 'Runtime.exceptionThrown') {
      const details = message.params.exceptionDetails;
      errors.push(`exception: ${details.text} ${details.exception ? details.exception.description : ''}`);
    }
  });
  return errors;
}

// The execution contexts of a page's frames, by frame id, kept as they come
// (Runtime must be enabled after this is called).
function frameContexts(browser, page) {
  const contexts = new Map();
  browser.listeners.push((message) => {
    if (message.sessionId !== page.sessionId) {
      return;
    }
    if (message.method === 'Runtime.executionContextCreated') {
      const { id, auxData } = message.params.context;
      if (auxData && auxData.isDefault) {
        contexts.set(auxData.frameId, id);
      }
    } else if (message.method === 'Runtime.executionContextDestroyed') {
      for (const [frame, id] of contexts) {
        if (id === message.params.executionContextId) {
          contexts.delete(frame);
        }
      }
    }
  });
  return contexts;
}

// The value of an expression in an execution context (the page's own when
// none is given).
async function evaluate(page, expression, contextId) {
  const params = { expression, returnByValue: true, awaitPromise: true };
  if (contextId !== undefined) {
    params.contextId = contextId;
  }
  const { result, exceptionDetails } = await page.send('Runtime.evaluate', params);
  if (exceptionDetails) {
    throw new Error(`${expression}: ${exceptionDetails.text} ${exceptionDetails.exception ? exceptionDetails.exception.description : ''}`);
  }
  return result.value;
}

// Waits until an expression is true, up to timeout ms; whether it came.
async function until(page, expression, timeout, contextId) {
  const deadline = Date.now() + timeout;
  while (Date.now() < deadline) {
    try {
      if (await evaluate(page, expression, contextId)) {
        return true;
      }
    } catch (error) {
      // A context that is being replaced (a load): asked again.
    }
    await sleep(50);
  }
  return false;
}

// Loads a page of the served folder (the game's unless named): the time of
// its first frame, in milliseconds from the start of its load.
async function load(page, address, name = 'tovo.html') {
  await page.send('Page.navigate', { url: `${address}${name}` });
  if (!await until(page, "window.tovoPage && typeof window.tovoPage.firstFrame === 'number'", 15000)) {
    throw new Error(`no frame within 15 s of the load${page.errors.length ? ': ' + page.errors.join('; ') : ''}`);
  }
  return evaluate(page, 'window.tovoPage.firstFrame');
}

// The page's exit status once it has one, within 5 s; null if it has none.
async function exitStatus(page) {
  await until(page, 'window.tovoPage.exitStatus !== null', 5000);
  return evaluate(page, 'window.tovoPage.exitStatus');
}

// The test's pad, a script to evaluate before the page runs: a standard
// gamepad that the page's navigator.getGamepads lists once the test
// connects it with tovoTestPad(PRESSED_BUTTONS, AXES).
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

// The box of an element in the page's CSS pixels, for an element of the
// page (contextId undefined) or of a frame whose box in the page is given.
async function boxOf(page, selector, contextId, frameBox = { x: 0, y: 0 }) {
  const box = await evaluate(page, `(function () {
    var r = document.querySelector(${JSON.stringify(selector)}).getBoundingClientRect();
    return { x: r.left, y: r.top, width: r.width, height: r.height };
  })()`, contextId);
  return { x: box.x + frameBox.x, y: box.y + frameBox.y, width: box.width, height: box.height };
}

// The canvas as the page shows it, one pixel of the game's screen per
// pixel: a screenshot of its box in device pixels, each block of scale x
// scale device pixels (window.tovoPage.scale) taken as one, which must be
// of one colour. In a frame: its context and its box in the page.
async function screen(page, contextId, frameBox) {
  const box = await boxOf(page, '#screen', contextId, frameBox);
  const { scale, ratio } = await evaluate(page,
    '({ scale: window.tovoPage.scale, ratio: window.devicePixelRatio })', contextId);
  // The box in whole device pixels, as the picture is drawn (layout keeps
  // lengths in 64ths of a CSS pixel, the page places the picture at whole
  // CSS pixels); a clip of scale 1 is taken in device pixels.
  const snap = (length) => Math.round(length * ratio) / ratio;
  const clip = { x: snap(box.x), y: snap(box.y), width: snap(box.width), height: snap(box.height), scale: 1 };
  const { data } = await page.send('Page.captureScreenshot', { format: 'png', clip, captureBeyondViewport: false });
  const shot = require('./cdp').decodePng(Buffer.from(data, 'base64'));
  if (shot.width !== width * scale || shot.height !== height * scale) {
    throw new Error(`the canvas shows ${shot.width} x ${shot.height} device pixels, not ${width} x ${height} scaled ${scale} times`);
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

// web_frame_check (web/tests/WebFrameCheck.cpp) on frames shown at a depth
// (16 bpp unless told), in a scratch folder: for each, { verdict, line,
// state }.
class FrameCheck {
  constructor(program, runFolder, scratch) {
    this.program = program;
    this.runFolder = runFolder;
    this.scratch = scratch;
    this.count = 0;
  }

  check(frames, depth = 16) {
    const files = frames.map((frame) => {
      const file = path.join(this.scratch, `frame-${String(this.count++).padStart(4, '0')}.ppm`);
      fs.writeFileSync(file, Buffer.concat([Buffer.from(`P6\n${width} ${height}\n255\n`), frame.rgb]));
      return file;
    });
    let output;
    try {
      output = execFileSync(this.program, [this.runFolder, '--depth', String(depth), ...files], { encoding: 'utf8' });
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
  }

  // The state shown (player, limit, ...), once a frame shows one, within
  // timeout ms (one frame for 0); null if none did.
  async shownState(shoot, timeout = 3000) {
    const deadline = Date.now() + timeout;
    do {
      const [verdict] = this.check([await shoot()]);
      if (verdict.state.player !== undefined) {
        return verdict.state;
      }
      await sleep(50);
    } while (Date.now() < deadline);
    return null;
  }

  // Waits until the player's bat stands at y (or at its lower limit, for
  // 'limit'; away from y = 1, for 'moving'), as shown: { reached, last }
  // with the last state seen.
  async batReaches(shoot, where, timeout) {
    const deadline = Date.now() + timeout;
    let last = null;
    while (Date.now() < deadline) {
      const [verdict] = this.check([await shoot()]);
      if (verdict.state.player !== undefined) {
        last = verdict.state;
        if (where === 'moving' ? last.player !== 1 : last.player === (where === 'limit' ? last.limit : where)) {
          return { reached: true, last };
        }
      }
      await sleep(where === 'moving' ? 0 : 100);
    }
    return { reached: false, last };
  }
}

// Ends a server and a browser however the test ends, and removes a scratch
// folder: on SIGTERM or SIGINT (CTest's timeout, Ctrl-C) and through the
// returned function.
function cleanup(servers, browser, scratch) {
  const end = async () => {
    for (const server of servers) {
      server.kill('SIGTERM');
    }
    try {
      await browser.close();
    } finally {
      fs.rmSync(scratch, { recursive: true, force: true });
    }
  };
  for (const signal of ['SIGTERM', 'SIGINT']) {
    process.on(signal, async () => {
      await end();
      process.exit(1);
    });
  }
  return end;
}

module.exports = {
  width, height, sleep, Report, serve, collectErrors, frameContexts, evaluate, until, load,
  exitStatus, fakeGamepads, boxOf, screen, FrameCheck, cleanup,
};
