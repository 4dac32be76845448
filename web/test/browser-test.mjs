// The browser build as a phone plays it: a local umbrak-server serves build/web beside the API,
// headless Chromium (Debian's, driven by puppeteer-core) opens the page as a 2x phone screen,
// a new device logs in and reaches the home screen, every navigation button is tapped by touch
// and left again, the page is reloaded and finds the same account. Measures load time, frame
// time and sizes; saves screenshots into build/web-test/.
//
//   node web/test/browser-test.mjs --server build/dev/apps/umbrak-server/umbrak-server
// Prints "N passed, N failed" last; exits non-zero on any failure.
import { spawn, execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { createRequire } from 'node:module';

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
    child.stdout.on('data', (d) => {
      out += d;
      const m = /listening on ([\d.]+):(\d+)/.exec(out);
      if (m) resolve({ child, origin: `http://${m[1]}:${m[2]}` });
    });
    child.stderr.on('data', (d) => { if (process.env.UMBRAK_WEB_TEST_VERBOSE) process.stderr.write(d); });
    child.on('exit', (code) => reject(new Error('umbrak-server exited with ' + code)));
    setTimeout(() => reject(new Error('umbrak-server did not start')), 20000);
  });
}

const { child: server, origin } = await startServer();
const chromeArgs = ['--headless=new', '--enable-unsafe-swiftshader', '--use-angle=swiftshader',
  '--disable-background-networking', '--disable-component-update', '--disable-sync', '--no-first-run',
  '--disable-quic', '--disable-extensions', '--mute-audio', '--autoplay-policy=no-user-gesture-required',
  '--user-data-dir=' + path.join(work, 'chromium')];
if (process.getuid && process.getuid() === 0) chromeArgs.push('--no-sandbox');
const browser = await puppeteer.launch({ executablePath: args.chromium || '/usr/bin/chromium', args: chromeArgs,
  headless: 'new', protocolTimeout: 120000 });
const results = {};
try {
  const page = await browser.newPage();
  const logs = [];
  page.on('console', (m) => { logs.push(m.text()); if (process.env.UMBRAK_WEB_TEST_VERBOSE) console.log('page: ' + m.text()); });
  page.on('pageerror', (e) => logs.push('pageerror: ' + e.message));
  // A phone: 405x720 CSS pixels at 2x (810x1440 pixels), touch.
  await page.setViewport({ width: 405, height: 720, deviceScaleFactor: 2, isMobile: true, hasTouch: true });

  // The page writes the dump where the test reads it; the script waits for the home screen.
  const script = JSON.stringify([{ waitFor: { name: 'ButtonStore', seconds: 60 } }, { dump: '/tmp/ui/home.json' }]);
  const t0 = Date.now();
  await page.goto(`${origin}/?script=${encodeURIComponent(script)}`, { waitUntil: 'load' });
  const isolated = await page.evaluate(() => window.crossOriginIsolated);
  check(isolated, 'the page is cross-origin isolated (served by umbrak-server --web)');
  await page.waitForFunction(() => window.umbrak && window.umbrak.state.frames > 0, { timeout: 60000 });
  results.firstFrameMs = await page.evaluate(() => window.umbrak.state.firstFrameMs);
  await page.waitForFunction(() => window.umbrak.exists('/tmp/ui/home.json'), { timeout: 90000, polling: 100 });
  results.homeMs = Date.now() - t0;
  check(true, `the home screen shows (first frame ${results.firstFrameMs.toFixed(0)} ms, home ${results.homeMs} ms after load)`);
  const dump = JSON.parse(await page.evaluate(() => window.umbrak.readText('/tmp/ui/home.json')));
  await page.screenshot({ path: path.join(outDir, 'home.png') });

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
  const pause = (ms) => new Promise((r) => setTimeout(r, ms));
  // First run: the terms of use are accepted by touch.
  let now = await dumpNow();
  const accept = find(now, 'ButtonAccept');
  if (accept) { await tap(accept); await pause(800); }
  check(!find(await dumpNow(), 'ButtonAccept'), 'the terms of use are accepted by a tap');

  // Navigation: each button of the home screen's menu by touch, then back by touch.
  const nav = ['ButtonStore', 'ButtonDemons', 'ButtonPlayer', 'ButtonChallenges', 'ButtonTrophyRoad',
    'ButtonLeaderboards', 'ButtonSettings'];
  const frames0 = await page.evaluate(() => window.umbrak.state.frames);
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
  const frames1 = await page.evaluate(() => window.umbrak.state.frames);
  check(frames1 > frames0, `frames kept coming while tapping (${frames1 - frames0})`);
  const frameMs = await page.evaluate(() => window.umbrak.state.frameMs.slice(-120));
  frameMs.sort((a, b) => a - b);
  results.frameMedianMs = frameMs[Math.floor(frameMs.length / 2)];
  results.frameP95Ms = frameMs[Math.floor(frameMs.length * 0.95)];
  const errors = logs.filter((l) => /pageerror|Aborted|RuntimeError/.test(l));
  check(errors.length === 0, 'no script errors in the page' + (errors.length ? ': ' + errors.slice(0, 3).join(' | ') : ''));

  // A reload finds the same account: the device id survives in IndexedDB.
  await page.evaluate(() => window.umbrak.sync());
  await page.waitForFunction(() => window.umbrak.state.syncs > 0 && !window.umbrak.state.syncing, { timeout: 20000 });
  const accountLog = () => page.evaluate(() => window.umbrak.readText('/data/umbrak.log'));
  const before = await accountLog().catch(() => '');
  const idBefore = (/PlayFabId[=: ]+([0-9A-F]{8,})/i.exec(before) || [])[1];
  await page.reload({ waitUntil: 'load' });
  await page.waitForFunction(() => window.umbrak && window.umbrak.exists('/tmp/ui/home.json'), { timeout: 90000, polling: 100 });
  const settingsAfter = await page.evaluate(() => window.umbrak.readText('/data/settings.txt'));
  check(settingsAfter.includes(deviceLine.trim()), 'after a reload the same device id is read back');
  const after = await accountLog().catch(() => '');
  const ids = [...after.matchAll(/PlayFabId[=: ]+([0-9A-F]{8,})/gi)].map((m) => m[1]);
  if (idBefore) check(ids.length > 0 && ids[ids.length - 1] === idBefore, `after a reload the same account logs in (${idBefore})`);
  await page.screenshot({ path: path.join(outDir, 'after-reload.png') });
  fs.writeFileSync(path.join(outDir, 'page.log'), logs.join('\n') + '\n');
} catch (e) {
  check(false, 'browser test: ' + e.message);
} finally {
  await browser.close();
  server.kill('SIGTERM');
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
