// The page's side of the game, run before main(): the command line from
// the page's address and size, the persistent folder on IndexedDB, and the
// intro clip's <video> element. The performance marks "mahjong:..." time
// the start-up (bench/web_startup.mjs reads them).

Module.arguments = Module.arguments || [];
(function () {
  const query = new URLSearchParams(location.search);
  const args = Module.arguments;
  // The window is the viewport, in CSS pixels; SDL scales the canvas by the
  // device-pixel ratio and follows resizes and turns of the phone itself.
  args.push('--size', Math.max(1, innerWidth) + 'x' + Math.max(1, innerHeight));
  // ?content=URL: the content server, relative to this page by default
  // (same origin); without it the game plays its built-in packs.
  const content = query.get('content');
  if (content !== null) args.push('--content-url', new URL(content || '.', location.href).href);
  if (query.has('skip-intro')) args.push('--skip-intro');
  const seed = query.get('seed');
  if (seed !== null && /^[0-9]+$/.test(seed)) args.push('--seed', seed);
})();

// The player's files are read back from IndexedDB while the game's code
// is still compiling: preInit runs as soon as this script has loaded (the
// file system exists by then), and main() waits for them.
Module.preInit = Module.preInit || [];
Module.preInit.push(function () {
  FS.mkdir('/persistent');
  FS.mount(IDBFS, {}, '/persistent');
  addRunDependency('persistent');
  FS.syncfs(true, function (err) {
    if (err) console.error('persistent folder not restored: ' + err);
    performance.mark('mahjong:restored');
    removeRunDependency('persistent');
  });
});

Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
  performance.mark('mahjong:prerun');
  ENV.MAHJONG_DATA_DIR = '/persistent';
  ENV.MAHJONG_SHARE_DIR = '/share/mahjong';
});

// Every atomic write asks for a copy back to IndexedDB; writes that come
// while one is running are folded into one more after it.
(function () {
  let running = false, again = false;
  Module.mahjongSyncPersistent = function () {
    if (running) { again = true; return; }
    running = true;
    FS.syncfs(false, function done(err) {
      if (err) console.error('persistent folder not saved: ' + err);
      Module.mahjongSyncCount = (Module.mahjongSyncCount || 0) + 1;
      if (again) { again = false; FS.syncfs(false, done); return; }
      running = false;
    });
  };
})();

// The game's clips (the intro), each in a <video> over the canvas made by
// the page's mahjongClipElement, with its states (web/shell.html).
Module.mahjongVideo = (function () {
  const clips = new Map();
  let next = 1;
  return {
    open: function (path) {
      // The page's own intro, already playing since the page loaded: the
      // game takes it over as it stands, running or ended.
      let clip = window.mahjongIntro;
      const intro = /(^|\/)video\/intro\.webm$/.test(path);
      if (clip && intro) {
        window.mahjongIntro = null;
      } else {
        // The intro is not in the preload: its one copy is the page's own.
        let url = 'intro.webm';
        if (!intro) {
          let bytes;
          try { bytes = FS.readFile(path); } catch (e) { return 0; }
          url = URL.createObjectURL(new Blob([bytes], { type: 'video/webm' }));
        }
        clip = { url: url, state: 0 };
        const v = mahjongClipElement(url, clip);
        v.style.visibility = 'hidden';
        document.body.appendChild(v);
      }
      const id = next++;
      clips.set(id, clip);
      return id;
    },
    play: function (id) {
      const c = clips.get(id);
      if (!c) return;
      // A clip the page started goes on where it is (or stays ended).
      if (c.started) { c.started = false; return; }
      c.v.style.visibility = 'visible';
      c.state = 1;
      const p = c.v.play();
      if (p && p.catch) p.catch(function () { c.state = 3; });
    },
    rewind: function (id) {
      const c = clips.get(id);
      if (!c) return;
      c.v.pause();
      c.v.currentTime = 0;
      c.state = 0;
    },
    state: function (id) { const c = clips.get(id); return c ? c.state : 3; },
    time: function (id) { const c = clips.get(id); return c ? c.v.currentTime : 0; },
    length: function (id) {
      const c = clips.get(id);
      return c && isFinite(c.v.duration) ? c.v.duration : 0;
    },
    size: function (id, axis) {
      const c = clips.get(id);
      return c ? (axis ? c.v.videoHeight : c.v.videoWidth) : 0;
    },
    close: function (id) {
      const c = clips.get(id);
      if (!c) return;
      c.v.pause();
      c.v.remove();
      if (c.url) URL.revokeObjectURL(c.url);
      clips.delete(id);
    },
  };
})();
