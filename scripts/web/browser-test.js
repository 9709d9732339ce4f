// Drives headless Chromium over the served web build: the page loads, the game logs its
// renderer, a tap starts the race and the sound, the walker moves, the frame is not
// blank, a hidden page is silent, and the stored progress outlives a reload.
//   node browser-test.js URL SHOTS_DIR
'use strict';
const puppeteer = require('puppeteer-core');
const fs = require('fs');
const path = require('path');

const url = process.argv[2];
const shots = process.argv[3];
const chromium = process.env.CHROMIUM || '/usr/bin/chromium';
let passed = 0, failed = 0;
function check(ok, what) {
  if (ok) { passed++; console.log('ok   ' + what); } else { failed++; console.log('FAIL ' + what); }
  return ok;
}
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

async function waitFor(page, fn, timeoutMs, ...args) {
  try {
    await page.waitForFunction(fn, { timeout: timeoutMs, polling: 100 }, ...args);
    return true;
  } catch (e) {
    return false;
  }
}

// Share of pixels that differ from the most common colour (0 for a blank frame).
async function variety(page, file) {
  const png = await page.screenshot({ path: file });
  return page.evaluate(async (b64) => {
    const img = new Image();
    img.src = 'data:image/png;base64,' + b64;
    await img.decode();
    const c = document.createElement('canvas');
    c.width = img.width; c.height = img.height;
    const g = c.getContext('2d');
    g.drawImage(img, 0, 0);
    const d = g.getImageData(0, 0, c.width, c.height).data;
    const counts = new Map();
    for (let i = 0; i < d.length; i += 16) {
      const k = (d[i] >> 3) << 10 | (d[i + 1] >> 3) << 5 | (d[i + 2] >> 3);
      counts.set(k, (counts.get(k) || 0) + 1);
    }
    let top = 0, all = 0;
    for (const v of counts.values()) { all += v; top = Math.max(top, v); }
    return { distinct: counts.size, share: 1 - top / all };
  }, Buffer.from(png).toString('base64'));
}

(async () => {
  fs.mkdirSync(shots, { recursive: true });
  const userDir = fs.mkdtempSync(path.join(require('os').tmpdir(), 'hoplane-chromium-'));
  const browser = await puppeteer.launch({
    executablePath: chromium,
    headless: 'new',
    userDataDir: userDir,
    args: ['--no-sandbox', '--use-angle=swiftshader', '--enable-unsafe-swiftshader',
           '--ignore-gpu-blocklist', '--no-first-run', '--disable-extensions'],
  });
  const log = [];
  let exitCode = 1;
  try {
    const page = await browser.newPage();
    // A phone's screen: portrait, pixel ratio 2, touch.
    await page.setViewport({ width: 360, height: 640, deviceScaleFactor: 2, isMobile: true, hasTouch: true });
    page.on('console', (m) => log.push(m.text()));
    page.on('pageerror', (e) => log.push('pageerror: ' + e.message));
    const has = (re) => log.some((l) => re.test(l));

    const t0 = Date.now();
    await page.goto(url, { waitUntil: 'load', timeout: 60000 });
    const firstFrame = await waitFor(page, () => window.hoplaneFirstFrameMs !== undefined, 60000);
    check(firstFrame, 'the page loads and draws its first frame');
    if (firstFrame) {
      const ms = await page.evaluate(() => window.hoplaneFirstFrameMs);
      console.log(`first frame ${ms.toFixed(0)} ms after navigation (${Date.now() - t0} ms wall)`);
    }
    await sleep(200);
    check(has(/hoplane: renderer /), 'the game logs its renderer: ' + (log.find((l) => /renderer /.test(l)) || 'none'));
    // The intro lasts two seconds, then the waiting screen.
    const level = await waitFor(page, () => window.hoplaneWalker() !== '', 30000);
    check(level, 'the level and the player\'s walker are loaded');
    await sleep(1500);
    const waiting = await variety(page, path.join(shots, 'waiting.png'));
    check(waiting.share > 0.05 && waiting.distinct > 20, `the waiting screen is not blank (${JSON.stringify(waiting)})`);

    // A phone's browser starts sound only after a touch; the first tap resumes the game's
    // audio context. (Here it may run already: puppeteer's page.evaluate counts as a
    // user gesture, and the context was made after one.)
    const audio = () => page.evaluate(() => (Module.SDL2 && Module.SDL2.audioContext ? Module.SDL2.audioContext.state : 'none'));
    console.log('audio context before the first tap: ' + await audio());
    // A tap on the game screen starts the race (and the sound); holding steps.
    const box = await page.$eval('#canvas', (c) => { const r = c.getBoundingClientRect(); return { x: r.x, y: r.y, w: r.width, h: r.height }; });
    const cx = box.x + box.w / 2, cy = box.y + box.h * 0.6;
    await page.touchscreen.tap(cx, cy);
    const started = await waitFor(page, () => window.hoplaneWalker().startsWith('1 '), 10000);
    check(started, 'a tap starts the race');
    const running = await waitFor(page, () => Module.SDL2 && Module.SDL2.audioContext && Module.SDL2.audioContext.state === 'running', 5000);
    check(running, 'the first tap starts the sound too (audio context ' + await audio() + ')');
    const where = async () => (await page.evaluate(() => window.hoplaneWalker())).split(' ').slice(1).map(Number);
    const p0 = await where();
    // Hold the screen for a few seconds of walking: touch down, wait, touch up, repeated.
    const client = await page.target().createCDPSession();
    for (let i = 0; i < 6; i++) {
      await client.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [{ x: cx, y: cy, id: 1 }] });
      await sleep(600);
      if (process.env.HOPLANE_WEB_TRACE) console.log('  walker ' + await page.evaluate(() => window.hoplaneWalker()));
      await client.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
      await sleep(150);
    }
    // A second finger is ignored: lifting it leaves the first finger's hold.
    const held = () => page.evaluate(() => Module._hoplane_web_pointer_held());
    await page.evaluate(() => {
      window.hoplaneLifts = 0;
      document.addEventListener('touchend', (e) => { window.hoplaneLifts += e.changedTouches.length; }, true);
    });
    await client.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [{ x: cx, y: cy, id: 1 }] });
    await sleep(100);
    const heldOne = await held();
    await client.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [{ x: cx, y: cy, id: 1 }, { x: cx + 40, y: cy - 80, id: 2 }] });
    await sleep(100);
    if (process.env.HOPLANE_WEB_TRACE) console.log('  held with one finger: ' + heldOne + ', with two: ' + await held());
    // (touchEnd lifts the fingers it lists.)
    await client.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [{ x: cx + 40, y: cy - 80, id: 2 }] });
    await sleep(150);
    const heldAfterSecond = await held();
    const lifted = await page.evaluate(() => window.hoplaneLifts);
    if (process.env.HOPLANE_WEB_TRACE) console.log('  held after the second finger lifts: ' + heldAfterSecond);
    await client.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
    await sleep(150);
    check(lifted === 1 && heldAfterSecond === 1 && await held() === 0,
      `a second finger is ignored (${lifted} finger lifted, the first finger's hold lasts until it lifts)`);
    const p1 = await where();
    const moved = Math.hypot(p1[0] - p0[0], p1[2] - p0[2]);
    check(moved > 1 && has(/walker moved/), `the walker moves ${moved.toFixed(2)} (${p0.map((v) => v.toFixed(2))} -> ${p1.map((v) => v.toFixed(2))}; ` + (log.filter((l) => /walker moved/.test(l)).pop() || 'no console line') + ')');
    const race = await variety(page, path.join(shots, 'race.png'));
    check(race.share > 0.05 && race.distinct > 20, `the race frame is not blank (${JSON.stringify(race)})`);

    // Progress: the game's own level key, and a marker saved through the game's store
    // (its flush syncs to IndexedDB); going to the background saves and syncs too.
    const pref = (k) => page.evaluate((key) => Module.ccall('hoplane_web_pref', 'number', ['string'], [key]), k);
    const level0 = await pref('levelIndex');
    const marker = 1000 + Math.floor(Math.random() * 100000);
    await page.evaluate((v) => Module.ccall('hoplane_web_set_pref', null, ['string', 'number'], ['webTestMarker', v]), marker);
    const before = await page.evaluate(() => new Promise((resolve) => {
      const FS = Module.FS || window.FS;
      const read = () => { try { return FS.stat('/data/progress.db').size; } catch (e) { return -1; } };
      // The page going to the background, as a phone's browser reports it.
      Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => 'hidden' });
      document.dispatchEvent(new Event('visibilitychange'));
      const t = Date.now();
      (function poll() {
        if (!Module.hoplaneSyncing && (Module.hoplaneSyncs || 0) > 0) resolve({ size: read(), syncs: Module.hoplaneSyncs });
        else if (Date.now() - t > 10000) resolve({ size: read(), syncs: Module.hoplaneSyncs || 0 });
        else setTimeout(poll, 50);
      })();
    }));
    const frames = () => page.evaluate(() => Module._hoplane_web_frames());
    const f0 = await frames();
    await sleep(500);
    check(await frames() === f0, 'a hidden page runs no game frames');
    const silent = await waitFor(page, () => Module.SDL2.audioContext.state === 'suspended', 5000);
    check(silent, 'a hidden page is silent (audio context ' + await audio() + ')');
    await page.evaluate(() => {
      Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => 'visible' });
      document.dispatchEvent(new Event('visibilitychange'));
    });
    const back = await waitFor(page, () => Module.SDL2.audioContext.state === 'running', 5000);
    check(back, 'back in front the sound goes on (audio context ' + await audio() + ')');
    check(before.size > 0 && before.syncs > 0, `the progress file is written and synced (${JSON.stringify(before)})`);
    const stored = () => new Promise((resolve) => {
      const req = indexedDB.open('/data');
      req.onerror = () => resolve([]);
      req.onsuccess = () => {
        const db = req.result;
        try {
          const tx = db.transaction(['FILE_DATA'], 'readonly');
          const keys = tx.objectStore('FILE_DATA').getAllKeys();
          keys.onsuccess = () => resolve(keys.result.map(String));
          keys.onerror = () => resolve([]);
        } catch (e) { resolve([]); }
      };
    });
    const keys = await page.evaluate(stored);
    check(keys.some((k) => k.endsWith('/progress.db')), 'IndexedDB holds the progress file: ' + keys.join(', '));

    log.length = 0;
    await page.reload({ waitUntil: 'load' });
    await waitFor(page, () => window.hoplaneFirstFrameMs !== undefined, 60000);
    const after = await page.evaluate(() => {
      try { return Module.FS.stat('/data/progress.db').size; } catch (e) { return -1; }
    });
    check(after >= before.size && after > 0, `after a reload the stored progress is there (${after} bytes)`);
    const prefs = await page.evaluate(() => {
      try { return Array.from(Module.FS.readFile('/data/progress.db')).length; } catch (e) { return 0; }
    });
    check(prefs === after, 'the reloaded progress file reads whole');
    check(await pref('webTestMarker') === marker, `the game reads back the saved marker ${marker}`);
    check(await pref('levelIndex') === level0, `the stored level (${level0}) is the same after the reload`);

    // A tall phone (390 x 844 at 3x, 19.5:9): the game fills the screen, no bars; turned to
    // landscape, the portrait frame stands between bars.
    const frameOf = () => page.evaluate(() => UTF8ToString(Module._hoplane_web_frame()).split(' ').map(Number));
    await page.setViewport({ width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true });
    await waitFor(page, () => window.hoplaneWalker() !== '', 30000);  // past the intro
    await sleep(1500);
    const phoneBox = await page.$eval('#canvas', (c) => { const r = c.getBoundingClientRect(); return [r.width, r.height]; });
    const phoneFrame = await frameOf();
    check(phoneBox[0] === 390 && phoneBox[1] === 844 && phoneFrame[0] === 0 && phoneFrame[1] === 0 &&
          phoneFrame[2] === 1170 && phoneFrame[3] === 2532,
      `on a 390 x 844 phone the game fills the screen (canvas ${phoneBox.join(' x ')}, frame at ${phoneFrame.slice(0, 2)} of ${phoneFrame.slice(2).join(' x ')})`);
    const phone = await variety(page, path.join(shots, 'phone-390x844.png'));
    check(phone.share > 0.05 && phone.distinct > 20, `the phone frame is not blank (${JSON.stringify(phone)})`);
    await page.setViewport({ width: 844, height: 390, deviceScaleFactor: 3, isMobile: true, hasTouch: true });
    await sleep(1500);
    const wide = await frameOf();
    check(wide[3] === 1170 && Math.abs(wide[2] - Math.round(1170 * 9 / 16)) <= 1 && Math.abs(wide[0] - (2532 - wide[2]) / 2) <= 1,
      `turned to landscape, the portrait frame stands centred between bars (frame at ${wide.slice(0, 2)} of ${wide.slice(2).join(' x ')})`);
    await variety(page, path.join(shots, 'phone-landscape.png'));

    // Without WebGL 2 the page says so instead of loading the game.
    const bare = await browser.createBrowserContext();
    const plain = await bare.newPage();
    await plain.evaluateOnNewDocument(() => {
      const get = HTMLCanvasElement.prototype.getContext;
      HTMLCanvasElement.prototype.getContext = function (kind, ...rest) {
        return kind === 'webgl2' ? null : get.call(this, kind, ...rest);
      };
    });
    await plain.goto(url, { waitUntil: 'load' });
    await sleep(500);
    const text = await plain.$eval('#message', (m) => m.textContent);
    check(/needs WebGL 2/.test(text), 'without WebGL 2 the page says so: ' + text.slice(0, 60) + '…');
    check(await plain.evaluate(() => !document.querySelector('script[src="hoplane.js"]')), 'and does not fetch the game');
    await plain.screenshot({ path: path.join(shots, 'no-webgl2.png') });
    await bare.close();

    // Offline: with the server gone, the service worker's copy starts the game.
    const server = Number(process.env.HOPLANE_WEB_SERVER_PID || 0);
    if (server) {
      await waitFor(page, () => navigator.serviceWorker && navigator.serviceWorker.controller !== null, 10000);
      await page.evaluate(async () => { await navigator.serviceWorker.ready; });
      process.kill(server, 'SIGTERM');
      await sleep(300);
      log.length = 0;
      await page.reload({ waitUntil: 'load' }).catch(() => {});
      const offline = await waitFor(page, () => window.hoplaneFirstFrameMs !== undefined, 30000);
      check(offline, 'with the server stopped the game still starts (offline play)');
      check(offline && await pref('webTestMarker') === marker, 'and the stored progress is there offline');
    }
    exitCode = failed ? 1 : 0;
  } catch (e) {
    console.log('FAIL ' + (e && e.stack || e));
    failed++;
  } finally {
    fs.writeFileSync(path.join(shots, 'console.log'), log.join('\n') + '\n');
    await browser.close();
    fs.rmSync(userDir, { recursive: true, force: true });
  }
  console.log(`${passed} passed, ${failed} failed`);
  process.exit(failed ? 1 : exitCode);
})();
