// Headless Chromium driven over the DevTools protocol, through the pipe
// that --remote-debugging-pipe opens (descriptors 3 and 4 of the browser):
// no port, no WebSocket library. Node's own modules only.
'use strict';

const { spawn } = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');
const zlib = require('zlib');

// The browser's options: headless, without a GPU, nothing fetched from
// outside, a profile of its own; the sandbox is left off only for root,
// whom Chromium refuses it.
function browserArguments(profile) {
  const args = [
    '--headless', '--disable-gpu', '--disable-quic', '--no-first-run',
    '--disable-background-networking', '--disable-component-update', '--disable-sync',
    '--disable-extensions', '--disable-default-apps', '--mute-audio',
    '--remote-debugging-pipe', `--user-data-dir=${profile}`, 'about:blank',
  ];
  if (process.getuid && process.getuid() === 0) {
    args.unshift('--no-sandbox');
  }
  return args;
}

class Browser {
  // Starts Chromium (the program given, Debian's chromium by default).
  constructor(program) {
    this.profile = fs.mkdtempSync(path.join(os.tmpdir(), 'tovo-web-profile-'));
    // A process group of its own, so that close() can end the browser's
    // helper processes (renderer, zygote, crash handler) with it.
    this.child = spawn(program, browserArguments(this.profile), {
      stdio: ['ignore', 'ignore', 'pipe', 'pipe', 'pipe'],
      detached: true,
    });
    this.log = '';
    this.child.stderr.on('data', (data) => { this.log += data.toString(); });
    this.next = 1;
    this.waiting = new Map();
    this.listeners = [];
    this.input = this.child.stdio[3];
    this.pending = Buffer.alloc(0);
    this.child.stdio[4].on('data', (data) => this.receive(data));
    this.exited = new Promise((resolve) => this.child.on('exit', resolve));
  }

  receive(data) {
    this.pending = Buffer.concat([this.pending, data]);
    let end;
    while ((end = this.pending.indexOf(0)) >= 0) {
      const message = JSON.parse(this.pending.subarray(0, end).toString());
      this.pending = this.pending.subarray(end + 1);
      if (message.id && this.waiting.has(message.id)) {
        const { resolve, reject, method } = this.waiting.get(message.id);
        this.waiting.delete(message.id);
        if (message.error) {
          reject(new Error(`${method}: ${message.error.message}`));
        } else {
          resolve(message.result);
        }
      } else if (message.method) {
        for (const listener of this.listeners) {
          listener(message);
        }
      }
    }
  }

  // Sends a command, to the page's session when given; its result.
  send(method, params = {}, sessionId = undefined) {
    const id = this.next++;
    const message = { id, method, params };
    if (sessionId) {
      message.sessionId = sessionId;
    }
    return new Promise((resolve, reject) => {
      this.waiting.set(id, { resolve, reject, method });
      this.input.write(JSON.stringify(message) + '\0');
    });
  }

  // The page that the browser opened, attached: a Page.
  async page() {
    const { targetInfos } = await this.send('Target.getTargets');
    const target = targetInfos.find((info) => info.type === 'page');
    const { sessionId } = await this.send('Target.attachToTarget',
      { targetId: target.targetId, flatten: true });
    return new Page(this, sessionId);
  }

  // Ends the browser and removes its profile: asked to close, then by its
  // process id, and last every process left in its group, so that none is
  // still writing into the profile as it goes.
  async close() {
    if (this.child.exitCode === null && this.child.signalCode === null) {
      const asked = this.send('Browser.close').catch(() => {});
      const patience = (ms) => new Promise((resolve) => setTimeout(resolve, ms));
      await Promise.race([asked, patience(2000)]);
      const terminate = setTimeout(() => this.child.kill('SIGTERM'), 3000);
      const kill = setTimeout(() => this.child.kill('SIGKILL'), 8000);
      await this.exited;
      clearTimeout(terminate);
      clearTimeout(kill);
    }
    try {
      process.kill(-this.child.pid, 'SIGKILL');
    } catch (error) {
      // ESRCH: the group has ended already.
    }
    fs.rmSync(this.profile, { recursive: true, force: true, maxRetries: 50, retryDelay: 100 });
  }
}

class Page {
  constructor(browser, sessionId) {
    this.browser = browser;
    this.sessionId = sessionId;
    this.errors = [];
    browser.listeners.push((message) => {
      if (message.sessionId !== sessionId) {
        return;
      }
      if (message.method === 'Runtime.exceptionThrown') {
        this.errors.push(message.params.exceptionDetails.text +
          (message.params.exceptionDetails.exception
            ? ' ' + message.params.exceptionDetails.exception.description : ''));
      }
    });
  }

  send(method, params = {}) {
    return this.browser.send(method, params, this.sessionId);
  }

  // The value of a JavaScript expression in the page.
  async evaluate(expression) {
    const { result, exceptionDetails } = await this.send('Runtime.evaluate',
      { expression, returnByValue: true, awaitPromise: true });
    if (exceptionDetails) {
      throw new Error(`${expression}: ${exceptionDetails.text}`);
    }
    return result.value;
  }

  // A key pressed or released, as a keyboard gives it: key is the
  // KeyboardEvent key and code ('ArrowDown', 'Escape').
  async key(type, key, keyCode) {
    await this.send('Input.dispatchKeyEvent', {
      type, key, code: key, windowsVirtualKeyCode: keyCode, nativeVirtualKeyCode: keyCode,
    });
  }

  // A screenshot of a rectangle of the page, in CSS pixels at scale 1:
  // { width, height, rgb } with 3 bytes a pixel.
  async screenshot(clip) {
    const { data } = await this.send('Page.captureScreenshot',
      { format: 'png', clip: { ...clip, scale: 1 }, captureBeyondViewport: false });
    return decodePng(Buffer.from(data, 'base64'));
  }
}

// A PNG file of 8-bit RGB or RGBA, not interlaced, as Chromium writes its
// screenshots: { width, height, rgb }.
function decodePng(file) {
  let offset = 8;
  let width = 0;
  let height = 0;
  let colourType = 0;
  const chunks = [];
  while (offset < file.length) {
    const length = file.readUInt32BE(offset);
    const type = file.toString('latin1', offset + 4, offset + 8);
    const body = file.subarray(offset + 8, offset + 8 + length);
    if (type === 'IHDR') {
      width = body.readUInt32BE(0);
      height = body.readUInt32BE(4);
      if (body[8] !== 8 || (body[9] !== 2 && body[9] !== 6) || body[12] !== 0) {
        throw new Error('a PNG that is not 8-bit RGB or RGBA without interlacing');
      }
      colourType = body[9];
    } else if (type === 'IDAT') {
      chunks.push(body);
    }
    offset += 12 + length;
  }
  const raw = zlib.inflateSync(Buffer.concat(chunks));
  const channels = colourType === 6 ? 4 : 3;
  const stride = width * channels;
  const pixels = Buffer.alloc(stride * height);
  for (let y = 0; y < height; ++y) {
    const filter = raw[y * (stride + 1)];
    const line = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
    for (let i = 0; i < stride; ++i) {
      const left = i >= channels ? pixels[y * stride + i - channels] : 0;
      const up = y > 0 ? pixels[(y - 1) * stride + i] : 0;
      const upLeft = (y > 0 && i >= channels) ? pixels[(y - 1) * stride + i - channels] : 0;
      let value = line[i];
      if (filter === 1) {
        value += left;
      } else if (filter === 2) {
        value += up;
      } else if (filter === 3) {
        value += (left + up) >> 1;
      } else if (filter === 4) {
        const p = left + up - upLeft;
        const pa = Math.abs(p - left);
        const pb = Math.abs(p - up);
        const pc = Math.abs(p - upLeft);
        value += (pa <= pb && pa <= pc) ? left : (pb <= pc ? up : upLeft);
      }
      pixels[y * stride + i] = value & 0xFF;
    }
  }
  const rgb = Buffer.alloc(width * height * 3);
  for (let k = 0; k < width * height; ++k) {
    pixels.copy(rgb, k * 3, k * channels, k * channels + 3);
  }
  return { width, height, rgb };
}

module.exports = { Browser, decodePng };
