// The browser build's download and start-up, measured in headless Chromium
// (scripts/web bench; the page must be built: scripts/web).
//
// Download: every file of build/web/ that the page fetches before the game
// runs, raw and gzip -9, per part (the music's share of index.data read
// from the packs the preload holds).
//
// Start-up, from navigation (performance.timeOrigin) on a phone-sized page,
// each phase from the page's own clocks: the fetches (Resource Timing),
// the WebAssembly compile and instantiate (WebAssembly.instantiate*
// wrapped), the preload unpacked and the persistent folder restored from
// IndexedDB (the page's performance marks, app/mahjong/web/pre.js), main(),
// the intro clip's start and end (its <video>), "Boot done", and the first
// interactive frame: the first animation frame in which the game takes a
// tap. On a first run that is the tutorial's board taking taps
// (mahjong_probe "takesTaps"); on a return visit, the title screen with its
// "Play" button on screen. The intro clip cannot be tapped past (the game's
// boot plays it to its end), so runs with ?skip-intro show the part that
// is ours alone.
//
// Usage: node --experimental-websocket bench/web_startup.mjs [RUNS]
// Prints one line per run and the median of each phase.
import { readdirSync, readFileSync, statSync } from 'node:fs';
import { join, dirname } from 'node:path';
import { fileURLToPath } from 'node:url';
import { gzipSync } from 'node:zlib';
import { launch, servePage, sleep } from '../tests/web/browser.mjs';

const root = join(dirname(fileURLToPath(import.meta.url)), '..');
const pageDir = join(root, 'build', 'web');
const runs = Math.max(1, parseInt(process.argv[2] ?? '3', 10) || 3);
const mib = (n) => (n / 1048576).toFixed(2);

// --- Download -------------------------------------------------------------

function gz(bytes) { return gzipSync(bytes, { level: 9 }).length; }

function download() {
  const rows = [];
  for (const f of readdirSync(pageDir).sort()) {
    const path = join(pageDir, f);
    if (!statSync(path).isFile()) continue;
    const bytes = readFileSync(path);
    rows.push({ name: f, raw: bytes.length, gz: gz(bytes) });
  }
  // The music inside index.data: the packs whose one object is a sound
  // (a RIFF/WAVE or Ogg Vorbis file near the pack's start), found through
  // the preload's file table in index.js.
  let music = { raw: 0, gz: 0 };
  try {
    const js = readFileSync(join(pageDir, 'index.js'), 'utf8');
    const table = JSON.parse(js.match(/loadPackage\((\{"files":.*?\})\)/)[1]);
    const bytes = readFileSync(join(pageDir, 'index.data'));
    for (const f of table.files) {
      if (!f.filename.includes('/ab/')) continue;
      const part = bytes.subarray(f.start, f.end);
      const head = part.subarray(0, 4096).toString('latin1');
      if (!head.includes('WAVEfmt ') && !head.includes('\x01vorbis')) continue;
      music.raw += part.length;
      music.gz += gz(part);
    }
  } catch (e) {
    music = null;
    console.log(`(the music's share of index.data not found: ${e.message})`);
  }
  return { rows, music };
}

// --- Start-up -------------------------------------------------------------

// Runs in the page before its own scripts: wraps the WebAssembly entry
// points and, once the game runs, asks it every animation frame whether it
// takes a tap yet.
const watcher = `(() => {
  const t = window.__startup = {};
  const mark = (k) => { if (!(k in t)) t[k] = performance.now(); };
  for (const name of ['instantiateStreaming', 'instantiate']) {
    const f = WebAssembly[name];
    WebAssembly[name] = function (...args) {
      mark('wasmStart');
      t.wasmStreaming = t.wasmStreaming || name === 'instantiateStreaming';
      const p = f.apply(this, args);
      p.then(() => mark('wasmEnd'), () => {});
      return p;
    };
  }
  // The game's own log lines that mark its boot (its log reaches the
  // console as warnings).
  const lines = { 'Display: ': 'display', 'LoadBundle: groupconfig': 'loading',
                  'Boot done': 'booted', 'Load map: ': 'levelLoad' };
  for (const level of ['log', 'warn']) {
    const original = console[level];
    console[level] = function (...args) {
      const text = String(args[0]);
      for (const k in lines) if (text.startsWith(k)) mark(lines[k]);
      return original.apply(this, args);
    };
  }
  const probe = (q) => JSON.parse(Module.ccall('mahjong_probe', 'string', ['string'], [q]));
  const frame = () => {
    if (!t.firstFrame && document.querySelector('video.mahjong-clip')) mark('clipOpened');
    const v = document.querySelector('video.mahjong-clip');
    if (v && !v.__watched) {
      v.__watched = true;
      v.addEventListener('playing', () => mark('clipPlaying'));
      v.addEventListener('ended', () => mark('clipEnded'));
    }
    if (typeof Module === 'object' && Module.calledRun) {
      mark('running');
      const s = probe('state');
      if (s.screen !== 'none') mark('menus');
      if ((s.screen === 'Tutorial' || s.screen === 'GamePlay') && s.takesTaps) mark('interactive');
      else if (s.screen === 'ClickToPlay' && probe('text:Play').at) mark('interactive');
    }
    if (!('interactive' in t)) requestAnimationFrame(frame);
  };
  requestAnimationFrame(frame);
})()`;

async function measure(page, url, firstRun) {
  await page.goto(url);
  await page.until('the first interactive frame', async () =>
    page.eval(`window.__startup && window.__startup.interactive !== undefined`), 60);
  return page.eval(`(() => {
    const t = Object.assign({}, window.__startup);
    const res = (name) => performance.getEntriesByType('resource').find((e) => e.name.endsWith('/' + name));
    for (const f of ['index.js', 'index.wasm', 'index.data']) {
      const e = res(f);
      if (e) { t[f + ' start'] = e.startTime; t[f + ' done'] = e.responseEnd; }
    }
    const nav = performance.getEntriesByType('navigation')[0];
    t.html = nav ? nav.responseEnd : 0;
    for (const m of performance.getEntriesByType('mark'))
      if (m.name.startsWith('mahjong:')) t[m.name.slice(8)] = m.startTime;
    return t;
  })()`).then((t) => ({ ...t, firstRun }));
}

// The phases of one run, in ms from navigation.
function phases(t) {
  const d = (a, b) => (t[a] !== undefined && t[b] !== undefined ? t[b] - t[a] : undefined);
  return {
    'html': t.html,
    'js fetched': t['index.js done'],
    'wasm fetched': t['index.wasm done'],
    'data fetched': t['index.data done'],
    'wasm compiled': t.wasmEnd,
    'compile (ms)': d('wasmStart', 'wasmEnd'),
    'preRun': t.prerun,
    'IDBFS restored': t.restored,
    'main()': t.main,
    'window open': t.display,
    'intro playing': t.clipPlaying,
    'intro ended': t.clipEnded,
    'loading scene': t.loading,
    'menus built': t.menus,
    'Boot done': t.booted,
    'level load': t.levelLoad,
    'first interactive': t.interactive,
  };
}

function table(title, results) {
  console.log(`\n${title}`);
  const keys = Object.keys(phases(results[0]));
  const med = (xs) => {
    const v = xs.filter((x) => x !== undefined).sort((a, b) => a - b);
    return v.length ? v[Math.floor(v.length / 2)] : undefined;
  };
  for (const k of keys) {
    const xs = results.map((r) => phases(r)[k]);
    const f = (x) => (x === undefined ? '     -' : x.toFixed(0).padStart(6));
    console.log(`  ${k.padEnd(18)} ${xs.map(f).join(' ')}   median ${f(med(xs))}`);
  }
  console.log(`  streaming compile: ${results.every((r) => r.wasmStreaming) ? 'yes' : 'no'}`);
  // With the clip: the part the clip's own length fixes, and the rest.
  const m = (k) => med(results.map((r) => phases(r)[k]));
  const [start, end, ready] = [m('intro playing'), m('intro ended'), m('first interactive')];
  if (start !== undefined && end !== undefined && ready !== undefined)
    console.log(`  first interactive ${ready.toFixed(0)} = clip start ${start.toFixed(0)} + clip ` +
                `${(end - start).toFixed(0)} + fade 300 + the rest ${(ready - end - 300).toFixed(0)} (medians)`);
}

const { rows, music } = download();
let raw = 0, gzTotal = 0;
console.log('download (MiB)            raw     gzip');
for (const r of rows) {
  raw += r.raw;
  gzTotal += r.gz;
  console.log(`  ${r.name.padEnd(22)} ${mib(r.raw).padStart(6)}   ${mib(r.gz).padStart(6)}`);
}
if (music) console.log(`  ${'(music in index.data)'.padEnd(22)} ${mib(music.raw).padStart(6)}   ${mib(music.gz).padStart(6)}`);
console.log(`  ${'total'.padEnd(22)} ${mib(raw).padStart(6)}   ${mib(gzTotal).padStart(6)}`);

const server = await servePage(pageDir);
try {
  for (const [title, query] of [['with the intro clip', ''], ['with ?skip-intro', '?skip-intro']]) {
    const first = [], again = [];
    for (let i = 0; i < runs; i++) {
      // A fresh profile each run: nothing cached, no player file.
      const { browser, page } = await launch({ width: 390, height: 844, scale: 3 });
      try {
        await page.send('Page.addScriptToEvaluateOnNewDocument', { source: watcher });
        first.push(await measure(page, server.url + query, true));
        await sleep(1500);  // the first run's player file reaches IndexedDB
        again.push(await measure(page, server.url + query, false));
      } finally {
        await browser.close();
      }
    }
    table(`first run (fresh profile), ${title}: ms from navigation, ${runs} runs`, first);
    table(`return visit (player file in IndexedDB, files in the HTTP cache), ${title}`, again);
  }
} finally {
  server.proc.kill();
}
