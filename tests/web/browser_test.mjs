#!/usr/bin/env node
// The browser build in headless Chromium as a phone (900x405 landscape at
// device scale 2, touch, a mobile user agent): home, a touch on play, a
// drag, an auto-played run, stored settings across a reload, tilt through
// devicemotion, and a second visit with the server stopped. Prints each
// check and exits 1 when one fails. Options: --build DIR (default build-web),
// --shots DIR (screenshots; default DIR/screens), --only NAME[,NAME].
import fs from 'node:fs';
import http from 'node:http';
import os from 'node:os';
import path from 'node:path';
import zlib from 'node:zlib';
import puppeteer from 'puppeteer-core';

const argv = process.argv.slice(2);
const opt = (name, def) => {
  const i = argv.indexOf(name);
  return i >= 0 && i + 1 < argv.length ? argv[i + 1] : def;
};
const BUILD = path.resolve(opt('--build', 'build-web'));
const SHOTS = path.resolve(opt('--shots', path.join(BUILD, 'screens')));
const ONLY = opt('--only', '');
const CHROMIUM = process.env.CHROMIUM || '/usr/bin/chromium';
// Generous but bounded: SwiftShader on a busy 2-core machine is slow.
const LINE_TIMEOUT = 90_000;
const PHONE = {
  viewport: { width: 900, height: 405, deviceScaleFactor: 2, isMobile: true, hasTouch: true, isLandscape: true },
  userAgent: 'Mozilla/5.0 (Linux; Android 14; Pixel 8) AppleWebKit/537.36 (KHTML, like Gecko) ' +
             'Chrome/126.0.0.0 Mobile Safari/537.36',
};
const PHONE_4_3 = {  // an older phone's 4:3 screen, for the screenshots
  viewport: { width: 640, height: 480, deviceScaleFactor: 2, isMobile: true, hasTouch: true, isLandscape: true },
  userAgent: PHONE.userAgent,
};

for (const f of ['index.html', 'veyrant.js', 'veyrant.wasm', 'veyrant.data', 'sw.js']) {
  if (!fs.existsSync(path.join(BUILD, f))) {
    console.error(`browser test: ${path.join(BUILD, f)} is missing (make web first)`);
    process.exit(1);
  }
}
fs.mkdirSync(SHOTS, { recursive: true });

// --- the page's server: build-web on an ephemeral loopback port -----------
const TYPES = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm',
                '.data': 'application/octet-stream', '.png': 'image/png', '.webmanifest': 'application/manifest+json' };
const sockets = new Set();
// Besides the page, a backend for the game's remote configuration: one
// object that answers, one that redirects.
const CONFIG_ID = 'a1b2c3d4e5';
const REDIRECTING_ID = 'f6a7b8c9d0';
const backendSeen = [];
const server = http.createServer((req, res) => {
  const url = new URL(req.url, 'http://x');
  if (url.pathname.startsWith('/1/classes/')) {
    backendSeen.push({ path: url.pathname, appId: req.headers['x-bmob-application-id'] });
    if (url.pathname.endsWith('/' + CONFIG_ID)) {
      res.writeHead(200, { 'Content-Type': 'application/json' }).end('{"ad_interval": 45000, "music_enabled": 1}');
    } else if (url.pathname.endsWith('/' + REDIRECTING_ID)) {
      res.writeHead(302, { Location: '/1/classes/ReGameInfo/' + CONFIG_ID }).end();
    } else {
      res.writeHead(404).end();
    }
    return;
  }
  const rel = decodeURIComponent(url.pathname === '/' ? '/index.html' : url.pathname);
  const file = path.join(BUILD, path.normalize(rel));
  if (!file.startsWith(BUILD) || !fs.existsSync(file) || !fs.statSync(file).isFile()) {
    res.writeHead(404).end();
    return;
  }
  res.writeHead(200, { 'Content-Type': TYPES[path.extname(file)] || 'application/octet-stream',
                       'Cache-Control': 'no-cache' });
  fs.createReadStream(file).pipe(res);
});
server.on('connection', (s) => { sockets.add(s); s.on('close', () => sockets.delete(s)); });
await new Promise((r) => server.listen(0, '127.0.0.1', r));
const ORIGIN = `http://127.0.0.1:${server.address().port}`;
function stopServer() {
  return new Promise((r) => {
    server.close(r);
    for (const s of sockets) s.destroy();
  });
}

const args = ['--headless=new', '--use-angle=swiftshader', '--enable-unsafe-swiftshader',
              '--autoplay-policy=no-user-gesture-required', '--no-first-run', '--no-default-browser-check'];
if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'veyrant-browser-'));
const browser = await puppeteer.launch({ executablePath: CHROMIUM, headless: true, args, userDataDir: profile,
                                         protocolTimeout: 180_000 });

// --- helpers ---------------------------------------------------------------
// A page with its console kept as lines; waitLine resolves on the first line
// (from `from` on) that matches, or fails after the timeout with the tail.
async function openPage(context, device = PHONE) {
  const page = await context.newPage();
  await page.emulate(device);
  const lines = [];
  const waiters = [];
  page.on('console', (m) => {
    const t = m.text();
    lines.push(t);
    if (process.env.VEYRANT_TEST_VERBOSE) console.log('  | ' + t.slice(0, 200));
    for (const w of [...waiters]) if (w.test(t, lines.length - 1)) waiters.splice(waiters.indexOf(w), 1);
  });
  page.on('pageerror', (e) => lines.push('page error: ' + e.message));
  // Animation frames counted from the first script on: the game's frame loop
  // runs once per frame, so a wait in frames is a wait in game time.
  await page.evaluateOnNewDocument(() => {
    window.__frames = 0;
    const tick = () => { window.__frames++; requestAnimationFrame(tick); };
    requestAnimationFrame(tick);
  });
  return {
    page, lines,
    mark: () => lines.length,
    waitLine(re, from = 0, timeout = LINE_TIMEOUT) {
      for (let i = from; i < lines.length; ++i) if (re.test(lines[i])) return Promise.resolve(lines[i]);
      return new Promise((resolve, reject) => {
        const w = { test: (t, i) => { if (i >= from && re.test(t)) { clearTimeout(timer); resolve(t); return true; } return false; } };
        const timer = setTimeout(() => {
          waiters.splice(waiters.indexOf(w), 1);
          reject(new Error(`no line matching ${re} within ${timeout / 1000} s; last lines:\n    ` +
                           lines.slice(-8).join('\n    ')));
        }, timeout);
        waiters.push(w);
      });
    },
    async frames(n) {
      const start = await page.evaluate(() => window.__frames);
      await page.waitForFunction((s, k) => window.__frames >= s + k, { timeout: LINE_TIMEOUT, polling: 'raf' }, start, n);
    },
  };
}

const gameUrl = (gameArgs) => `${ORIGIN}/index.html?fullscreen=0&args=${encodeURIComponent(gameArgs)}`;

// Where a button of the report line is, in CSS pixels.
function button(line, name) {
  const m = new RegExp(`\\(${'(\\d+)x(\\d+)'}\\):.*?\\b${name.replace('.', '\\.')}@(\\d+),(\\d+)`).exec(line);
  if (!m) throw new Error(`no ${name} in "${line}"`);
  const [w, h, x, y] = m.slice(1).map(Number);
  return { x: x / 2, y: y / 2, w, h };
}

async function shot(p, name) {
  const file = path.join(SHOTS, name + '.png');
  await p.page.screenshot({ path: file });
  return file;
}

// Grey levels of a screenshot, cut to a coarse grid, decoded by the page itself.
async function greyGrid(p, file, step = 8) {
  const b64 = fs.readFileSync(file).toString('base64');
  return p.page.evaluate(async (data, step) => {
    const img = new Image();
    img.src = 'data:image/png;base64,' + data;
    await img.decode();
    const w = Math.floor(img.width / step), h = Math.floor(img.height / step);
    const c = document.createElement('canvas');
    c.width = w; c.height = h;
    const g = c.getContext('2d');
    g.drawImage(img, 0, 0, w, h);
    const px = g.getImageData(0, 0, w, h).data;
    const grey = [];
    const colours = new Set();
    // Where the strongly coloured pixels are: the field's targets, a marker
    // (the rest of the screen is grey squares on black).
    let sx = 0, sy = 0, n = 0;
    for (let i = 0; i < px.length; i += 4) {
      grey.push(0.299 * px[i] + 0.587 * px[i + 1] + 0.114 * px[i + 2]);
      colours.add(((px[i] >> 4) << 8) | ((px[i + 1] >> 4) << 4) | (px[i + 2] >> 4));
      if (Math.max(px[i], px[i + 1], px[i + 2]) - Math.min(px[i], px[i + 1], px[i + 2]) > 90) {
        const k = i / 4;
        sx += k % w; sy += Math.floor(k / w); ++n;
      }
    }
    const colourAt = n ? { x: (sx / n) * step, y: (sy / n) * step, cells: n } : null;
    return { w, h, grey, colours: colours.size, colourAt };
  }, b64, step);
}

function pictureStats(g) {
  const mean = g.grey.reduce((a, b) => a + b, 0) / g.grey.length;
  const sd = Math.sqrt(g.grey.reduce((a, b) => a + (b - mean) * (b - mean), 0) / g.grey.length);
  return { mean, sd, colours: g.colours };
}

function meanDiff(a, b) {
  let s = 0;
  for (let i = 0; i < a.grey.length; ++i) s += Math.abs(a.grey[i] - b.grey[i]);
  return s / a.grey.length;
}

// --- checks ----------------------------------------------------------------
const results = [];
const figures = {};
async function check(name, fn) {
  if (ONLY && !ONLY.split(',').includes(name)) return;
  const t0 = Date.now();
  const context = await browser.createBrowserContext();
  try {
    const detail = await fn(context);
    results.push({ name, ok: true });
    console.log(`PASS ${name}: ${detail} (${((Date.now() - t0) / 1000).toFixed(1)} s)`);
  } catch (e) {
    results.push({ name, ok: false });
    console.log(`FAIL ${name}: ${e.message}`);
  } finally {
    await context.close().catch(() => {});
  }
}

// Home is reached, the home screen is a real picture, and a touch on play
// starts a run.
await check('home-and-play', async (context) => {
  const p = await openPage(context);
  const t0 = Date.now();
  await p.page.goto(gameUrl('--verbose --seed 11'));
  const home = await p.waitLine(/buttons on home \(/);
  figures.loadToHomeSeconds = (Date.now() - t0) / 1000;
  const { w, h } = button(home, 'btn_playmode.png');
  if (w !== 1800 || h !== 810) throw new Error(`the game draws ${w}x${h}, not the viewport at device scale (1800x810)`);
  const s = pictureStats(await greyGrid(p, await shot(p, 'phone-home')));
  if (s.sd < 12 || s.colours < 24)
    throw new Error(`the home screenshot is not a picture (grey spread ${s.sd.toFixed(1)}, ${s.colours} colours)`);
  const from = p.mark();
  const play = button(home, 'btn_playmode.png');
  await p.page.touchscreen.tap(play.x, play.y);
  await p.waitLine(/buttons on game \(/, from);
  await shot(p, 'phone-run-start');
  return `home in ${figures.loadToHomeSeconds.toFixed(2)} s (picture: grey spread ${s.sd.toFixed(0)}, ` +
         `${s.colours} colours); the play button's tap opened the run`;
});

// The page follows a new viewport (a rotation, a browser bar going away),
// and the browser's back gesture is the phone's back key: a run goes home.
await check('resize-and-back', async (context) => {
  const p = await openPage(context);
  await p.page.goto(gameUrl('--verbose --seed 17'));
  await p.waitLine(/buttons on home \(1800x810\)/);
  let from = p.mark();
  await p.page.setViewport({ ...PHONE.viewport, width: 800, height: 450 });
  const home = await p.waitLine(/buttons on home \(1600x900\)/, from);
  const play = button(home, 'btn_playmode.png');
  from = p.mark();
  await p.page.touchscreen.tap(play.x, play.y);
  await p.waitLine(/buttons on game \(1600x900\)/, from);
  from = p.mark();
  await p.page.goBack();
  await p.waitLine(/buttons on home \(/, from);
  if (!p.page.url().startsWith(ORIGIN)) throw new Error(`the back gesture left the game for ${p.page.url()}`);
  return 'the game redrew at 1600x900 for an 800x450 viewport; back from a run went home and stayed on the page';
});

// The game's remote configuration (asked for by Chinese players) through the
// page's fetch: a reply is read, and a redirect, which must not carry the
// keys elsewhere, is refused.
await check('http-remote-config', async (context) => {
  const env = (id) => ['VEYRANT_BMOB_URL=' + ORIGIN, 'VEYRANT_BMOB_APP_ID=' + '0123456789abcdef'.repeat(2),
                       'VEYRANT_BMOB_REST_KEY=' + 'fedcba9876543210'.repeat(2), 'VEYRANT_BMOB_OBJECT_ID=' + id]
    .map((e) => '&env=' + encodeURIComponent(e)).join('');
  const p = await openPage(context);
  await p.page.goto(gameUrl('--verbose --seed 18 --language zh') + env(CONFIG_ID));
  const answer = await p.waitLine(/\*Bmob (onGetSucess|onGetError.*)/);
  if (!/onGetSucess/.test(answer)) throw new Error(`the configuration was not read: ${answer}`);
  const seen = backendSeen.find((r) => r.path.endsWith(CONFIG_ID));
  if (!seen || seen.appId !== '0123456789abcdef'.repeat(2)) throw new Error('the backend never saw the request with its keys');

  const q = await openPage(context);
  await q.page.goto(gameUrl('--verbose --seed 18 --language zh') + env(REDIRECTING_ID));
  const refused = await q.waitLine(/\*Bmob (onGetSucess|onGetError.*)/);
  if (!/onGetError:.*redirect/.test(refused)) throw new Error(`a redirect was not refused: ${refused}`);
  return `a reply was read; a redirect was refused ("${refused.replace(/.*onGetError:/, '')}")`;
});

// On a phone the first tap asks for fullscreen (and the landscape lock),
// and the game goes on at the size it is given.
await check('first-tap-fullscreen', async (context) => {
  const p = await openPage(context);
  await p.page.goto(`${ORIGIN}/index.html?args=${encodeURIComponent('--verbose --seed 19')}`);
  const home = await p.waitLine(/buttons on home \(/);
  const from = p.mark();
  const info = button(home, 'btn_info.png');
  await p.page.touchscreen.tap(info.x, info.y);
  await p.page.waitForFunction(() => document.fullscreenElement === document.documentElement, { timeout: 20_000 });
  await p.waitLine(/buttons on home \(/, from);
  return 'the page went fullscreen on the first tap and the game reported its buttons again';
});

// A drag on the aiming side turns the view: the field moves the other way.
await check('drag-moves-field', async (context) => {
  const p = await openPage(context);
  await p.page.goto(gameUrl('--verbose --seed 12 --fixed-step --mode JiChu --rank 1'));
  await p.waitLine(/buttons on game \(/);
  await p.page.touchscreen.tap(200, 300);  // past the controls hint
  await p.frames(240);                      // the count-down (3 s of game time)
  const before = await greyGrid(p, await shot(p, 'phone-drag-before'));
  // A first launch shoots on the left and aims on the right.
  await p.page.touchscreen.touchStart(600, 250);
  for (let i = 1; i <= 12; ++i) await p.page.touchscreen.touchMove(600 + i * 10, 250);
  await p.page.touchscreen.touchEnd();
  await p.frames(2);
  const after = await greyGrid(p, await shot(p, 'phone-drag-after'));
  if (!before.colourAt || !after.colourAt) throw new Error('no target on the field before or after the drag');
  const moved = after.colourAt.x - before.colourAt.x;
  // Screen pixels; a target that moved with the finger, or hardly at all, fails.
  if (!(moved < -60))
    throw new Error(`a drag of 120 px to the right moved the targets by ${moved.toFixed(0)} screen px`);
  return `a drag of 120 px to the right moved the targets ${(-moved).toFixed(0)} screen px to the left`;
});

// An auto-played main run ends with its figures line.
await check('autoplay-main-run', async (context) => {
  const p = await openPage(context);
  await p.page.goto(gameUrl('--mode Main --autoplay --seconds 30 --seed 13'));
  const started = await p.page.waitForFunction(() => window.__frames > 0).then(() => Date.now());
  const f0 = await p.page.evaluate(() => window.__frames);
  const line = await p.waitLine(/^run: mode=Main .*kills=(\d+)/);
  const frames = (await p.page.evaluate(() => window.__frames)) - f0;
  figures.mainRunFps = frames / ((Date.now() - started) / 1000);
  const kills = Number(/kills=(\d+)/.exec(line)[1]);
  if (!(kills > 0)) throw new Error(`no kills: ${line}`);
  await p.waitLine(/frame loop ended/);
  return `${line} (about ${figures.mainRunFps.toFixed(0)} frames per second)`;
});

// A setting changed in one visit is there after a reload: the controls
// board shows the option chosen before the reload.
await check('settings-survive-reload', async (context) => {
  const p = await openPage(context);
  await p.page.goto(gameUrl('--verbose --seed 14'));
  const home = await p.waitLine(/buttons on home \(/);
  const op = button(home, 'btn_operation.png');
  let from = p.mark();
  await p.page.touchscreen.tap(op.x, op.y);
  const board = await p.waitLine(/buttons on home \(.*set_option_1/, from);
  await p.frames(30);
  const before = await greyGrid(p, await shot(p, 'phone-controls-before'));
  const option = button(board, 'set_option_1.png');
  from = p.mark();
  await p.page.touchscreen.tap(option.x, option.y);
  await p.waitLine(/veyrant: data saved/, from);
  await p.frames(30);
  const chosen = await greyGrid(p, await shot(p, 'phone-controls-chosen'));
  if (meanDiff(before, chosen) < 1) throw new Error('tapping the other option changed nothing on the board');

  from = p.mark();
  await p.page.reload();
  const home2 = await p.waitLine(/buttons on home \(/, from);
  from = p.mark();
  const op2 = button(home2, 'btn_operation.png');
  await p.page.touchscreen.tap(op2.x, op2.y);
  await p.waitLine(/buttons on home \(.*set_option_1/, from);
  await p.frames(30);
  const reloaded = await greyGrid(p, await shot(p, 'phone-controls-reloaded'));
  const toChosen = meanDiff(reloaded, chosen), toBefore = meanDiff(reloaded, before);
  if (!(toChosen < toBefore))
    throw new Error(`after the reload the board looks like it did before the change ` +
                    `(difference ${toChosen.toFixed(2)} to the chosen one, ${toBefore.toFixed(2)} to the old one)`);
  return `the option chosen before the reload is still chosen ` +
         `(difference ${toChosen.toFixed(2)} to it, ${toBefore.toFixed(2)} to the old one)`;
});

// Tilt: a devicemotion reading reaches the engine's accelerometer and moves
// what it steers. (The game switches tilt aiming on from a stored setting no
// screen writes; the input demo steers a marker with the same readings.)
await check('tilt-moves-marker', async (context) => {
  const p = await openPage(context);
  await p.page.goto(gameUrl('--verbose --demo input'));
  await p.waitLine(/input demo/);
  await p.frames(30);
  const before = await greyGrid(p, await shot(p, 'phone-tilt-before'));
  const from = p.mark();
  // Browsers report in the device's own (portrait) frame, in m/s²; the page
  // turns the reading for the landscape screen (the emulated phone's screen
  // is turned by 90°): 4.9 along the device's -y is 4.9 along the screen's x.
  const angle = await p.page.evaluate(() => screen.orientation.angle);
  if (angle !== 90) throw new Error(`the emulated phone's screen is turned by ${angle}°, not 90°`);
  await p.page.evaluate(() => {
    window.dispatchEvent(new DeviceMotionEvent('devicemotion',
      { accelerationIncludingGravity: { x: 0, y: -4.9, z: 8.5 }, acceleration: { x: 0, y: 0, z: 0 }, interval: 16 }));
  });
  const line = await p.waitLine(/input demo: tilt \((-?[\d.]+), (-?[\d.]+), (-?[\d.]+)\) g/, from);
  const [x, y, z] = /tilt \((-?[\d.]+), (-?[\d.]+), (-?[\d.]+)\)/.exec(line).slice(1).map(Number);
  if (Math.abs(x + 0.5) > 0.02 || Math.abs(y) > 0.02 || Math.abs(z + 0.87) > 0.02)
    throw new Error(`the reading arrived as (${x}, ${y}, ${z}) g, not (-0.50, 0.00, -0.87)`);
  await p.frames(5);
  const after = await greyGrid(p, await shot(p, 'phone-tilt-after'));
  if (!before.colourAt || !after.colourAt) throw new Error('no tilt marker on the screen');
  const moved = after.colourAt.x - before.colourAt.x;
  if (!(moved < -100)) throw new Error(`the tilt moved the marker by ${moved.toFixed(0)} screen px`);
  return `the reading arrived as (${x.toFixed(2)}, ${y.toFixed(2)}, ${z.toFixed(2)}) g and moved the marker ` +
         `${(-moved).toFixed(0)} screen px`;
});

// The tour in the browser: every screen and board, a screenshot of each
// (written by the game into its file system, copied out here), on a 20:9
// and a 4:3 phone. On the real clock: a slow machine draws fewer frames but
// does not take longer.
for (const [device, name] of [[PHONE, '20x9'], [PHONE_4_3, '4x3']]) {
  await check(`tour-${name}`, async (context) => {
    const p = await openPage(context, device);
    await p.page.goto(gameUrl('--tour --screenshot-dir /shots --seed 16'));
    const done = await p.waitLine(/Tour: (done|stopped).*/, 0, 900_000);
    const m = /Tour: done, (\d+) screenshots/.exec(done);
    if (!m) throw new Error(done);
    const files = await p.page.evaluate(() => {
      const out = {};
      for (const f of Module.FS.readdir('/shots')) {
        if (!f.endsWith('.png')) continue;
        const bytes = Module.FS.readFile('/shots/' + f);
        let bin = '';
        for (let i = 0; i < bytes.length; i += 0x8000) bin += String.fromCharCode.apply(null, bytes.subarray(i, i + 0x8000));
        out[f] = btoa(bin);
      }
      return out;
    });
    const dir = path.join(SHOTS, `tour-${name}`);
    fs.rmSync(dir, { recursive: true, force: true });
    fs.mkdirSync(dir, { recursive: true });
    const tour = Object.keys(files).filter((f) => f.startsWith('tour_')).sort();
    if (tour.length !== Number(m[1])) throw new Error(`the tour said ${m[1]} screenshots, ${tour.length} are there`);
    let blank = [];
    for (const f of Object.keys(files)) {
      fs.writeFileSync(path.join(dir, f), Buffer.from(files[f], 'base64'));
      if (!f.startsWith('tour_')) continue;
      const st = pictureStats(await greyGrid(p, path.join(dir, f), 16));
      if (st.sd < 5) blank.push(f);
    }
    if (blank.length) throw new Error(`flat screenshots: ${blank.join(', ')}`);
    return `${tour.length} screenshots in ${path.relative(process.cwd(), dir)}`;
  });
}

// Installed for offline play: the service worker registers, and a reload
// with the server stopped still reaches home. Runs last: it stops the server.
await check('offline-second-visit', async (context) => {
  const p = await openPage(context);
  await p.page.goto(gameUrl('--verbose'));
  await p.waitLine(/buttons on home \(/);
  await p.page.evaluate(async () => {
    await navigator.serviceWorker.ready;
    if (!navigator.serviceWorker.controller)
      await new Promise((r) => navigator.serviceWorker.addEventListener('controllerchange', r, { once: true }));
  });
  const manifest = await p.page.evaluate(async () => (await fetch('manifest.webmanifest')).json());
  if (manifest.display !== 'fullscreen' || manifest.orientation !== 'landscape' || !(manifest.icons || []).length)
    throw new Error('the manifest does not make a fullscreen landscape app with icons');
  await stopServer();
  const from = p.mark();
  await p.page.reload();
  await p.waitLine(/buttons on home \(/, from);
  await shot(p, 'phone-offline-home');
  return 'the service worker took over and home came up again with the server stopped';
});

await browser.close();
fs.rmSync(profile, { recursive: true, force: true });

// What a phone downloads, gzipped (the files the service worker keeps).
figures.downloadGzipMB = ['index.html', 'veyrant.js', 'veyrant.wasm', 'veyrant.data', 'sw.js', 'manifest.webmanifest',
                          'icon-192.png', 'icon-512.png']
  .filter((f) => fs.existsSync(path.join(BUILD, f)))
  .reduce((n, f) => n + zlib.gzipSync(fs.readFileSync(path.join(BUILD, f)), { level: 9 }).length, 0) / 1e6;
const failed = results.filter((r) => !r.ok).length;
// Figures, never asserted: load to home, frames per second of the main run
// under SwiftShader, the download.
console.log('figures: ' + Object.entries(figures).map(([k, v]) => `${k}=${v.toFixed(2)}`).join(' '));
console.log(`browser: ${results.length - failed} passed, ${failed} failed`);
process.exit(failed || !results.length ? 1 : 0);
