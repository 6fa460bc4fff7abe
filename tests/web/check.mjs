// The browser build played in headless Chromium on a phone-sized page
// (390x844 CSS pixels at 3x, touch), as scripts/web check runs it:
//
//   1. a fresh browser profile: the intro clip, the loading screen, and the
//      first run's gameplay tutorial on the first level;
//   2. the level played out with taps (real touch events where the game
//      says the tiles are) to its end screen;
//   3. the page reloaded: the player file came back from IndexedDB, so the
//      title screen shows instead of the tutorial; Play, a chapter and a
//      level opened by taps, a pair matched;
//   4. the same page with ?content=content/ fetches its packs from the
//      server (same origin) instead of the built-in copies.
//
// Prints the timings (navigation to main(), to the first frame of the
// menus) and the download size; screenshots go to build/web-check/.
// Usage: node --experimental-websocket tests/web/check.mjs [--keep-going]
import { mkdirSync, readdirSync, readFileSync, statSync } from 'node:fs';
import { join, dirname } from 'node:path';
import { fileURLToPath } from 'node:url';
import { gzipSync } from 'node:zlib';
import { launch, servePage, sleep } from './browser.mjs';

const root = join(dirname(fileURLToPath(import.meta.url)), '..', '..');
const pageDir = join(root, 'build', 'web');
const shots = join(root, 'build', 'web-check');
mkdirSync(shots, { recursive: true });

let failures = 0, passes = 0;
function check(what, ok, detail = '') {
  if (ok) passes++; else failures++;
  console.log(`${ok ? 'ok  ' : 'FAIL'} ${what}${detail ? ': ' + detail : ''}`);
  if (!ok && !process.argv.includes('--keep-going')) throw new Error(what);
}

// The download of the page: what a browser fetches before the game runs.
function downloadSize() {
  let raw = 0, gz = 0;
  for (const f of readdirSync(pageDir)) {
    const path = join(pageDir, f);
    if (!statSync(path).isFile()) continue;
    const bytes = readFileSync(path);
    raw += bytes.length;
    gz += gzipSync(bytes, { level: 9 }).length;
  }
  return { raw, gz };
}

const mb = (n) => (n / 1048576).toFixed(2) + ' MB';

// What the game says (app/mahjong/PageProbeBrowser.cpp); nothing before it runs.
async function probe(page, query) {
  return JSON.parse(await page.eval(`typeof Module === 'object' && Module.calledRun
    ? Module.ccall('mahjong_probe', 'string', ['string'], [${JSON.stringify(query)}])
    : '{"screen": "none"}'`));
}

// Display pixels (the canvas's backing store) to the page's CSS pixels.
async function toPage(page, x, y) {
  return page.eval(`(() => {
    const c = document.getElementById('canvas'), r = c.getBoundingClientRect();
    return [r.left + ${x} * r.width / c.width, r.top + ${y} * r.height / c.height];
  })()`);
}

// A screenshot once what moves on screen has had `ms` to settle.
async function shot(page, name, ms) {
  await sleep(ms);
  await page.screenshot(join(shots, name));
}

async function tapAt(page, x, y) {
  const [px, py] = await toPage(page, x, y);
  await page.tap(px, py);
}

async function screen(page) {
  const s = await probe(page, 'state');
  return s.screen;
}

async function waitScreen(page, name, seconds = 30) {
  return page.until(`the ${name} screen`, async () => (await screen(page)) === name, seconds);
}

async function tapText(page, text, seconds = 10) {
  const at = await page.until(`"${text}" on screen`, async () => (await probe(page, 'text:' + text)).at, seconds);
  await tapAt(page, at[0], at[1]);
}

// One free pair tapped, tile after tile, once the board takes taps.
async function playPair(page) {
  const s = await page.until('the board to take taps', async () => {
    const st = await probe(page, 'state');
    return st.takesTaps && st.pair ? st : null;
  }, 20);
  const [x1, y1, x2, y2] = s.pair;
  await tapAt(page, x1, y1);
  await sleep(120);
  await tapAt(page, x2, y2);
  // The pair's flight: the next state is read once the board is still.
  await sleep(350);
}

const { raw, gz } = downloadSize();
console.log(`page download: ${mb(raw)} (${mb(gz)} gzip)`);

const server = await servePage(pageDir);
const { browser, page } = await launch({ width: 390, height: 844, scale: 3 });
const times = {};
try {
  // 1. A first run.
  const start = Date.now();
  await page.goto(server.url);
  await page.until('main() to start', async () => page.logged('Random seed: '), 30);
  times.main = Date.now() - start;
  await page.until('the intro clip', async () =>
    page.eval(`!!document.querySelector('video.mahjong-clip')`), 10);
  await shot(page, '1-intro.png', 400);
  // The page starts the clip as it loads; the game takes that element
  // over instead of starting a second copy from its preload (a blob: URL).
  const clips = await page.eval(`[...document.querySelectorAll('video.mahjong-clip')]
    .map((v) => v.src.split('/').pop() + (v.paused && !v.ended ? ' paused' : ''))`);
  check('the intro clip plays in the page\'s <video>, the one the page started',
    clips.length === 1 && clips[0] === 'intro.webm', clips.join(', '));
  await page.until('the boot', async () => page.logged('Boot done'), 30);
  await waitScreen(page, 'Tutorial', 30);
  times.menu = Date.now() - start;
  check('a first run boots into the gameplay tutorial', true, `${times.menu} ms from navigation`);
  check('the intro clip is gone with its scene',
    !(await page.eval(`!!document.querySelector('video.mahjong-clip')`)));
  const canvas = await page.eval(`(() => { const c = document.getElementById('canvas');
    return [c.width, c.height, innerWidth, innerHeight, devicePixelRatio]; })()`);
  check('the canvas fills the phone\'s viewport at its pixel ratio',
    canvas[0] === canvas[2] * canvas[4] && canvas[1] === canvas[3] * canvas[4], canvas.join(' '));
  await shot(page, '2-tutorial.png', 1500);
  // The music (Ogg Vorbis, decoded by the page's SDL_mixer) plays once the
  // first tap has woken the page's audio.
  const musicAt = (await probe(page, 'state')).music;

  // 2. The level played out with taps.
  await playPair(page);
  await sleep(800);
  await playPair(page);
  await waitScreen(page, 'GamePlay', 10);
  check('the tutorial\'s two guided matches were made with taps', true);
  const musicLater = (await probe(page, 'state')).music;
  check('the music track plays', musicAt >= 0 && musicLater > musicAt,
    `at ${musicAt.toFixed(2)} s, then ${musicLater.toFixed(2)} s`);
  await playPair(page);
  await page.screenshot(join(shots, '3-level.png'));
  const playStart = Date.now();
  let pairs = 3;
  while ((await screen(page)) === 'GamePlay' && Date.now() - playStart < 120000) {
    const st = await probe(page, 'state');
    if (st.takesTaps && st.pair) { await playPair(page); pairs++; }
    // A board can come to no free pair; a player's way out is Shuffle.
    else if (st.takesTaps) { await tapText(page, 'Shuffle'); await sleep(1500); }
    else await sleep(100);
  }
  await waitScreen(page, 'End', 20);
  check('the level was played to its end screen with taps', true, `${pairs} pairs`);
  await shot(page, '4-end.png', 2000);
  // The player file reached IndexedDB: the sync after its last write ended.
  await page.until('the persistent folder to be saved', async () =>
    page.eval(`(Module.mahjongSyncCount || 0) > 0`), 10);
  await sleep(1000);
  const before = await page.eval(`new TextDecoder().decode(Module.FS.readFile('/persistent/playerData'))`);

  // 3. A reload: the progress is still there.
  await page.reload();
  await page.until('main() to start again', async () => page.logged('Random seed: '), 30);
  const after = await page.eval(`new TextDecoder().decode(Module.FS.readFile('/persistent/playerData'))`);
  check('the player file survives a reload', after === before, `${after.length} bytes`);
  await waitScreen(page, 'ClickToPlay', 30);
  check('after the reload the title screen shows, not the tutorial again', true);
  await shot(page, '5-title-after-reload.png', 800);
  await tapText(page, 'Play');
  await waitScreen(page, 'Chapter', 10);
  // The first level's stars unlocked a background: the customisation
  // tutorial's spotlight settles on the gear (top right: 996, 86 of the
  // 1080-wide layout), the only thing it lets a tap reach.
  await shot(page, '6-chapters-spotlight.png', 3000);
  const unlocked = await probe(page, 'shows:You unlocked new Background!*');
  check('the unlock earned before the reload is announced', unlocked.shows);
  const { referenceScale } = await probe(page, 'state');
  await tapAt(page, 996 * referenceScale, 86 * referenceScale);
  await shot(page, '7-gear-panel.png', 1200);
  await tapAt(page, 996 * referenceScale, 86 * referenceScale);  // the panel folds again
  await shot(page, '8-chapters.png', 1000);
  await tapText(page, 'Sunrise');  // chapter 1
  await waitScreen(page, 'Level', 10);
  await shot(page, '9-levels.png', 800);
  const level = await page.until('level 5001 in the list', async () => (await probe(page, 'level:5001')).at, 10);
  await tapAt(page, level[0], level[1]);
  await waitScreen(page, 'GamePlay', 20);
  check('a level was opened by taps: Play, a chapter, a level', true);
  // Frame times while pairs fly: the page's animation-frame intervals, and
  // the game's own work in each (its animation-frame callback, timed).
  await page.eval(`(() => { window.__frames = []; window.__work = []; window.__sampling = true;
    const f = (t) => { __frames.push(t); if (__sampling) requestAnimationFrame(f); };
    requestAnimationFrame(f);
    const raf = window.requestAnimationFrame.bind(window);
    window.__raf = raf;
    window.requestAnimationFrame = (cb) => raf((t) => {
      const start = performance.now();
      cb(t);
      if (__sampling && cb !== f) __work.push(performance.now() - start);
    }); })()`);
  for (let i = 0; i < 3; i++) await playPair(page);
  const [frames, work] = await page.eval(`(() => { __sampling = false;
    window.requestAnimationFrame = __raf;
    const d = []; for (let i = 1; i < __frames.length; i++) d.push(__frames[i] - __frames[i - 1]);
    return [d.sort((a, b) => a - b), __work.sort((a, b) => a - b)]; })()`);
  const at = (xs, q) => xs.length ? xs[Math.min(xs.length - 1, Math.floor(q * xs.length))].toFixed(1) : '-';
  times.frames = `${frames.length} frames, median ${at(frames, 0.5)} ms, 95th ${at(frames, 0.95)} ms, ` +
    `worst ${at(frames, 1)} ms; the game's work in them: median ${at(work, 0.5)} ms, ` +
    `95th ${at(work, 0.95)} ms, worst ${at(work, 1)} ms`;
  await shot(page, '10-second-level.png', 1500);

  // The phone turned: the canvas follows the viewport, then back.
  await page.turn(844, 390);
  const turned = await page.until('the canvas to follow the turn', async () => {
    const c = await page.eval(`[document.getElementById('canvas').width, document.getElementById('canvas').height]`);
    return c[0] === 844 * 3 && c[1] === 390 * 3 ? c : null;
  }, 5);
  check('turned to landscape, the canvas fills the new viewport', true, turned.join('x'));
  await shot(page, '10b-landscape.png', 800);
  await page.turn(390, 844);
  await page.until('the canvas back in portrait', async () =>
    page.eval(`document.getElementById('canvas').width === 390 * 3`), 5);

  // The tab hidden: the application pauses at once, from the page's own
  // event (no animation frame comes to a hidden tab): the player file is
  // saved, and the level shows its pause popup when the tab is back.
  const saves = () => page.console.filter((l) => l === 'save data').length;
  const savedBefore = saves();
  const other = await browser.send('Target.createTarget', { url: 'about:blank' });
  await browser.send('Target.activateTarget', { targetId: other.targetId });
  await page.until('the page to be hidden', async () => (await page.eval('document.visibilityState')) === 'hidden', 5);
  await page.until('the pause to save the player file', async () => saves() > savedBefore, 5);
  check('a hidden tab pauses the game and saves the player file', true);
  await browser.send('Target.closeTarget', { targetId: other.targetId });
  await page.until('the page to be shown again', async () => (await page.eval('document.visibilityState')) === 'visible', 5);
  await sleep(1000);
  const home = await probe(page, 'text:Home');
  check('back in the tab, the level waits on its pause popup', !!home.at, home.error ?? '');
  await page.screenshot(join(shots, '11-paused-after-hidden.png'));

  // 4. With a content server: the same origin's content/ folder.
  const served = server.log().length;
  await page.goto(server.url + '?content=content/&skip-intro');
  await page.until('the boot with a content server', async () => page.logged('Boot done'), 30);
  await waitScreen(page, 'ClickToPlay', 30);
  const requests = server.log().slice(served);
  check('the content-pack manifest is fetched from the server',
    /GET \/content\/unc\/WebGL\/WebGL\.z\?rnd=\d+ HTTP\/1\.1" 200/.test(requests));
  // Its packs are the page's own (same hashes), so the built-in copies
  // serve and nothing more is downloaded; a manifest that failed would
  // have been logged.
  check('the fetched manifest was read', !page.logged('Error loading dataT') && !page.logged('ManifestError'));
  await shot(page, '12-title-with-server.png', 800);
  check('no script error in the page', page.errors.length === 0, page.errors.join(' | '));
} catch (e) {
  failures++;
  console.log('FAIL ' + e.message);
  await page.screenshot(join(shots, 'failure.png')).catch(() => {});
  console.log('--- last console lines ---\n' + page.console.slice(-30).join('\n'));
} finally {
  await browser.close();
  server.proc.kill();
}

console.log(`navigation to main(): ${times.main ?? '-'} ms; to the first menu frame: ${times.menu ?? '-'} ms`);
console.log(`frames while pairs fly: ${times.frames ?? '-'}`);
console.log(`${passes} passed, ${failures} failed`);
process.exit(failures ? 1 : 0);
