// SPDX-License-Identifier: MIT
// The browser build in a real headless Chromium (software WebGL), driven
// over the DevTools protocol:
//   node web_test.mjs BUILD_WEB DESKTOP_TITLE_BMP SHOTS_DIR
// serves BUILD_WEB on a free localhost port, then checks the title against
// the desktop game's title screenshot, the menu on a click, an instant-clear
// stage writing its records to the browser's save (IndexedDB), the records
// after a reload, 30 s (WEB_STAGE_SECONDS) of a busy stage without a console
// error and with a frame interval median of 16-17 ms, and Escape's end page.
// Screenshots of each step go to SHOTS_DIR.
import fs from 'node:fs';
import http from 'node:http';
import os from 'node:os';
import path from 'node:path';
import puppeteer from 'puppeteer-core';
import { differingPixels, readBmp, readPng } from './images.mjs';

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

// ---- the page's files on localhost ------------------------------------------
const types = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm',
  '.data': 'application/octet-stream' };
const server = http.createServer((req, res) => {
  const name = decodeURIComponent(new URL(req.url, 'http://x').pathname);
  const file = path.join(buildDir, name === '/' ? 'index.html' : path.normalize(name));
  if (!file.startsWith(path.resolve(buildDir)) || !fs.existsSync(file) || !fs.statSync(file).isFile()) {
    res.writeHead(404).end();
    return;
  }
  res.writeHead(200, { 'Content-Type': types[path.extname(file)] || 'application/octet-stream' });
  fs.createReadStream(file).pipe(res);
});
await new Promise((r) => server.listen(0, '127.0.0.1', r));
const url = `http://127.0.0.1:${server.address().port}/`;

// ---- the browser ---------------------------------------------------------------
const chromium = process.env.CHROMIUM || 'chromium';
const executablePath = path.isAbsolute(chromium) ? chromium
  : process.env.PATH.split(':').map((d) => path.join(d, chromium)).find((p) => fs.existsSync(p));
const userDataDir = fs.mkdtempSync(path.join(os.tmpdir(), 'runelle2-web-'));
const args = ['--no-first-run', '--disable-background-networking', '--disable-component-update',
  '--disable-sync', '--disable-quic', '--use-angle=swiftshader', '--enable-unsafe-swiftshader',
  `--user-data-dir=${userDataDir}`, '--window-size=800,600'];
if (process.getuid?.() === 0) args.push('--no-sandbox');
const browser = await puppeteer.launch({ executablePath, headless: true, args, defaultViewport: null });
const page = await browser.newPage();
const downloadDir = path.join(userDataDir, 'downloads');
fs.mkdirSync(downloadDir);
const cdp = await page.createCDPSession();
await cdp.send('Browser.setDownloadBehavior', { behavior: 'allow', downloadPath: downloadDir });
await page.setViewport({ width: 800, height: 600 });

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
let canvasBox;
async function canvasAt(x, y) {
  canvasBox = canvasBox || (await (await page.$('#canvas')).boundingBox());
  return [canvasBox.x + x, canvasBox.y + y];
}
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
// The save file as IndexedDB holds it (IDBFS keeps each file under its path).
const storedSave = () => page.evaluate(() => new Promise((resolve) => {
  const open = indexedDB.open('/persist');
  open.onerror = () => resolve('');
  open.onsuccess = () => {
    const db = open.result;
    if (!db.objectStoreNames.contains('FILE_DATA')) return resolve('');
    const get = db.transaction('FILE_DATA').objectStore('FILE_DATA').get('/persist/save.dat');
    get.onsuccess = () => resolve(get.result ? new TextDecoder().decode(get.result.contents) : '');
    get.onerror = () => resolve('');
  };
}));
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
  // ---- title --------------------------------------------------------------------
  await page.goto(url);
  if (!(await waitFor(() => window.Module && Module.frameCount > 120, 'the title runs', 60000)))
    throw new Error('no frames');
  const firstFrame = await page.evaluate(() => Module.frameTimes[0]);
  console.log(`time to the first frame: ${Math.round(firstFrame)} ms`);
  await sleep(1500);
  const title = await shot('web_title');
  const desktop = readBmp(fs.readFileSync(desktopTitle));
  const titleDiff = differingPixels(title, desktop, 48);
  const share = titleDiff / (640 * 480);
  console.log(`title: ${titleDiff} of ${640 * 480} pixels differ from the desktop title by more than 48`);
  check(share < 0.02, `the title looks like the desktop game's (${(share * 100).toFixed(2)} % differ)`);

  // The pointer is hidden over the canvas; F10 shows it and hides it again.
  const cursor = () => page.$eval('#canvas', (c) => getComputedStyle(c).cursor);
  const hidden = await cursor();
  await page.keyboard.down('F10');
  await sleep(120);
  await page.keyboard.up('F10');
  await sleep(150);
  const shown = await cursor();
  await page.keyboard.down('F10');
  await sleep(120);
  await page.keyboard.up('F10');
  await sleep(150);
  check(hidden === 'none' && shown !== 'none' && (await cursor()) === 'none',
    `the pointer is hidden over the canvas, F10 toggles it (${hidden}, ${shown})`);

  // ---- menu -------------------------------------------------------------------------
  const easyRow = { x: 120, y: 240, w: 430, h: 22 };
  await clickAt(320, 100);
  await sleep(500);
  const menu = await shot('web_menu');
  check(differingPixels(menu, title, 48, easyRow) > 500, 'a click opens the menu');

  // ---- an instant-clear stage writes the records ------------------------------------
  // With music playing, which the clear fades out over 5 s.
  await page.evaluate(() => FS.writeFile('/game/resource/level/easy/run.lua',
    'LIMIT(60)\nBGM("stage1.ogg")\nEND()\ncoroutine.yield()\n'));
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
    const playing = levels.filter((v) => v >= 0);
    const fading = playing.filter((v) => v > 0.02 && v < 0.98);
    const falling = fading.every((v, i) => i === 0 || v <= fading[i - 1]);
    check(playing[0] === 1 && fading.length >= 2 && falling,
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
  }

  // ---- a reload shows them -----------------------------------------------------------
  await page.reload();
  await waitFor(() => window.Module && Module.frameCount > 60, 'the title after a reload', 60000);
  check(saveValue(await saveText(), 'EASY_SCORE') === '67000', 'the reloaded game read the saved records');
  await sleep(500);
  await clickAt(320, 100);
  await sleep(500);
  const menuAfter = await shot('web_menu_reloaded');
  check(differingPixels(menuAfter, menu, 48, easyRow) > 100, 'the menu shows the new EASY record');
  check(differingPixels(menuAfter, menu, 48, { ...easyRow, y: 360 }) < 50, 'the HELL row is unchanged');

  // ---- a busy stage -------------------------------------------------------------------
  const errorsBefore = consoleErrors.length;
  await page.mouse.move(...(await canvasAt(320, 370)));
  await sleep(200);
  await clickAt(320, 370);  // HELL
  await sleep(2000);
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
      await page.keyboard.down('F12');
      await sleep(120);
      await page.keyboard.up('F12');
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
  await page.keyboard.down('Escape');
  await sleep(300);
  await page.keyboard.up('Escape');
  const ended = await waitFor(() => document.body.dataset.state === 'ended', 'Escape ends the game', 10000);
  if (ended) {
    await page.screenshot({ path: path.join(shotsDir, 'web_ended.png') });
    const reason = await page.$eval('#reason', (e) => e.textContent);
    check(reason.includes('quit'), `the end page tells why: "${reason}"`);
    await page.click('#again');
    await waitFor(() => window.Module && Module.frameCount > 30, 'play again starts the game', 60000);
  }
  check(consoleErrors.length === 0, `no console error at all${consoleErrors.length ? ': ' + consoleErrors.slice(0, 5).join(' | ') : ''}`);
} catch (e) {
  check(false, `the test ran through: ${e.message}`);
} finally {
  await browser.close();
  server.close();
  fs.rmSync(userDataDir, { recursive: true, force: true });
}
console.log(failures.length ? `FAIL (${failures.length})` : 'PASS');
process.exit(failures.length ? 1 : 0);
