// SPDX-License-Identifier: MIT
// The browser build in a real headless Chromium (software WebGL), driven
// over the DevTools protocol:
//   node web_test.mjs BUILD_WEB DESKTOP_TITLE_BMP SHOTS_DIR
// serves BUILD_WEB with platform/web/serve.py (gzip-compressed) on a free
// localhost port, then checks the loading bar's text, no sound before a
// click or key (the autoplay policy of most browsers), the picture's size
// and the pointer's mapping at 800x600 and 1920x1080 pages, full screen
// entered and left with Escape, the title against the desktop game's title
// screenshot, the menu on a click, an instant-clear stage writing its
// records and replay to the browser's IndexedDB, the records and the kept
// replay (and a damaged one refused) after a reload, 30 s
// (WEB_STAGE_SECONDS) of a busy stage without a console error and with a
// frame interval median of 16-17 ms, a hidden tab opening the pause menu,
// and Escape's end page. Screenshots of each step go to SHOTS_DIR.
import { spawn } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import puppeteer from 'puppeteer-core';
import { differingPixels, readBmp, readPng } from './images.mjs';

const here = path.dirname(new URL(import.meta.url).pathname);

const [buildDir, desktopTitle, shotsDir] = process.argv.slice(2);
if (!shotsDir) {
  console.error('usage: node web_test.mjs BUILD_WEB DESKTOP_TITLE_BMP SHOTS_DIR');
  process.exit(2);
}
fs.mkdirSync(shotsDir, { recursive: true });

const stageMs = 1000 * Number(process.env.WEB_STAGE_SECONDS || 30);
const failures = [];
function check(ok, what) {
  console.log(`${ok ? 'ok  ' : 'FAIL'} ${what}`);
  if (!ok) failures.push(what);
}
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

// ---- the page's files on localhost, as scripts/web --serve serves them ---------
const server = spawn('python3', [path.join(here, '../../platform/web/serve.py'), buildDir,
  '--port', '0', '--quiet'], { stdio: ['ignore', 'pipe', 'inherit'] });
const url = await new Promise((resolve, reject) => {
  server.on('exit', (code) => reject(new Error(`serve.py ended (${code})`)));
  server.stdout.once('data', (line) => resolve(String(line).match(/http:\/\/\S+\//)[0]));
});

// ---- the browser ---------------------------------------------------------------
const chromium = process.env.CHROMIUM || 'chromium';
const executablePath = path.isAbsolute(chromium) ? chromium
  : process.env.PATH.split(':').map((d) => path.join(d, chromium)).find((p) => fs.existsSync(p));
const userDataDir = fs.mkdtempSync(path.join(os.tmpdir(), 'runelle2-web-'));
const args = ['--no-first-run', '--disable-background-networking', '--disable-component-update',
  '--disable-sync', '--disable-quic', '--use-angle=swiftshader', '--enable-unsafe-swiftshader',
  `--user-data-dir=${userDataDir}`, '--window-size=800,600',
  // As most browsers: no sound before a click or a key on the page.
  '--autoplay-policy=document-user-activation-required'];
if (process.getuid?.() === 0) args.push('--no-sandbox');
const browser = await puppeteer.launch({ executablePath, headless: true, args, defaultViewport: null });
const page = (await browser.pages())[0] || (await browser.newPage());
const downloadDir = path.join(userDataDir, 'downloads');
fs.mkdirSync(downloadDir);
const cdp = await page.createCDPSession();
await cdp.send('Browser.setDownloadBehavior', { behavior: 'allow', downloadPath: downloadDir });
await page.setViewport({ width: 800, height: 600 });
// The page has the input focus, as a window a player just opened.
await page.bringToFront();

// What the server sent, and the loading bar's texts as the page showed them.
const responses = {};
page.on('response', (r) => {
  responses[path.basename(new URL(r.url()).pathname) || 'index.html'] = {
    encoding: r.headers()['content-encoding'] || '', length: Number(r.headers()['content-length'] || 0) };
});
await page.evaluateOnNewDocument(() => {
  window.loadingTexts = [];
  document.addEventListener('DOMContentLoaded', () => {
    const box = document.getElementById('progress');
    if (box) new MutationObserver(() => window.loadingTexts.push(box.textContent))
      .observe(box, { childList: true, characterData: true, subtree: true });
  });
});

const consoleErrors = [];
page.on('console', (m) => { if (m.type() === 'error') consoleErrors.push(m.text()); });
page.on('pageerror', (e) => consoleErrors.push(`page error: ${e.message}`));

const frames = () => page.evaluate(() => (window.Module && Module.frameCount) || 0);
async function waitFor(fn, what, ms = 20000, ...fnArgs) {
  try {
    await page.waitForFunction(fn, { timeout: ms, polling: 100 }, ...fnArgs);
    return true;
  } catch {
    check(false, `${what} (waited ${ms / 1000} s)`);
    return false;
  }
}
// The canvas as an image, and saved as SHOTS_DIR/NAME.png.
async function shot(name) {
  const canvas = await page.$('#canvas');
  const file = path.join(shotsDir, `${name}.png`);
  await canvas.screenshot({ path: file });
  return readPng(fs.readFileSync(file));
}
// Game pixel (x, y) on the page, at the picture's 1x scale (the 800x600
// page).
async function canvasAt(x, y) {
  const box = await (await page.$('#canvas')).boundingBox();
  return [box.x + x + 0.5, box.y + y + 0.5];
}
const pictureBox = () => page.$eval('#canvas', (c) => {
  const r = c.getBoundingClientRect();
  return [r.left, r.top, r.width, r.height].join(',');
});
async function resizeTo(width, height) {
  await page.setViewport({ width, height });
  await sleep(300);
}
// Where the browser's SDL has the pointer, in game pixels, as the game reads
// it (SDL_GetMouseState truncates).
const sdlPointer = () => page.evaluate(() => `${Browser.mouseX | 0},${Browser.mouseY | 0}`);
async function pressKey(key, ms = 150) {
  await page.keyboard.down(key);
  await sleep(ms);
  await page.keyboard.up(key);
  await sleep(150);
}
// An evaluation in the page that is no user gesture, unlike puppeteer's.
async function quietly(expression) {
  const r = await cdp.send('Runtime.evaluate', { expression, returnByValue: true, userGesture: false });
  return r.result.value;
}
// The browser's sound: its state, the seconds it has played, the page's note.
const soundExpression = `(() => {
  const c = SDL.audioContext, note = document.getElementById('sound');
  return { state: c ? c.state : 'none', time: c ? c.currentTime : 0,
    note: note && getComputedStyle(note).display !== 'none' ? note.textContent : '' };
})()`;
const sound = () => quietly(soundExpression);
// The game samples its input once a frame: hold for several frames.
async function clickAt(x, y, button = 'left') {
  await page.mouse.move(...(await canvasAt(x, y)));
  await sleep(150);
  await page.mouse.down({ button });
  await sleep(170);
  await page.mouse.up({ button });
  await sleep(150);
}
async function chooseRow(y) {
  await clickAt(320, 100);
  await page.mouse.move(...(await canvasAt(320, y)));
  await sleep(200);
  await clickAt(320, y);
}
const saveText = () => page.evaluate(() => {
  try { return FS.readFile('/game/save.dat', { encoding: 'utf8' }); } catch { return ''; }
});
const saveValue = (text, key) => (text.match(new RegExp(`^${key} = (.*)$`, 'm')) || [])[1];
async function waitSave(key, value, ms) {
  const deadline = Date.now() + ms;
  while (Date.now() < deadline) {
    if (saveValue(await saveText(), key) === value) return true;
    await sleep(100);
  }
  check(false, `save file ${key} = ${value}`);
  return false;
}
// A file as IndexedDB holds it (IDBFS keeps each file under its path),
// as text ('' when missing).
const storedFile = (name) => page.evaluate((name) => new Promise((resolve) => {
  const open = indexedDB.open('/persist');
  open.onerror = () => resolve('');
  open.onsuccess = () => {
    const db = open.result;
    if (!db.objectStoreNames.contains('FILE_DATA')) return resolve('');
    const get = db.transaction('FILE_DATA').objectStore('FILE_DATA').get(`/persist/${name}`);
    get.onsuccess = () => resolve(get.result ? new TextDecoder('latin1').decode(get.result.contents) : '');
    get.onerror = () => resolve('');
  };
}), name);
const storedSave = () => storedFile('save.dat');
const gameFile = (name) => page.evaluate((name) => {
  try { return new TextDecoder('latin1').decode(FS.readFile(`/game/${name}`)); } catch { return ''; }
}, name);
async function waitStoredFile(name, want, ms) {
  const deadline = Date.now() + ms;
  while (Date.now() < deadline) {
    if ((await storedFile(name)) === want) return true;
    await sleep(200);
  }
  return false;
}
async function waitStored(key, value, ms) {
  const deadline = Date.now() + ms;
  while (Date.now() < deadline) {
    if (saveValue(await storedSave(), key) === value) return true;
    await sleep(200);
  }
  check(false, `IndexedDB save ${key} = ${value}`);
  return false;
}

try {
  // ---- loading --------------------------------------------------------------------
  // Until the sound is checked the page is only looked at with evaluations
  // that are no user gesture (puppeteer's own count as one).
  await page.goto(url);
  let running = false;
  for (const deadline = Date.now() + 60000; !running && Date.now() < deadline; await sleep(100))
    running = await quietly('!!(window.Module && Module.frameCount > 120)');
  check(running, 'the title runs');
  if (!running) throw new Error('no frames');
  const firstFrame = await quietly('Module.frameTimes[0]');
  console.log(`time to the first frame: ${Math.round(firstFrame)} ms`);
  // ---- no sound before a gesture ------------------------------------------------------
  // The title plays its music from the start; the browser holds it back.
  await sleep(1000);
  const silent = await quietly(soundExpression);
  check(silent.state === 'suspended' && silent.time === 0 && silent.note === 'click to start sound',
    `no sound before a click or key, and the page says so (${JSON.stringify(silent)})`);

  const packed = responses['runelle2.data'] || {};
  const sent = ['index.html', 'runelle2.js', 'runelle2.wasm', 'runelle2.data']
    .reduce((sum, name) => sum + ((responses[name] || {}).length || 0), 0);
  console.log(`downloaded ${(sent / 1e6).toFixed(1)} MB (the packed tree ${(packed.length / 1e6).toFixed(1)} MB, ${packed.encoding || 'uncompressed'})`);
  check(['index.html', 'runelle2.js', 'runelle2.wasm', 'runelle2.data']
    .every((name) => (responses[name] || {}).encoding === 'gzip'), 'the page\'s files come gzip-compressed');
  const loadingTexts = await quietly('window.loadingTexts');
  const barTexts = loadingTexts.filter((t) => /^Loading \d+\.\d of \d+\.\d MB \(\d+ %\)$/.test(t));
  console.log(`loading bar: ${barTexts.slice(0, 2).join(' | ')} ... ${barTexts.slice(-1)}`);
  check(barTexts.length > 0 && barTexts.every((t) => !/\(\d{4,}/.test(t)) &&
    / of 33\.\d MB \(100 %\)$/.test(barTexts[barTexts.length - 1]),
    `the loading bar says megabytes and percent (${barTexts.length} steps)`);
  check(await page.evaluate(() => {
    const bar = document.getElementById('loading');
    return !!bar && getComputedStyle(bar).display === 'none';
  }), 'the loading bar is gone once the game runs');

  // ---- the picture's size ------------------------------------------------------------
  check((await pictureBox()) === '80,60,640,480', `800x600: 1x, centred (${await pictureBox()})`);
  check(await page.$eval('#canvas', (c) => getComputedStyle(c).imageRendering === 'pixelated'),
    'the picture is scaled without smoothing');
  await sleep(500);
  const title = await shot('web_title');
  const desktop = readBmp(fs.readFileSync(desktopTitle));
  const titleDiff = differingPixels(title, desktop, 48);
  const share = titleDiff / (640 * 480);
  console.log(`title: ${titleDiff} of ${640 * 480} pixels differ from the desktop title by more than 48`);
  check(share < 0.02, `the title looks like the desktop game's (${(share * 100).toFixed(2)} % differ)`);
  await page.screenshot({ path: path.join(shotsDir, 'web_800x600.png') });

  await resizeTo(1920, 1080);
  check((await pictureBox()) === '320,60,1280,960', `1920x1080: 2x, centred (${await pictureBox()})`);
  // Every game pixel a 2x2 square of one colour: crisp.
  await page.screenshot({ path: path.join(shotsDir, 'web_1920x1080.png') });
  const big = readPng(await page.screenshot({ clip: { x: 320, y: 60, width: 1280, height: 960 } }));
  let blurred = 0;
  for (let y = 0; y < 960; y += 2)
    for (let x = 0; x < 1280; x += 2) {
      const at = (y * 1280 + x) * 3;
      for (const d of [3, 1280 * 3, 1281 * 3])
        if (Math.abs(big.rgb[at] - big.rgb[at + d]) + Math.abs(big.rgb[at + 1] - big.rgb[at + d + 1]) +
            Math.abs(big.rgb[at + 2] - big.rgb[at + d + 2]) > 6) { ++blurred; break; }
    }
  check(blurred < 0.001 * 640 * 480, `at 2x every game pixel is a 2x2 square (${blurred} are not)`);
  // The pointer maps back exactly, and on the black border to the nearest edge.
  const pointerCases = [[320 + 201, 60 + 101, '100,50'], [320 + 1279, 60 + 959, '639,479'],
    [320, 60, '0,0'], [10, 500, '0,220'], [1910, 1075, '639,479'], [960, 5, '320,0']];
  const pointerSeen = [];
  for (const [x, y] of pointerCases) {
    await page.mouse.move(x, y);
    await sleep(60);
    pointerSeen.push(await sdlPointer());
  }
  check(pointerSeen.every((p, i) => p === pointerCases[i][2]),
    `the pointer maps to game pixels, the border to the edge (${pointerSeen.join(' ')})`);
  await resizeTo(800, 600);
  check((await pictureBox()) === '80,60,640,480', `back at 800x600 the picture follows (${await pictureBox()})`);

  // ---- sound with the first key -----------------------------------------------------
  // The pointer is hidden over the canvas; F10 shows it and hides it again.
  const cursor = () => page.$eval('#canvas', (c) => getComputedStyle(c).cursor);
  const hidden = await cursor();
  await pressKey('F10', 120);
  const shown = await cursor();
  await pressKey('F10', 120);
  check(hidden === 'none' && shown !== 'none' && (await cursor()) === 'none',
    `the pointer is hidden over the canvas, F10 toggles it (${hidden}, ${shown})`);
  await sleep(500);
  const playing = await sound();
  check(playing.state === 'running' && playing.time > 0 && playing.note === '',
    `the first key starts the sound (${JSON.stringify(playing)})`);

  // ---- full screen --------------------------------------------------------------------
  // The screen is 800x600: no whole scale of 2 fits, so the largest that
  // keeps the shape (as on the desktop).
  await page.click('#fullscreen');
  await waitFor(() => !!document.fullscreenElement, 'the button enters full screen', 5000);
  await sleep(300);
  check((await pictureBox()) === '0,0,800,600', `full screen: 1.25x (${await pictureBox()})`);
  await page.screenshot({ path: path.join(shotsDir, 'web_fullscreen.png') });
  const beforeEscape = await frames();
  await pressKey('Escape', 400);
  await waitFor(() => !document.fullscreenElement, 'Escape leaves full screen', 5000);
  await sleep(500);
  check((await page.evaluate(() => document.body.dataset.state !== 'ended')) &&
    (await frames()) > beforeEscape + 20, 'the Escape that leaves full screen does not end the game');
  check((await pictureBox()) === '80,60,640,480', `out of full screen the page's size again (${await pictureBox()})`);

  // ---- menu -------------------------------------------------------------------------
  const easyRow = { x: 120, y: 240, w: 430, h: 22 };
  const titleNow = await shot('web_title_again');
  await clickAt(320, 100);
  await sleep(500);
  const menu = await shot('web_menu');
  check(differingPixels(menu, titleNow, 48, easyRow) > 500, 'a click opens the menu');

  // ---- an instant-clear stage writes the records and the replay ---------------------
  // With music playing, which the clear fades out over 5 s.
  const instantStage = 'LIMIT(60)\nBGM("stage1.ogg")\nEND()\ncoroutine.yield()\n';
  const writeInstantStage = () => page.evaluate((text) =>
    FS.writeFile('/game/resource/level/easy/run.lua', text), instantStage);
  await writeInstantStage();
  await page.mouse.move(...(await canvasAt(320, 250)));
  await sleep(200);
  await clickAt(320, 250);
  if (await waitSave('EASY', '2', 20000)) {
    const musicLevel = () => page.evaluate(() => {
      const a = SDL.music.audio;
      return a && a.webAudioGainNode ? a.webAudioGainNode.gain.value : -1;
    });
    // Slow motion and the count-down of the clear, then "GAME CLEAR" starts
    // the fade.
    const levels = [];
    for (let t = 0; t < 6500; t += 250) {
      levels.push(await musicLevel());
      await sleep(250);
    }
    // -1: the track is still being decoded.
    const playingLevels = levels.filter((v) => v >= 0);
    const fading = playingLevels.filter((v) => v > 0.02 && v < 0.98);
    const falling = fading.every((v, i) => i === 0 || v <= fading[i - 1]);
    check(playingLevels[0] === 1 && fading.length >= 2 && falling,
      `the clear fades the music out (levels ${levels.map((v) => v.toFixed(2)).join(' ')})`);
    await shot('web_game_clear');
    await clickAt(320, 240);
    await waitSave('EASY_SCORE', '67000', 10000);
    await waitSave('EASY_GRADE', '5', 10000);
    await sleep(3500);
    await shot('web_result');
    await waitStored('EASY_SCORE', '67000', 10000);
    const stored = await storedSave();
    check(stored === (await saveText()), 'IndexedDB holds the save file byte for byte');
    check(stored.trim().split('\n').length === 13, 'the save file has its thirteen keys');
    const kept = await gameFile('replays/easy.rpl');
    check(kept.startsWith('RNL2RPL\n') && (await waitStoredFile('replays/easy.rpl', kept, 10000)),
      `IndexedDB holds the kept replay byte for byte (${kept.length} bytes)`);
  }
  // A damaged replay beside it, which IndexedDB takes as the game wrote it.
  const damaged = 'RNL2RPL\n\u0001';
  await page.evaluate((text) => FS.writeFile('/game/replays/normal.rpl', text), damaged);
  check(await waitStoredFile('replays/normal.rpl', damaged, 10000), 'IndexedDB takes every file of replays/');

  // ---- a reload shows them, and plays the kept replay ---------------------------------
  await page.reload();
  await waitFor(() => window.Module && Module.frameCount > 60, 'the title after a reload', 60000);
  check(saveValue(await saveText(), 'EASY_SCORE') === '67000', 'the reloaded game read the saved records');
  await sleep(500);
  await clickAt(320, 100);
  await sleep(500);
  const menuAfter = await shot('web_menu_reloaded');
  check(differingPixels(menuAfter, menu, 48, easyRow) > 100, 'the menu shows the new EASY record');
  check(differingPixels(menuAfter, menu, 48, { ...easyRow, y: 360 }) < 50, 'the HELL row is unchanged');

  // R on NORMAL: the damaged file is refused as on the desktop, with its
  // reason on stderr.
  const errorsBeforeReplay = consoleErrors.length;
  await page.mouse.move(...(await canvasAt(320, 300)));
  await sleep(200);
  await pressKey('r');
  await sleep(500);
  const refusals = consoleErrors.slice(errorsBeforeReplay);
  check(refusals.length === 1 && /^replay: /.test(refusals[0]) &&
    (await page.evaluate(() => Module.frameCount)) > 0,
    `a damaged replay from IndexedDB is refused (${refusals.join(' | ')})`);
  consoleErrors.splice(errorsBeforeReplay);
  // R on EASY watches the kept run: "REPLAY" blinks at the bottom, in yellow.
  const saveStamp = () => page.evaluate(() => FS.stat('/game/save.dat').mtime.getTime());
  const stampBeforeReplay = await saveStamp();
  await writeInstantStage();
  await page.mouse.move(...(await canvasAt(320, 250)));
  await sleep(200);
  await pressKey('r');
  let replayShown = false;
  for (let i = 0; i < 12 && !replayShown; ++i) {
    await sleep(250);
    const frame = await shot('web_replay');
    let yellow = 0;
    for (let y = 452; y < 476; ++y)
      for (let x = 260; x < 380; ++x) {
        const at = (y * 640 + x) * 3;
        if (frame.rgb[at] > 200 && frame.rgb[at + 1] > 200 && frame.rgb[at + 2] < 170) ++yellow;
      }
    replayShown = yellow > 40;
  }
  check(replayShown, 'R on EASY after the reload watches the kept replay');
  // Its run sets the same records again: the save file must not even be
  // written.
  await sleep(12000);
  check((await saveStamp()) === stampBeforeReplay, 'watching a replay writes no save file');

  // ---- a busy stage -------------------------------------------------------------------
  const errorsBefore = consoleErrors.length;
  await clickAt(320, 100);
  await sleep(500);
  await page.mouse.move(...(await canvasAt(320, 370)));
  await sleep(200);
  await clickAt(320, 370);  // HELL
  await sleep(2000);

  // ---- a hidden tab pauses the stage on CANCEL -----------------------------------------
  // Early in the stage, in play (not in a hit's stop).
  // The highlight of the pause menu's rows (RESTART, BACK TO TITLE, CANCEL):
  // its green glow, the strongest of a few frames, in a part of each row no
  // text covers.
  async function pauseGlow() {
    const rows = [0, 0, 0];
    for (let i = 0; i < 6; ++i) {
      const frame = await shot('web_paused');
      for (let row = 0; row < 3; ++row) {
        let glow = 0;
        for (let y = 232 + 40 * row; y < 248 + 40 * row; ++y)
          for (let x = 420; x < 620; ++x) {
            const at = (y * 640 + x) * 3;
            glow += frame.rgb[at + 1] - (frame.rgb[at] + frame.rgb[at + 2]) / 2;
          }
        rows[row] = Math.max(rows[row], glow / (16 * 200));
      }
      await sleep(120);
    }
    return rows;
  }
  // The pointer off the menu's rows, whose hover would choose one.
  await page.mouse.move(...(await canvasAt(320, 120)));
  await sleep(200);
  const other = await browser.newPage();
  await other.bringToFront();
  await sleep(1000);
  const hiddenState = await page.evaluate(() => document.visibilityState);
  const framesHidden = await frames();
  await sleep(1000);
  const stalled = (await frames()) - framesHidden;
  await page.bringToFront();
  await other.close();
  await sleep(600);
  const glow = await pauseGlow();
  console.log(`hidden: ${hiddenState}, ${stalled} frames while hidden; pause glow by row ${glow.map((g) => g.toFixed(1)).join(' ')}`);
  check(hiddenState === 'hidden' && glow[2] > 20 && glow[2] > 4 * Math.max(glow[0], glow[1], 1),
    'a hidden tab opens the pause menu on CANCEL');
  // A click chooses CANCEL: play goes on.
  await clickAt(320, 120);
  await sleep(300);
  const after = await pauseGlow();
  check(Math.max(...after) < 10, `CANCEL goes back to play (glow ${after.map((g) => g.toFixed(1)).join(' ')})`);
  // The window losing the focus while the page stays shown (the event as
  // the browser sends it; the page has it back at once) pauses as well.
  await page.evaluate(() => window.dispatchEvent(new FocusEvent('blur')));
  await sleep(600);
  const blurGlow = await pauseGlow();
  check(blurGlow[2] > 20 && blurGlow[2] > 4 * Math.max(blurGlow[0], blurGlow[1], 1),
    `a blurred window opens the pause menu on CANCEL (glow ${blurGlow.map((g) => g.toFixed(1)).join(' ')})`);
  await clickAt(320, 120);
  await sleep(300);


  // ---- a busy stage: frame times --------------------------------------------------------
  const startFrame = await frames();
  const start = Date.now();
  let step = 0;
  let shotTaken = false;
  while (Date.now() - start < stageMs) {
    // Sweep the aim around the screen and fire.
    const t = step++ / 10;
    await page.mouse.move(...(await canvasAt(320 + 220 * Math.cos(t), 240 + 160 * Math.sin(1.3 * t))));
    await page.mouse.down();
    await sleep(120);
    await page.mouse.up();
    await sleep(60);
    if (!shotTaken && Date.now() - start > 0.8 * stageMs) {
      await shot('web_stage');
      shotTaken = true;
      await pressKey('F12', 120);
    }
  }
  const endFrame = await frames();
  const intervals = await page.evaluate((a, b) => {
    const out = [];
    for (let i = Math.max(a + 1, b - 8191); i < b; ++i)
      out.push(Module.frameTimes[i % 8192] - Module.frameTimes[(i - 1) % 8192]);
    return out;
  }, startFrame, endFrame);
  intervals.sort((x, y) => x - y);
  const median = intervals[Math.floor(intervals.length / 2)];
  const p99 = intervals[Math.floor(intervals.length * 0.99)];
  console.log(`${stageMs / 1000} s of HELL: ${intervals.length} frames, interval median ${median.toFixed(2)} ms, p99 ${p99.toFixed(2)} ms`);
  check(median >= 16 && median <= 17, `frame interval median ${median.toFixed(2)} ms is 16-17 ms`);
  check(consoleErrors.length === errorsBefore, 'no console error during the stage');

  // F12 downloads the screen as the desktop game's tarnshot.bmp.
  const download = path.join(downloadDir, 'tarnshot.bmp');
  for (let i = 0; i < 50 && !fs.existsSync(download); ++i) await sleep(100);
  if (fs.existsSync(download)) {
    const bmp = readBmp(fs.readFileSync(download));
    let lit = 0;
    for (let i = 0; i < bmp.rgb.length; i += 3) if (bmp.rgb[i] + bmp.rgb[i + 1] + bmp.rgb[i + 2] > 60) ++lit;
    check(bmp.width === 640 && bmp.height === 480 && lit > 0.3 * 640 * 480,
      `F12 downloads tarnshot.bmp of the screen (${bmp.width}x${bmp.height}, ${Math.round(100 * lit / (640 * 480))} % lit)`);
    fs.copyFileSync(download, path.join(shotsDir, 'web_tarnshot.bmp'));
  } else {
    check(false, 'F12 downloads tarnshot.bmp');
  }

  // ---- Escape ends the game and offers another ----------------------------------------
  await pressKey('Escape', 300);
  const ended = await waitFor(() => document.body.dataset.state === 'ended', 'Escape ends the game', 10000);
  if (ended) {
    await page.screenshot({ path: path.join(shotsDir, 'web_ended.png') });
    const words = await page.$eval('#ended', (e) => e.innerText.replace(/\s+/g, ' ').trim());
    check(words === 'Thanks for playing Play again', `the end page has a player's words: "${words}"`);
    await page.click('#again');
    await waitFor(() => window.Module && Module.frameCount > 30, 'play again starts the game', 60000);
  }
  check(consoleErrors.length === 0, `no console error at all${consoleErrors.length ? ': ' + consoleErrors.slice(0, 5).join(' | ') : ''}`);
} catch (e) {
  check(false, `the test ran through: ${e.message}`);
} finally {
  await browser.close();
  server.kill();
  fs.rmSync(userDataDir, { recursive: true, force: true });
}
console.log(failures.length ? `FAIL (${failures.length})` : 'PASS');
process.exit(failures.length ? 1 : 0);
