// Plays the page in headless Chromium the way a phone does: loads it from a local server, waits for
// the first frame, checks that the canvas is drawn, turns the phone, taps to start, wins a battle
// by touch, reloads, and finds the progress kept.
//
//   node page_test.js PAGE_FOLDER OUT_FOLDER
//
// Writes screenshots and figures.json (first frame, frame rate, sizes) to OUT_FOLDER.
'use strict';
const fs = require('fs');
const os = require('os');
const path = require('path');
const { execFileSync } = require('child_process');
const puppeteer = require('puppeteer-core');
const { serve } = require('./serve');
const { decode } = require('./png');

const [pageFolder, outFolder] = process.argv.slice(2).map((p) => path.resolve(p));
const landscape = { width: 844, height: 390, deviceScaleFactor: 2, isMobile: true, hasTouch: true };
const portrait = { ...landscape, width: 390, height: 844 };
const figures = {};

function check(ok, what) {
  if (!ok) throw new Error(what);
  console.log('ok: ' + what);
}
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

async function trace(page) {
  return page.evaluate(() => {
    try {
      return Module.FS.readFile('/tmp/trace.jsonl', { encoding: 'utf8' });
    } catch (e) {
      return '';
    }
  });
}
const states = (text) => text.split('\n').filter((l) => l.includes('"event":"state"')).map((l) => JSON.parse(l).value);

// Reference-screen pixels (1280x720) to page coordinates, through the letterboxed canvas.
async function toPage(page, x, y) {
  const r = await page.evaluate(() => {
    const b = document.getElementById('canvas').getBoundingClientRect();
    return { left: b.left, top: b.top, width: b.width, height: b.height };
  });
  return { x: r.left + (x * r.width) / 1280, y: r.top + (y * r.height) / 720, rect: r };
}

async function firstFrame(page) {
  await page.waitForFunction(() => (window.Module && Module.bowholdFrames) >= 1, { timeout: 60000 });
  return page.evaluate(() => Module.bowholdFirstFrameAt);
}

// How much of the canvas is picture: distinct colours in a coarse palette.
async function shoot(page, name) {
  const file = path.join(outFolder, name);
  const { rect } = await toPage(page, 0, 0);
  await page.screenshot({ path: file, clip: { x: rect.left, y: rect.top, width: rect.width, height: rect.height } });
  const { width, height, rgb } = decode(fs.readFileSync(file));
  const colours = new Set();
  for (let i = 0; i < width * height * 3; i += 3) colours.add((rgb[i] >> 4) * 256 + (rgb[i + 1] >> 4) * 16 + (rgb[i + 2] >> 4));
  return colours.size;
}

// One shot: press, pull back along the angle for `holdMs`, let go.
async function shot(page, degrees, holdMs) {
  const press = await toPage(page, 820, 330);
  const a = (degrees * Math.PI) / 180;
  const pull = await toPage(page, 820 - 240 * Math.cos(a), 330 + 240 * Math.sin(a));
  const touch = await page.touchscreen.touchStart(press.x, press.y);
  for (let i = 1; i <= 6; i++) {
    await touch.move(press.x + ((pull.x - press.x) * i) / 6, press.y + ((pull.y - press.y) * i) / 6);
    await sleep(holdMs / 6);
  }
  await touch.end();
}

async function savedRecord(page) {
  return page.evaluate(() => {
    try {
      return Array.from(Module.FS.readFile('/lasting/bowhold/savefolder/SaveData.dat'));
    } catch (e) {
      return null;
    }
  });
}

// The game's own reader, run under node, says what a save holds.
function dump(bytes) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'bowhold-save-'));
  try {
    fs.writeFileSync(path.join(dir, 'SaveData.dat'), Buffer.from(bytes));
    // Into a file, not a pipe: node may leave before a pipe has taken a long dump (a record of
    // every stage), and the JSON would be cut short.
    const outFile = path.join(dir, 'dump.json');
    const fd = fs.openSync(outFile, 'w');
    try {
      execFileSync('node', ['--no-experimental-fetch', path.join(pageFolder, 'bowhold.js'), 'save', 'dump',
                            'SaveData.dat'], { cwd: dir, stdio: ['ignore', fd, 'inherit'] });
    } finally {
      fs.closeSync(fd);
    }
    return JSON.parse(fs.readFileSync(outFile, 'utf8'));
  } finally {
    fs.rmSync(dir, { recursive: true, force: true });
  }
}

async function main() {
  fs.mkdirSync(outFolder, { recursive: true });
  for (const f of ['bowhold.html', 'bowhold.js', 'bowhold.wasm', 'bowhold.data'])
    figures[f] = fs.statSync(path.join(pageFolder, f)).size;
  const server = await serve(pageFolder, 0);
  const url = `http://127.0.0.1:${server.address().port}/bowhold.html?trace`;
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'bowhold-chromium-'));
  const browser = await puppeteer.launch({
    executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
    headless: true,
    userDataDir: profile,  // one profile for the whole test, so its IndexedDB outlives the reload
    // A phone's rule for sound: nothing before the player's first gesture.
    args: ['--use-gl=swiftshader', '--enable-unsafe-swiftshader', '--no-sandbox', '--no-first-run',
           '--autoplay-policy=user-gesture-required'],
  });
  try {
    const page = await browser.newPage();
    const errors = [];
    page.on('pageerror', (e) => errors.push(String(e)));
    page.on('console', (m) => {
      if (m.type() === 'error') errors.push(m.text());
    });
    await page.setViewport(landscape);
    await page.goto(url);
    figures.first_frame_ms = Math.round(await firstFrame(page));
    check(figures.first_frame_ms > 0, `first frame drawn at ${figures.first_frame_ms} ms`);
    await sleep(1000);
    const colours = await shoot(page, 'page-start.png');
    check(colours > 40, `the canvas is drawn (${colours} colours)`);

    await page.setViewport(portrait);
    await sleep(300);
    const turned = await page.evaluate(() => getComputedStyle(document.getElementById('turn')).display !== 'none' &&
                                             getComputedStyle(document.getElementById('canvas')).visibility === 'hidden');
    await page.screenshot({ path: path.join(outFolder, 'page-portrait.png') });
    check(turned, 'held upright, the page asks to turn the phone');
    await page.setViewport(landscape);
    await sleep(300);

    const frames0 = await page.evaluate(() => Module.bowholdFrames);
    await sleep(3000);
    figures.frames_per_second = Math.round(((await page.evaluate(() => Module.bowholdFrames)) - frames0) / 3);
    check(figures.frames_per_second > 10, `${figures.frames_per_second} frames a second`);

    // Headless Chromium lets sound run before any gesture, whatever the flag; hold it as a phone's
    // browser does, and the first tap must start it.
    const audioBefore = await page.evaluate(async () => {
      const audio = Module.SDL2 && Module.SDL2.audioContext;
      if (audio) await audio.suspend();
      return audio && audio.state;
    });
    // A battle by touch. Shots sweep a fan of angles; the monsters may still win one, as they do
    // against players, and then the page is opened afresh for another try.
    const angles = [-70, -62, -55, -75, -66, -58];
    let shots = 0;
    for (let attempt = 1; ; attempt++) {
      const centre = await toPage(page, 640, 360);
      await page.touchscreen.tap(centre.x, centre.y);
      await page.waitForFunction(() => {
        const t = Module.FS.readFile('/tmp/trace.jsonl', { encoding: 'utf8' });
        return t.includes('"value":"INGAME"');
      }, { timeout: 10000 });
      if (attempt === 1) {
        check(true, 'a tap starts the battle');
        await sleep(200);
        const audioAfter = await page.evaluate(() => Module.SDL2 && Module.SDL2.audioContext && Module.SDL2.audioContext.state);
        check(audioBefore === 'suspended' && audioAfter === 'running',
              `sound starts with the first tap (before it: ${audioBefore}, after: ${audioAfter})`);
      }
      const started = Date.now();
      let s = [];
      while (!(s = states(await trace(page))).includes('GAMEVICTORY') && !s.includes('GAMEOVER')) {
        if (Date.now() - started > 150000) throw new Error(`neither won nor lost after ${shots} shots`);
        await shot(page, angles[shots % angles.length], 700);
        shots += 1;
        if (shots === 2) await shoot(page, 'page-battle.png');
      }
      if (s.includes('GAMEVICTORY')) break;
      console.log(`try ${attempt}: the monsters won`);
      await page.waitForFunction(() => {
        const t = Module.FS.readFile('/tmp/trace.jsonl', { encoding: 'utf8' });
        const lost = t.indexOf('"value":"GAMEOVER"');
        return t.indexOf('"event":"save"', lost) >= 0 && !Module.bowholdLasting.running;
      }, { timeout: 20000 });
      if (attempt === 5) throw new Error(`five battles lost, ${shots} shots`);
      await page.reload();
      await firstFrame(page);
      await sleep(500);
    }
    const text = await trace(page);
    const kills = text.split('\n').filter((l) => l.includes('"event":"kill"')).length;
    check(kills > 0, `the battle was won by touch: ${shots} shots, ${kills} kills`);
    // The payout ends with a save, which the page then hands to IndexedDB.
    await page.waitForFunction(() => {
      const t = Module.FS.readFile('/tmp/trace.jsonl', { encoding: 'utf8' });
      const won = t.indexOf('"value":"GAMEVICTORY"');
      return won >= 0 && t.indexOf('"event":"save"', won) >= 0 && Module.bowholdLasting.writes > 0 &&
             !Module.bowholdLasting.running;
    }, { timeout: 20000 });
    // Coins still gliding after the payout are each saved as they land: wait until the saves stop
    // and the last one has reached IndexedDB, so that the record read here is the one kept.
    const saves = () => page.evaluate(() => Module.FS.readFile('/tmp/trace.jsonl', { encoding: 'utf8' })
                                                .split('\n').filter((l) => l.includes('"event":"save"')).length);
    for (let last = -1, now = await saves(); now !== last; last = now, now = await saves()) await sleep(1500);
    await page.waitForFunction(() => !Module.bowholdLasting.running, { timeout: 20000 });
    const before = await savedRecord(page);
    check(before && dump(before).stageNum === 1, 'the won stage is saved');

    await page.reload();
    await firstFrame(page);
    await sleep(1000);
    await shoot(page, 'page-reloaded.png');
    const after = await savedRecord(page);
    check(after && Buffer.from(after).equals(Buffer.from(before)), 'after a reload the browser still holds the save');
    check(dump(after).stageNum === 1, 'and the progress in it');
    const loaded = (await trace(page)).split('\n').filter((l) => l.includes('"event":"save"')).length;
    check(loaded === 0 && states(await trace(page))[0] === 'TAPTOSTART', 'the reloaded game starts at tap-to-start');
    const distinct = [...new Set(errors)];
    check(distinct.length === 0, `no errors on the page${distinct.length ? ': ' + distinct.slice(0, 5).join('; ') : ''}`);
  } finally {
    await browser.close();
    server.close();
    fs.rmSync(profile, { recursive: true, force: true });
    fs.writeFileSync(path.join(outFolder, 'figures.json'), JSON.stringify(figures, null, 2) + '\n');
  }
}

main().catch((e) => {
  console.error('FAIL: ' + (e && e.stack ? e.stack : e));
  process.exit(1);
});
