// The game's page on a phone, in headless Chromium with a phone's metrics
// and touch (Emulation.setDeviceMetricsOverride, setTouchEmulationEnabled,
// Input.dispatchTouchEvent).
//
//   node phone-test.js PAGE_FOLDER RUN_FOLDER FRAME_CHECK [BROWSER]
//
// The arguments are page-test.js's. The cases: in portrait (390 x 844, 3
// device pixels a CSS pixel) the game lies at the top at the largest whole
// scale with the touch pad under it and the touch instructions shown; a
// held down area takes the bat to its lower limit and, with a second finger
// on the up area while the first stays, to y = 1; a tap on the right half
// of the picture sends the bat there, and a drag takes it to the finger; a
// pinch and drags leave the page's zoom and scroll as they were; in
// landscape (844 x 390) the game is drawn at 4 device pixels a pixel with
// the pad beside it, which steers, and a tap on the fullscreen button shows
// it fullscreen; the quit area ends the game with status 0 and "Play again"
// shows. Each case prints "ok - NAME" or "not ok - NAME:
// why"; the last line counts them.
'use strict';

const fs = require('fs');
const os = require('os');
const path = require('path');
const { Browser } = require('./cdp');
const h = require('./harness');

const [pageFolder, runFolder, frameCheckProgram, browserProgram = 'chromium'] = process.argv.slice(2);
if (!frameCheckProgram) {
  console.error('usage: node phone-test.js PAGE_FOLDER RUN_FOLDER FRAME_CHECK [BROWSER]');
  process.exit(2);
}

const report = new h.Report();
const scratch = fs.mkdtempSync(path.join(os.tmpdir(), 'tovo-phone-test-'));
const frames = new h.FrameCheck(frameCheckProgram, runFolder, scratch);

// A phone held upright or on its side.
async function phone(page, portrait) {
  await page.send('Emulation.setDeviceMetricsOverride', {
    width: portrait ? 390 : 844, height: portrait ? 844 : 390, deviceScaleFactor: 3, mobile: true,
    screenOrientation: portrait ? { type: 'portraitPrimary', angle: 0 } : { type: 'landscapePrimary', angle: 90 },
  });
}

// Fingers on the screen: each point { x, y, id } in CSS pixels; none lifts
// them all.
async function touch(page, points) {
  if (points.length === 0) {
    await page.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
    return;
  }
  await page.send('Input.dispatchTouchEvent', {
    type: page.fingersDown ? 'touchMove' : 'touchStart',
    touchPoints: points.map((point) => ({ x: point.x, y: point.y, id: point.id, radiusX: 4, radiusY: 4, force: 1 })),
  });
  page.fingersDown = true;
}
async function lift(page) {
  await touch(page, []);
  page.fingersDown = false;
}
async function press(page, points) {
  if (page.fingersDown) {
    // A new finger beside those down: touchStart names the new point too.
    await page.send('Input.dispatchTouchEvent', {
      type: 'touchStart',
      touchPoints: points.map((point) => ({ x: point.x, y: point.y, id: point.id, radiusX: 4, radiusY: 4, force: 1 })),
    });
    return;
  }
  await touch(page, points);
}

function centre(box) {
  return { x: box.x + box.width / 2, y: box.y + box.height / 2 };
}

const shoot = (page) => () => h.screen(page);

async function portrait(page) {
  const canvas = await h.boxOf(page, '#screen');
  const up = await h.boxOf(page, '#pad-up');
  const down = await h.boxOf(page, '#pad-down');
  const quit = await h.boxOf(page, '#pad-quit');
  const layout = await h.evaluate(page, `({
    touch: document.body.classList.contains('touch'),
    scale: window.tovoPage.scale,
    touchHelp: getComputedStyle(document.querySelector('#help .touch')).display !== 'none',
    keysHelp: getComputedStyle(document.querySelector('#help .keys')).display !== 'none'
  })`);
  const bottom = canvas.y + canvas.height;
  let wrong = null;
  if (!layout.touch || !layout.touchHelp || layout.keysHelp) {
    wrong = `the page is not in its touch form (${JSON.stringify(layout)})`;
  } else if (layout.scale !== 3) {
    wrong = `the scale is ${layout.scale} device pixels, not 3 (the largest whole one that fits 1170 of them)`;
  } else if (canvas.y !== 0) {
    wrong = `the picture's top is at ${canvas.y}, not 0`;
  } else if ([up, down, quit].some((box) => box.y < bottom || box.width < 44 || box.height < 44)) {
    wrong = `the pad is not under the picture in areas of a thumb: ${JSON.stringify([canvas, up, down, quit])}`;
  }
  report.case('in portrait the game is at the top, at 3 device pixels a pixel, with the touch pad under it and its instructions', wrong);

  await press(page, [{ ...centre(down), id: 1 }]);
  const lower = await frames.batReaches(shoot(page), 'limit', 8000);
  report.case('a finger held on the down area takes the bat to its lower limit',
    lower.reached ? null : `the bat is at ${lower.last && lower.last.player}`);
  await press(page, [{ ...centre(down), id: 1 }, { ...centre(up), id: 2 }]);
  const upper = await frames.batReaches(shoot(page), 1, 8000);
  report.case('a second finger on the up area, the first still down, takes the bat to y = 1',
    upper.reached ? null : `the bat is at ${upper.last && upper.last.player}`);
  await lift(page);

  // The right half of the picture: a tap near its foot, a drag to its top.
  await touch(page, [{ x: canvas.x + canvas.width * 0.8, y: bottom - 4, id: 3 }]);
  await lift(page);
  const tapped = await frames.batReaches(shoot(page), 'limit', 8000);
  report.case('a tap near the foot of the picture\'s right half sends the bat to its lower limit',
    tapped.reached ? null : `the bat is at ${tapped.last && tapped.last.player}`);
  const x = canvas.x + canvas.width * 0.75;
  await touch(page, [{ x, y: canvas.y + canvas.height / 2, id: 4 }]);
  for (let i = 1; i <= 10; ++i) {
    await touch(page, [{ x, y: canvas.y + canvas.height / 2 * (1 - i / 10) + 1, id: 4 }]);
    await h.sleep(30);
  }
  const dragged = await frames.batReaches(shoot(page), 1, 8000);
  await lift(page);
  report.case('a drag to the top of the picture\'s right half takes the bat to y = 1',
    dragged.reached ? null : `the bat is at ${dragged.last && dragged.last.player}`);

  // A pinch on the picture's left half, then drags beside the pad and over
  // the bar.
  const middle = centre(canvas);
  for (let i = 0; i <= 10; ++i) {
    const spread = 20 + i * 14;
    await touch(page, [{ x: middle.x - canvas.width / 4, y: middle.y - spread, id: 5 },
      { x: middle.x - canvas.width / 4, y: middle.y + spread, id: 6 }]);
    await h.sleep(20);
  }
  await lift(page);
  const aside = quit.x + quit.width / 2;
  for (const [from, to] of [[830, quit.y + quit.height + 4], [quit.y + quit.height + 4, 830]]) {
    for (let i = 0; i <= 10; ++i) {
      await touch(page, [{ x: aside, y: from + (to - from) * i / 10, id: 7 }]);
      await h.sleep(15);
    }
    await lift(page);
  }
  await h.sleep(300);
  const view = await h.evaluate(page, `({ scale: visualViewport.scale, x: window.scrollX, y: window.scrollY,
    top: visualViewport.offsetTop, left: visualViewport.offsetLeft })`);
  const still = await h.evaluate(page, 'window.tovoPage.exitStatus === null');
  report.case('a pinch and drags leave the page\'s zoom and scroll as they were, and the game playing',
    (view.scale === 1 && view.x === 0 && view.y === 0 && view.top === 0 && view.left === 0 && still)
      ? null : `zoom ${view.scale}, scroll (${view.x}, ${view.y}), view at (${view.left}, ${view.top}), playing ${still}`);
}

async function landscape(page) {
  await phone(page, false);
  await h.until(page, 'window.innerWidth === 844 && window.tovoPage.scale === 4', 3000);
  const canvas = await h.boxOf(page, '#screen');
  const up = await h.boxOf(page, '#pad-up');
  const down = await h.boxOf(page, '#pad-down');
  const quit = await h.boxOf(page, '#pad-quit');
  const scale = await h.evaluate(page, 'window.tovoPage.scale');
  const beside = up.x + up.width <= canvas.x && down.x + down.width <= canvas.x && quit.x >= canvas.x + canvas.width;
  report.case('in landscape the game is drawn at 4 device pixels a pixel, the pad beside it',
    scale === 4 && beside ? null : `scale ${scale}; ${JSON.stringify([canvas, up, down, quit])}`);
  await press(page, [{ ...centre(down), id: 8 }]);
  const lower = await frames.batReaches(shoot(page), 'limit', 8000);
  await lift(page);
  report.case('in landscape a finger held on the down area takes the bat to its lower limit',
    lower.reached ? null : `the bat is at ${lower.last && lower.last.player}`);
  await touch(page, [{ x: canvas.x + canvas.width * 0.9, y: canvas.y + 2, id: 9 }]);
  const upper = await frames.batReaches(shoot(page), 1, 8000);
  await lift(page);
  report.case('in landscape a finger held at the top of the picture\'s right half takes the bat to y = 1',
    upper.reached ? null : `the bat is at ${upper.last && upper.last.player}`);

  // The bar's buttons take taps while the game plays.
  await touch(page, [{ ...centre(await h.boxOf(page, '#fullscreen')), id: 11 }]);
  await lift(page);
  const full = await h.until(page, 'document.fullscreenElement === document.getElementById("game")', 3000);
  await page.send('Runtime.evaluate', { expression: 'document.exitFullscreen()', userGesture: true, awaitPromise: true });
  report.case('a tap on the fullscreen button while the game plays shows it fullscreen',
    full ? null : 'no fullscreen after the tap');

  await touch(page, [{ ...centre(quit), id: 10 }]);
  await lift(page);
  const ended = await h.until(page, 'window.tovoPage.exitStatus === 0', 5000);
  const again = await h.evaluate(page, '!document.getElementById("again").hidden');
  report.case('the quit area ends the game with status 0, and "Play again" shows',
    ended && again ? null : `exit status ${await h.evaluate(page, 'window.tovoPage.exitStatus')}, "Play again" shown: ${again}`);
}

async function main() {
  const { server, address } = await h.serve(pageFolder);
  const browser = new Browser(browserProgram);
  const end = h.cleanup([server], browser, scratch);
  try {
    const page = await browser.page();
    await page.send('Page.enable');
    await page.send('Runtime.enable');
    await phone(page, true);
    await page.send('Emulation.setTouchEmulationEnabled', { enabled: true, maxTouchPoints: 5 });
    await page.send('Emulation.setFocusEmulationEnabled', { enabled: true });
    await page.send('Page.navigate', { url: `${address}tovo.html` });
    if (!await h.until(page, 'window.tovoPage && window.tovoPage.frames > 5', 15000)) {
      throw new Error(`no frame within 15 s of the load: ${await h.evaluate(page, 'document.getElementById("status").textContent')}`);
    }
    await portrait(page);
    await landscape(page);
  } finally {
    await end();
  }
  report.done();
}

main().catch((error) => {
  console.error(`phone-test: ${error.stack || error.message}`);
  process.exitCode = 2;
});
