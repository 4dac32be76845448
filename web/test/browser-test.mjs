// The browser build as a phone plays it: a local umbrak-server serves build/web beside the API
// (through ApiProxy, which can make the API misbehave), headless Chromium (Debian's, driven by
// puppeteer-core) opens the page as a 2x phone screen, a new device logs in and reaches the home
// screen, every navigation button is tapped by touch and left again, the page is reloaded and
// finds the same account, a reload in the middle of a save loses nothing the backend
// acknowledged, and the page rides out a bad server: error replies, broken connections, the
// server stopped and started again, slow answers. Measures load time, frame time and sizes;
// saves screenshots into build/web-test/.
//
//   node web/test/browser-test.mjs --server build/dev/apps/umbrak-server/umbrak-server
// Prints "N passed, N failed" last; exits non-zero on any failure.
import { spawn, execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { createRequire } from 'node:module';
import { ApiProxy } from './ApiProxy.mjs';

const root = path.resolve(path.dirname(new URL(import.meta.url).pathname), '../..');
const require = createRequire(path.join(root, 'build/web-deps/node/package.json'));
const puppeteer = require('puppeteer-core');

const args = Object.fromEntries(process.argv.slice(2).reduce((acc, a, i, all) =>
  (a.startsWith('--') ? [...acc, [a.slice(2), all[i + 1]]] : acc), []));
const serverBin = path.resolve(args.server || path.join(root, 'build/dev/apps/umbrak-server/umbrak-server'));
const webDir = path.resolve(args.web || path.join(root, 'build/web'));
const outDir = path.resolve(args.out || path.join(root, 'build/web-test'));
fs.mkdirSync(outDir, { recursive: true });

let passed = 0;
let failed = 0;
function check(ok, what) {
  if (ok) { passed++; console.log('ok   ' + what); } else { failed++; console.log('FAIL ' + what); }
  return ok;
}

const work = fs.mkdtempSync(path.join(os.tmpdir(), 'umbrak-web-test-'));
const db = 'sqlite:' + path.join(work, 'backend.db');
execFileSync(serverBin, ['migrate', '--db', db], { stdio: ['ignore', 'ignore', 'inherit'] });
execFileSync(serverBin, ['import', '--db', db, '--content', path.join(root, 'content'), '--schedule-start', 'now'],
  { stdio: ['ignore', 'ignore', 'inherit'] });

function startServer() {
  return new Promise((resolve, reject) => {
    const child = spawn(serverBin, ['serve', '--db', db, '--listen', '127.0.0.1:0', '--web', webDir, '--no-access-log'],
      { stdio: ['ignore', 'pipe', 'pipe'] });
    let out = '';
    let up = false;
    child.stdout.on('data', (d) => {
      out += d;
      const m = /listening on ([\d.]+):(\d+)/.exec(out);
      if (m && !up) { up = true; resolve({ child, origin: `http://${m[1]}:${m[2]}` }); }
    });
    child.stderr.on('data', (d) => { if (process.env.UMBRAK_WEB_TEST_VERBOSE) process.stderr.write(d); });
    child.on('exit', (code) => { if (!up) reject(new Error('umbrak-server exited with ' + code)); });
    setTimeout(() => { if (!up) reject(new Error('umbrak-server did not start')); }, 20000);
  });
}
function stopServer(child) {
  return new Promise((resolve) => {
    if (child.exitCode !== null || child.signalCode !== null) return resolve();
    child.once('exit', () => resolve());
    child.kill('SIGTERM');
  });
}

let server = await startServer();
// The page talks to the proxy, the proxy to the server: the page's origin stays while the
// server behind it stops and starts.
const proxy = new ApiProxy();
proxy.target = server.origin;
const origin = await proxy.listen();
const chromeArgs = ['--headless=new', '--enable-unsafe-swiftshader', '--use-angle=swiftshader',
  '--disable-background-networking', '--disable-component-update', '--disable-sync', '--no-first-run',
  '--disable-quic', '--disable-extensions', '--mute-audio', '--autoplay-policy=no-user-gesture-required',
  '--user-data-dir=' + path.join(work, 'chromium')];
if (process.getuid && process.getuid() === 0) chromeArgs.push('--no-sandbox');
const browser = await puppeteer.launch({ executablePath: args.chromium || '/usr/bin/chromium', args: chromeArgs,
  headless: 'new', protocolTimeout: 120000 });
const results = {};
const pause = (ms) => new Promise((r) => setTimeout(r, ms));
// Polls `test` (sync or async) every 100 ms until it returns something truthy; null after `ms`.
async function until(test, ms) {
  const end = Date.now() + ms;
  for (;;) {
    const value = await test();
    if (value) return value;
    if (Date.now() > end) return null;
    await pause(100);
  }
}
const median = (v) => { const s = [...v].sort((a, b) => a - b); return s.length ? s[Math.floor(s.length / 2)] : NaN; };
const p95 = (v) => { const s = [...v].sort((a, b) => a - b); return s.length ? s[Math.min(s.length - 1, Math.floor(s.length * 0.95))] : NaN; };
// The English texts of the game's localization: what the desktop's message boxes show.
const english = Object.fromEntries(JSON.parse(fs.readFileSync(path.join(root, 'content/title/localization.json'), 'utf8'))
  .items.map((i) => [i.key, i.eng]));
const noConnection = { title: english.warning_noInternetTitle, message: english.warning_noInternetDescription,
  buttons: [english.warning_noInternetButton] };
// The saves the server took, and those whose answer reached the page.
const saves = () => proxy.of('UpdateUserData').filter((e) => e.status === 200);
const acknowledgedSaves = () => saves().filter((e) => e.acknowledged);
const dataVersion = (e) => (e && e.reply && e.reply.data ? e.reply.data.DataVersion : -1);
// How often demon `id` was summoned in a saved game (gameDataA, as written or as read back).
function summons(gameData, id) {
  try {
    const demon = JSON.parse(gameData).demons.find((d) => d.metaDemonId === id);
    return demon ? demon.summonCount : 0;
  } catch { return -1; }
}
// The logins the page made: [{ playFabId, newlyCreated }].
const logins = () => proxy.of('LoginWithAndroidDeviceID').filter((e) => e.status === 200 && e.reply && e.reply.data)
  .map((e) => ({ playFabId: e.reply.data.PlayFabId, newlyCreated: e.reply.data.NewlyCreated }));
// Timed player actions for a page's script, every `every` seconds of live play from `from` to `to`.
const savesEvery = (every, from, to) => Array.from({ length: Math.floor((to - from) / every) + 1 },
  (_, i) => ({ at: from + i * every, save: {} }));
// A page address with its script: in the address itself, or served by the proxy when long.
let scripts = 0;
function scriptUrl(steps) {
  const text = JSON.stringify(steps);
  if (text.length < 1000) return `${origin}/?script=${encodeURIComponent(text)}`;
  const file = `/test-script-${++scripts}.json`;
  proxy.files.set(file, text);
  return `${origin}/?script=${file}`;
}

try {
  const page = await browser.newPage();
  const logs = [];
  page.on('console', (m) => { logs.push(m.text()); if (process.env.UMBRAK_WEB_TEST_VERBOSE) console.log('page: ' + m.text()); });
  page.on('pageerror', (e) => logs.push('pageerror: ' + e.message));
  // A phone: 405x720 CSS pixels at 2x (810x1440 pixels), touch.
  await page.setViewport({ width: 405, height: 720, deviceScaleFactor: 2, isMobile: true, hasTouch: true });
  const state = () => page.evaluate(() => window.umbrak.state);
  const dialog = () => page.evaluate(() => window.umbrak.dialog());
  const sameDialog = (d, want) => !!d && d.title === want.title && d.message === want.message &&
    JSON.stringify(d.buttons) === JSON.stringify(want.buttons);
  // Milliseconds since the page's navigation started, on the page's own clock.
  const pageNow = () => page.evaluate(() => performance.now());

  // The page writes the dumps where the test reads them; the script waits for the terms (the
  // first screen a new player can touch), photographs them, then waits for the home screen.
  const t0 = Date.now();
  await page.goto(scriptUrl([{ waitFor: { name: 'ButtonAccept', seconds: 60 } }, { dump: '/tmp/ui/terms.json' },
    { screenshot: '/tmp/ui/terms.png' }, { waitFor: { name: 'ButtonStore', seconds: 60 } }, { dump: '/tmp/ui/home.json' }]),
  { waitUntil: 'load' });
  const isolated = await page.evaluate(() => window.crossOriginIsolated);
  check(isolated, 'the page is cross-origin isolated (served by umbrak-server --web)');
  await page.waitForFunction(() => window.umbrak && window.umbrak.state.frames > 0, { timeout: 60000 });
  results.firstFrameMs = await page.evaluate(() => window.umbrak.state.firstFrameMs);
  await page.waitForFunction(() => window.umbrak.exists('/tmp/ui/terms.json'), { timeout: 90000, polling: 50 });
  results.firstInteractiveMs = Math.round(await pageNow());
  await page.waitForFunction(() => window.umbrak.exists('/tmp/ui/home.json'), { timeout: 90000, polling: 100 });
  results.homeMs = Date.now() - t0;
  check(true, `the home screen shows (first frame ${results.firstFrameMs.toFixed(0)} ms, the terms to touch ` +
    `${results.firstInteractiveMs} ms, home ${results.homeMs} ms after load)`);
  const dump = JSON.parse(await page.evaluate(() => window.umbrak.readText('/tmp/ui/home.json')));
  await page.screenshot({ path: path.join(outDir, 'home.png') });

  // The script's screenshot reads WebGL's drawing buffer right after the frame was drawn: it must
  // hold that frame (a cleared buffer reads back as one flat colour).
  const shot = await page.evaluate(async () => {
    if (!window.umbrak.exists('/tmp/ui/terms.png')) return null;
    const bytes = Module.FS.readFile('/tmp/ui/terms.png');
    const image = await createImageBitmap(new Blob([bytes], { type: 'image/png' }));
    const canvas = new OffscreenCanvas(image.width, image.height);
    const ctx = canvas.getContext('2d');
    ctx.drawImage(image, 0, 0);
    const data = ctx.getImageData(0, 0, image.width, image.height).data;
    const colours = new Set();
    let lit = 0;
    for (let i = 0; i < data.length; i += 4 * 97) {
      colours.add((data[i] >> 3) << 10 | (data[i + 1] >> 3) << 5 | (data[i + 2] >> 3));
      if (data[i] + data[i + 1] + data[i + 2] > 120) lit++;
    }
    return { width: image.width, height: image.height, colours: colours.size, lit };
  });
  check(shot && shot.colours > 50 && shot.lit > 20,
    'a screenshot step in the page saves the frame it drew: ' + JSON.stringify(shot));

  const settings = await page.evaluate(() => window.umbrak.readText('/data/settings.txt'));
  const deviceLine = settings.split('\n').find((l) => /device/i.test(l)) || '';
  check(deviceLine.length > 0, 'a device id is kept in the browser storage: ' + deviceLine.trim().slice(0, 60));

  // Widget rects are in the screen's points; the canvas fills the viewport.
  const logical = await page.evaluate(() => {
    const c = document.getElementById('canvas');
    return { css: c.getBoundingClientRect().width, px: c.width };
  });
  const pointsWide = dump.reduce((w, d) => Math.max(w, d.rect[0] + d.rect[2]), 0);
  const scale = logical.css / Math.max(540, Math.round(pointsWide));
  const find = (d, name) => d.find((w) => w.name === name && w.interactable);
  async function tap(widget) {
    const [x, y, w, h] = widget.rect;
    await page.touchscreen.tap((x + w / 2) * scale, (y + h / 2) * scale);
  }
  // The widgets of what shows now (the page's own dump of the last layout).
  async function dumpNow() {
    return JSON.parse(await page.evaluate(() => {
      Module.ccall('umbrak_web_dump', 'number', ['string'], ['/tmp/ui/now.json']);
      return window.umbrak.readText('/tmp/ui/now.json');
    }));
  }
  // The page's dialog answered by a finger on its first button.
  async function tapDialogButton() {
    const box = await page.evaluate(() => {
      const b = document.querySelector('#dialog:not([hidden]) button');
      if (!b) return null;
      const r = b.getBoundingClientRect();
      return { x: r.x + r.width / 2, y: r.y + r.height / 2 };
    });
    if (box) await page.touchscreen.tap(box.x, box.y);
    return !!box;
  }
  // First run: the terms of use are accepted by touch.
  let now = await dumpNow();
  const accept = find(now, 'ButtonAccept');
  if (accept) { await tap(accept); await pause(800); }
  check(!find(await dumpNow(), 'ButtonAccept'), 'the terms of use are accepted by a tap');

  // Frame time of the home screen standing still: the page's own time per animation frame (the
  // game's step and drawing, what holds the browser's thread), and once more with the page
  // waiting for the GPU to finish each frame (a one-pixel read), which adds the time
  // SwiftShader's software WebGL takes to draw it.
  await pause(1000);
  const idle0 = await state();
  await pause(3000);
  const idle1 = await state();
  const idleFrames = idle1.frames - idle0.frames;
  const idleMs = idle1.frameMs.slice(-Math.min(idleFrames, idle1.frameMs.length));
  results.frameMedianMs = median(idleMs);
  results.frameP95Ms = p95(idleMs);
  results.framesPerSecond = idleFrames / 3;
  const drawn = await page.evaluate(async () => {
    const gl = Module.ctx;
    if (!gl) return [];
    const ms = [];
    const pixel = new Uint8Array(4);
    const plain = Module.umbrakFrame;
    Module.umbrakFrame = (n, frameMs) => {
      const start = performance.now();
      gl.readPixels(0, 0, 1, 1, gl.RGBA, gl.UNSIGNED_BYTE, pixel);
      ms.push(frameMs + performance.now() - start);
      plain(n, frameMs);
    };
    await new Promise((r) => setTimeout(r, 2000));
    Module.umbrakFrame = plain;
    return ms;
  });
  results.drawnFrameMedianMs = median(drawn);
  results.drawnFrameP95Ms = p95(drawn);
  check(idleFrames > 0, `frames on the home screen: median ${results.frameMedianMs.toFixed(2)} ms, p95 ` +
    `${results.frameP95Ms.toFixed(2)} ms, ${results.framesPerSecond.toFixed(0)} per second; with the GPU's drawing ` +
    `median ${results.drawnFrameMedianMs.toFixed(2)} ms, p95 ${results.drawnFrameP95Ms.toFixed(2)} ms`);

  // Navigation: each button of the home screen's menu by touch, then back by touch.
  const nav = ['ButtonStore', 'ButtonDemons', 'ButtonPlayer', 'ButtonChallenges', 'ButtonTrophyRoad',
    'ButtonLeaderboards', 'ButtonSettings'];
  const frames0 = (await state()).frames;
  for (const name of nav) {
    const button = find(await dumpNow(), name);
    if (!check(!!button, `${name} is on the home screen`)) continue;
    await tap(button);
    await pause(900);
    await page.screenshot({ path: path.join(outDir, `${name}.png`) });
    now = await dumpNow();
    const back = now.find((w) => w.interactable && w.rect[2] > 0 && (/Back|Close/.test(w.name) || /^Back$/i.test(w.text)));
    if (!check(!!back, `${name} opens a screen with a way back (${back ? back.name : 'none'})`)) continue;
    await tap(back);
    await pause(900);
    check(!!find(await dumpNow(), 'ButtonStore'), `back on the home screen after ${name}`);
  }
  const frames1 = (await state()).frames;
  check(frames1 > frames0, `frames kept coming while tapping (${frames1 - frames0})`);
  const errorsNow = () => logs.filter((l) => /pageerror|Aborted|RuntimeError/.test(l));
  let errors = errorsNow();
  check(errors.length === 0, 'no script errors in the page' + (errors.length ? ': ' + errors.slice(0, 3).join(' | ') : ''));

  // A reload finds the same account: the device id survives in IndexedDB, and the server answers
  // its login with the account it made for the first one.
  await page.evaluate(() => window.umbrak.sync());
  await page.waitForFunction(() => window.umbrak.state.syncs > 0 && !window.umbrak.state.syncing, { timeout: 20000 });
  const first = logins();
  check(first.length >= 1 && first[0].newlyCreated === true && !!first[0].playFabId,
    `the first visit made a new account (${first.length ? first[0].playFabId : 'no login'})`);
  const account = first.length ? first[0].playFabId : null;
  // After the reload the player summons two demons (timed actions of the page's script); each
  // summon is saved.
  await page.goto(scriptUrl([{ waitFor: { name: 'ButtonStore', seconds: 60 } }, { dump: '/tmp/ui/home.json' },
    { at: 1, summon: { goh: 1, slot: 0, demon: 1 } }, { at: 4, summon: { goh: 1, slot: 1, demon: 2 } }]),
  { waitUntil: 'load' });
  await page.waitForFunction(() => window.umbrak && window.umbrak.exists('/tmp/ui/home.json'), { timeout: 90000, polling: 50 });
  results.reloadInteractiveMs = Math.round(await pageNow());
  const settingsAfter = await page.evaluate(() => window.umbrak.readText('/data/settings.txt'));
  check(settingsAfter.includes(deviceLine.trim()), 'after a reload the same device id is read back');
  const second = logins().slice(first.length);
  check(second.length >= 1 && second.every((l) => l.playFabId === account && l.newlyCreated === false),
    `after a reload the same account logs in (${account} -> ${second.map((l) => l.playFabId).join(', ') || 'no login'}; ` +
    `home ${results.reloadInteractiveMs} ms after the reload)`);
  await page.screenshot({ path: path.join(outDir, 'after-reload.png') });

  // A reload in the middle of a save: the second summon's save reaches the server, which stores
  // it, but its answer is held back; the page reloads before the answer comes.
  const heldSave = (e) => e.operation === 'UpdateUserData' && e.request && e.request.Data &&
    summons(e.request.Data.gameDataA, 2) >= 1;
  proxy.fault = { kind: 'delay', ms: 8000, match: (operation, request) => heldSave({ operation, request }) };
  const held = await until(() => proxy.exchanges.find((e) => heldSave(e) && e.status === 200), 30000);
  const acknowledgedBefore = acknowledgedSaves();
  const firstSummonSaved = acknowledgedBefore.some((e) => summons(e.request.Data.gameDataA, 1) >= 1);
  check(!!held && firstSummonSaved, 'the first summon is saved and acknowledged, the second one is saved and its ' +
    `answer held (server version ${dataVersion(held)})`);
  const beforeReload = proxy.exchanges.length;
  await page.goto(scriptUrl([{ waitFor: { name: 'ButtonStore', seconds: 60 } }, { dump: '/tmp/ui/home.json' },
    ...savesEvery(3, 3, 600)]), { waitUntil: 'load' });
  proxy.fault = null;
  await page.waitForFunction(() => window.umbrak && window.umbrak.exists('/tmp/ui/home.json'), { timeout: 90000, polling: 100 });
  const readBack = proxy.exchanges.slice(beforeReload).find((e) => e.operation === 'GetUserData' && e.status === 200);
  const data = readBack && readBack.reply.data;
  const gameData = data && data.Data && data.Data.gameDataA ? (data.Data.gameDataA.Value ?? data.Data.gameDataA) : '';
  const newestAcknowledged = Math.max(-1, ...acknowledgedBefore.map(dataVersion));
  check(!!held && !held.acknowledged, 'the held save\'s answer never reached the page');
  check(!!data && data.DataVersion >= newestAcknowledged && summons(gameData, 1) >= 1,
    `after the reload the page reads back every save the backend acknowledged (version ${data ? data.DataVersion : '-'}` +
    ` >= ${newestAcknowledged}, the first summon kept)`);
  check(!!data && held && data.DataVersion === dataVersion(held) && summons(gameData, 2) >= 1,
    'and the save the server took without answering (the second summon)');

  // A bad server. The page's script saves every 3 s of play, so the game keeps asking.
  // Each case: what the API does, whether the game says it cannot connect (as the desktop game
  // does: only when no reply arrives at all; an error reply is a reply), and how it ends.
  const faults = [
    { what: 'HTTP 500 with a PlayFab error body', fault: { kind: 'playfab' }, status: 500, offline: false },
    { what: 'a proxy\'s HTTP 502 page (not JSON)', fault: { kind: 'http502' }, status: 502, offline: false },
    { what: 'connections dropped', fault: { kind: 'drop' }, status: 0, offline: true },
  ];
  for (const c of faults) {
    const from = proxy.exchanges.length;
    proxy.fault = c.fault;
    const hit = await until(() => proxy.exchanges.slice(from).find((e) => e.operation === 'UpdateUserData' &&
      e.status === c.status), 15000);
    await pause(1500);
    const shown = await dialog();
    if (c.offline) {
      check(!!hit && sameDialog(shown, noConnection), `${c.what}: the page says "${noConnection.title}: ` +
        `${noConnection.message}" with "${noConnection.buttons[0]}", as the desktop does (shown: ${JSON.stringify(shown)})`);
    } else {
      check(!!hit && shown === null, `${c.what}: the saves fail, the game goes on without a connection dialog ` +
        `(as the desktop)${shown ? ': ' + JSON.stringify(shown) : ''}`);
    }
    proxy.fault = null;
    const after = proxy.exchanges.length;
    const saved = await until(() => acknowledgedSaves().find((e) => proxy.exchanges.indexOf(e) >= after), 15000);
    if (c.offline) {
      await tapDialogButton();
      await pause(1500);
    }
    const left = await dialog();
    check(!!saved && left === null, `${c.what}: once the server answers again a save is acknowledged` +
      (c.offline ? ' and Retry closes the dialog' : '') + (left ? ` (still shown: ${JSON.stringify(left)})` : ''));
  }

  // The server stops in the middle of the session, then starts again on the same database.
  {
    const framesBefore = (await state()).frames;
    await stopServer(server.child);
    const failed = await until(() => dialog().then((d) => sameDialog(d, noConnection)), 20000);
    check(!!failed, `the server stopped: the page says "${noConnection.title}"`);
    await page.screenshot({ path: path.join(outDir, 'no-connection.png') });
    // Retry while it is still away: the game tries again and says so again.
    await tapDialogButton();
    await pause(4000);
    check(sameDialog(await dialog(), noConnection), 'Retry while the server is still away: the dialog comes back');
    server = await startServer();
    proxy.target = server.origin;
    const after = proxy.exchanges.length;
    const saved = await until(() => acknowledgedSaves().find((e) => proxy.exchanges.indexOf(e) >= after), 20000);
    await tapDialogButton();
    await pause(1500);
    const left = await dialog();
    const framesAfter = (await state()).frames;
    check(!!saved && left === null && framesAfter > framesBefore && !!find(await dumpNow(), 'ButtonStore'),
      'the server started again: a save is acknowledged, Retry closes the dialog, the home screen plays on');
  }

  // Slow answers (2.5 s each): the page keeps drawing while the request thread waits, the
  // saves arrive late but arrive, and nothing says the connection is gone.
  {
    proxy.fault = { kind: 'delay', ms: 2500 };
    const from = proxy.exchanges.length;
    const s0 = await state();
    const t = Date.now();
    const late = await until(() => acknowledgedSaves().find((e) => proxy.exchanges.indexOf(e) >= from), 20000);
    await pause(Math.max(0, 6000 - (Date.now() - t)));
    const s1 = await state();
    const rate = (s1.frames - s0.frames) / ((Date.now() - t) / 1000);
    const shown = await dialog();
    proxy.fault = null;
    // A page thread that waited for the replies would draw in the gaps between them only.
    check(!!late && shown === null && rate > results.framesPerSecond * 0.3,
      `slow answers: a save is acknowledged late, no dialog, ${rate.toFixed(0)} frames per second meanwhile`);
  }
  errors = errorsNow();
  check(errors.length === 0, 'no script errors in the page after the bad server' +
    (errors.length ? ': ' + errors.slice(0, 3).join(' | ') : ''));
  await page.screenshot({ path: path.join(outDir, 'after-bad-server.png') });
  fs.writeFileSync(path.join(outDir, 'page.log'), logs.join('\n') + '\n');
} catch (e) {
  check(false, 'browser test: ' + e.message);
} finally {
  await browser.close();
  await stopServer(server.child);
  await proxy.close();
}

const size = (f) => { try { return fs.statSync(path.join(webDir, f)).size; } catch { return 0; } };
const files = ['umbrak.wasm', 'umbrak.js', 'umbrak.worker.js', 'umbrak.data', 'index.html'];
const raw = files.reduce((s, f) => s + size(f), 0);
const br = files.reduce((s, f) => s + (size(f + '.br') || size(f)), 0);
const gz = files.reduce((s, f) => s + (size(f + '.gz') || size(f)), 0);
results.bytes = { raw, gzip: gz, brotli: br };
fs.writeFileSync(path.join(outDir, 'results.json'), JSON.stringify(results, null, 2) + '\n');
console.log('measured: ' + JSON.stringify(results));
console.log(`${passed} passed, ${failed} failed`);
fs.rmSync(work, { recursive: true, force: true });
process.exit(failed === 0 ? 0 : 1);
