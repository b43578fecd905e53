// Runs before the game's code: the command line from the page's address, the
// data folder from IndexedDB, the page's events the engine takes as input.
(function () {
  var query = new URLSearchParams(location.search);
  var args = (query.get('args') || '').split(/\s+/).filter(function (a) { return a.length; });
  // The page is the window: it fills the viewport at the device's pixel ratio.
  if (args.indexOf('--window') < 0 && args.indexOf('--fullscreen') < 0)
    args.push('--window', Math.max(64, innerWidth) + 'x' + Math.max(64, innerHeight));
  Module['arguments'] = args;
  // The game's environment settings (VEYRANT_*), as &env=NAME=VALUE.
  var env = {};
  query.getAll('env').forEach(function (kv) {
    var i = kv.indexOf('=');
    if (i > 0 && /^VEYRANT_[A-Z0-9_]+$/.test(kv.substring(0, i))) env[kv.substring(0, i)] = kv.substring(i + 1);
  });
  Module['print'] = function (t) { console.log(t); };
  Module['printErr'] = function (t) { console.log(t); };
  if (!Module['canvas']) Module['canvas'] = document.getElementById('canvas');

  var DATA = '/data';
  var syncing = false, again = false, timer = 0;
  function persistNow() {
    clearTimeout(timer);
    timer = 0;
    if (syncing) { again = true; return; }
    syncing = true;
    FS.syncfs(false, function (err) {
      syncing = false;
      if (err) console.log('veyrant: saving the data folder failed: ' + err);
      else console.log('veyrant: data saved');
      if (again) { again = false; persistNow(); }
    });
  }
  Module['veyrantPersistSoon'] = function () {
    if (!timer) timer = setTimeout(persistNow, 150);
  };
  // A hidden page may be closed without another word.
  document.addEventListener('visibilitychange', function () {
    if (document.visibilityState === 'hidden') persistNow();
  });
  addEventListener('pagehide', persistNow);

  Module['preRun'] = (Module['preRun'] || []).concat([function () {
    ENV['XDG_DATA_HOME'] = DATA;
    ENV['VEYRANT_RES_ROOT'] = '/app';
    for (var k in env) ENV[k] = env[k];
    FS.mkdir(DATA);
    FS.mount(IDBFS, {}, DATA);
    addRunDependency('veyrant-data');
    FS.syncfs(true, function (err) {
      if (err) console.log('veyrant: reading the stored data folder failed (' + err + '); starting fresh');
      removeRunDependency('veyrant-data');
    });
  }]);

  // Tilt: the phone's accelerometer in the screen's frame (the game runs in
  // landscape; the readings come in the device's natural one).
  function motion(e) {
    var g = e.accelerationIncludingGravity;
    if (!g || g.x === null || !Module['_veyrant_device_motion']) return;
    var angle = (screen.orientation && screen.orientation.angle) || window.orientation || 0;
    var x = g.x, y = g.y;
    if (angle === 90) { x = -g.y; y = g.x; }
    else if (angle === 270 || angle === -90) { x = g.y; y = -g.x; }
    Module['_veyrant_device_motion'](x, y, g.z || 0);
  }
  addEventListener('devicemotion', motion);

  // The first tap may ask for what only a gesture can: the motion sensor
  // (some mobile browsers), fullscreen and the landscape lock.
  function firstTap() {
    removeEventListener('touchend', firstTap, true);
    removeEventListener('mouseup', firstTap, true);
    if (typeof DeviceMotionEvent !== 'undefined' && DeviceMotionEvent.requestPermission)
      DeviceMotionEvent.requestPermission().catch(function () {});
    var el = document.documentElement;
    if (!document.fullscreenElement && el.requestFullscreen && matchMedia('(pointer: coarse)').matches &&
        query.get('fullscreen') !== '0')
      el.requestFullscreen().then(function () {
        if (screen.orientation && screen.orientation.lock) return screen.orientation.lock('landscape');
      }).catch(function () {});
  }
  addEventListener('touchend', firstTap, true);
  addEventListener('mouseup', firstTap, true);

  // The back gesture as the phone's back key: one history entry stays ahead.
  history.pushState({ veyrant: 1 }, '');
  addEventListener('popstate', function () {
    history.pushState({ veyrant: 1 }, '');
    if (Module['_veyrant_back_key']) Module['_veyrant_back_key']();
  });
})();

// SDL's audio asks for this helper, which this emscripten's runtime does not
// have yet: a suspended audio context resumes on the first gesture.
function autoResumeAudioContext(ctx, elements) {
  if (!elements) elements = [document, document.getElementById('canvas')];
  ['keydown', 'mousedown', 'touchstart'].forEach(function (type) {
    elements.forEach(function (el) {
      if (!el) return;
      el.addEventListener(type, function resume() {
        if (ctx.state === 'suspended') ctx.resume();
        el.removeEventListener(type, resume);
      });
    });
  });
}
