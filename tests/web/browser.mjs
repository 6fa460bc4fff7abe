// Headless Chromium driven through its DevTools protocol, with nothing but
// node's own WebSocket (node 20: --experimental-websocket): a phone-sized
// page with touch, taps as real touch events, the console, screenshots.
import { spawn } from 'node:child_process';
import { mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';

// The page's folder served as scripts/web serve serves it (Python's
// http.server on 127.0.0.1, a free port); log() is what it printed, one
// line a request.
export function servePage(dir) {
  return new Promise((resolve, reject) => {
    const p = spawn('python3', ['-u', '-m', 'http.server', '--bind', '127.0.0.1', '--directory', dir, '0'],
      { stdio: ['ignore', 'pipe', 'pipe'] });
    let text = '';
    const onData = (d) => {
      text += d;
      const m = text.match(/port (\d+)/);
      if (m) resolve({ proc: p, url: `http://127.0.0.1:${m[1]}/`, log: () => text });
    };
    p.stdout.on('data', onData);
    p.stderr.on('data', (d) => { text += d; });
    p.on('exit', (code) => reject(new Error(`server exited (${code}): ${text}`)));
  });
}

export function findChromium() {
  for (const name of [process.env.CHROMIUM, '/usr/bin/chromium', '/usr/bin/chromium-browser']) {
    if (name) return name;
  }
  throw new Error('no chromium: set CHROMIUM or install Debian\'s chromium');
}

export async function launch({ width = 390, height = 844, scale = 3 } = {}) {
  const profile = mkdtempSync(join(tmpdir(), 'mahjong-web-check-'));
  const args = [
    '--headless=new', '--remote-debugging-port=0', `--user-data-dir=${profile}`,
    '--no-first-run', '--disable-background-networking', '--disable-component-update',
    '--disable-sync', '--disable-quic', '--disable-gpu',
    // WebGL on the CPU: the machine has no graphics card.
    '--enable-unsafe-swiftshader', '--use-angle=swiftshader',
    // The intro clip is muted, which needs no gesture anyway; this keeps a
    // stricter build from refusing it.
    '--autoplay-policy=no-user-gesture-required',
    'about:blank',
  ];
  // Chromium will not start as root without it; an ordinary user keeps the sandbox.
  if (process.getuid?.() === 0) args.unshift('--no-sandbox');
  const proc = spawn(findChromium(), args, { stdio: ['ignore', 'ignore', 'pipe'] });
  const wsUrl = await new Promise((resolve, reject) => {
    let text = '';
    const timer = setTimeout(() => reject(new Error('chromium did not start:\n' + text)), 30000);
    proc.stderr.on('data', (d) => {
      text += d;
      const m = text.match(/DevTools listening on (ws:\/\/\S+)/);
      if (m) { clearTimeout(timer); resolve(m[1]); }
    });
    proc.on('exit', (code) => reject(new Error(`chromium exited (${code}):\n` + text)));
  });
  const browser = new Browser(proc, profile, new WebSocket(wsUrl));
  await browser.opened;
  const { targetId } = await browser.send('Target.createTarget', { url: 'about:blank' });
  const { sessionId } = await browser.send('Target.attachToTarget', { targetId, flatten: true });
  const page = new Page(browser, sessionId, { width, height, scale });
  await page.setUp();
  return { browser, page };
}

class Browser {
  constructor(proc, profile, ws) {
    this.proc = proc;
    this.profile = profile;
    this.ws = ws;
    this.nextId = 1;
    this.waiting = new Map();
    this.listeners = [];
    this.opened = new Promise((resolve, reject) => {
      ws.addEventListener('open', resolve);
      ws.addEventListener('error', reject);
    });
    ws.addEventListener('message', (e) => {
      const msg = JSON.parse(e.data);
      if (msg.id && this.waiting.has(msg.id)) {
        const { resolve, reject, method } = this.waiting.get(msg.id);
        this.waiting.delete(msg.id);
        if (msg.error) reject(new Error(`${method}: ${msg.error.message}`));
        else resolve(msg.result);
      } else if (msg.method) {
        for (const l of this.listeners) l(msg);
      }
    });
  }

  send(method, params = {}, sessionId) {
    const id = this.nextId++;
    const msg = { id, method, params };
    if (sessionId) msg.sessionId = sessionId;
    return new Promise((resolve, reject) => {
      this.waiting.set(id, { resolve, reject, method });
      this.ws.send(JSON.stringify(msg));
    });
  }

  async close() {
    try { await this.send('Browser.close'); } catch { /* already gone */ }
    this.ws.close();
    await new Promise((r) => (this.proc.exitCode !== null ? r() : this.proc.on('exit', r)));
    rmSync(this.profile, { recursive: true, force: true });
  }
}

class Page {
  constructor(browser, sessionId, viewport) {
    this.browser = browser;
    this.sessionId = sessionId;
    this.viewport = viewport;
    this.console = [];  // every console line, in order
    this.errors = [];
    browser.listeners.push((msg) => {
      if (msg.sessionId !== sessionId) return;
      if (msg.method === 'Runtime.consoleAPICalled') {
        const text = msg.params.args.map((a) => a.value ?? a.description ?? '').join(' ');
        this.console.push(text);
      } else if (msg.method === 'Runtime.exceptionThrown') {
        const d = msg.params.exceptionDetails;
        this.errors.push(d.exception?.description ?? d.text);
      } else if (msg.method === 'Page.loadEventFired') {
        this.loaded = true;
      }
    });
  }

  send(method, params) { return this.browser.send(method, params, this.sessionId); }

  async setUp() {
    await this.send('Page.enable');
    await this.send('Runtime.enable');
    await this.turn(this.viewport.width, this.viewport.height);
    await this.send('Emulation.setTouchEmulationEnabled', { enabled: true, maxTouchPoints: 5 });
  }

  // The phone's screen, held upright or on its side (wider than tall).
  async turn(width, height) {
    const landscape = width > height;
    await this.send('Emulation.setDeviceMetricsOverride', {
      width, height, deviceScaleFactor: this.viewport.scale, mobile: true,
      screenOrientation: landscape ? { type: 'landscapePrimary', angle: 90 } : { type: 'portraitPrimary', angle: 0 },
    });
  }

  async goto(url) {
    this.loaded = false;
    this.console.length = 0;
    await this.send('Page.navigate', { url });
  }

  async reload() {
    this.loaded = false;
    this.console.length = 0;
    await this.send('Page.reload', { ignoreCache: false });
  }

  async eval(expression) {
    const r = await this.send('Runtime.evaluate', { expression, returnByValue: true, awaitPromise: true });
    if (r.exceptionDetails) throw new Error(`in page: ${r.exceptionDetails.exception?.description ?? r.exceptionDetails.text}`);
    return r.result.value;
  }

  // A finger down and up at a point of the page (CSS pixels).
  async tap(x, y) {
    const point = [{ x, y, radiusX: 4, radiusY: 4, force: 1, id: 1 }];
    await this.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: point });
    // The finger stays down across two of the page's frames, as a real
    // one does: on a loaded machine a down and up 60 ms apart could fall
    // into one frame.
    await sleep(60);
    await this.eval('new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r)))');
    await this.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
  }

  // A key pressed and released (the phone's back key arrives as Escape).
  async key(key, code = key, keyCode = 27) {
    for (const type of ['rawKeyDown', 'keyUp'])
      await this.send('Input.dispatchKeyEvent', { type, key, code, windowsVirtualKeyCode: keyCode });
  }

  async screenshot(file) {
    const { data } = await this.send('Page.captureScreenshot', { format: 'png' });
    writeFileSync(file, Buffer.from(data, 'base64'));
  }

  // Polls `fn` (async, answering a value or a falsy one) until it answers or time runs out.
  async until(what, fn, seconds = 20) {
    const end = Date.now() + seconds * 1000;
    for (;;) {
      const v = await fn();
      if (v) return v;
      if (Date.now() > end) throw new Error(`timed out after ${seconds} s waiting for ${what}`);
      await sleep(100);
    }
  }

  logged(text) { return this.console.some((l) => l.includes(text)); }
}

export function sleep(ms) { return new Promise((r) => setTimeout(r, ms)); }
