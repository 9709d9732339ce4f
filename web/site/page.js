// The page around the game: canvas size, loading bar, WebGL 2 check, touch rules,
// background pause and save, offline play.
(function () {
  'use strict';
  const canvas = document.getElementById('canvas');
  const overlay = document.getElementById('overlay');
  const fill = document.getElementById('fill');
  const message = document.getElementById('message');
  const bar = document.getElementById('bar');

  function fail(text) {
    bar.classList.add('hidden');
    message.textContent = text;
    overlay.classList.remove('hidden');
    console.error('hoplane: ' + text);
  }

  // No WebGL 2: say so plainly, and load nothing.
  const probe = document.createElement('canvas').getContext('webgl2');
  if (!probe) {
    fail('Hoplane needs WebGL 2, which this browser or device does not offer. ' +
         'Try an up-to-date Chrome, Firefox or Safari, or turn hardware acceleration on.');
    return;  // the game's module is never fetched
  }

  // The canvas fills the screen; SDL (a resizable window with high-DPI on) sizes the
  // drawing buffer to it times the device pixel ratio and follows window resizes and
  // turns of the phone. The game keeps its screens' edges clear of the safe-area insets
  // (a notch, rounded corners, the home bar), handed over in drawing-buffer pixels.
  const safe = document.getElementById('safe');
  function sendSafeArea() {
    if (!window.Module || !Module.calledRun || !Module._hoplane_web_safe_area) return;
    const st = getComputedStyle(safe);
    const px = (v) => Math.round((parseFloat(v) || 0) * (window.devicePixelRatio || 1));
    Module._hoplane_web_safe_area(px(st.paddingLeft), px(st.paddingRight), px(st.paddingBottom),
                                  px(st.paddingTop));
  }
  window.addEventListener('resize', () => setTimeout(sendSafeArea, 0));
  window.addEventListener('orientationchange', () => setTimeout(sendSafeArea, 100));

  // No scrolling, zooming, double-tap zoom or text selection on touch.
  const stop = (e) => { if (e.cancelable) e.preventDefault(); };
  document.addEventListener('touchmove', stop, { passive: false });
  document.addEventListener('gesturestart', stop);
  document.addEventListener('dblclick', stop);
  document.addEventListener('selectstart', stop);

  // Background: the game pauses and saves; its progress goes to IndexedDB.
  let hidden = false;
  function toBackground() {
    if (hidden || !window.Module || !Module.calledRun) return;
    hidden = true;
    Module._hoplane_web_pause();
  }
  function toForeground() {
    if (!hidden || !window.Module || !Module.calledRun) return;
    hidden = false;
    Module._hoplane_web_resume();
  }
  document.addEventListener('visibilitychange', () => {
    if (document.visibilityState === 'hidden') toBackground(); else toForeground();
  });
  window.addEventListener('pagehide', toBackground);
  window.addEventListener('pageshow', toForeground);

  window.Module = {
    canvas: canvas,
    print: (t) => console.log(t),
    printErr: (t) => console.warn(t),
    setStatus: (text) => {
      const m = /\((\d+(?:\.\d+)?)\/(\d+)\)/.exec(text || '');
      if (m) fill.style.width = (100 * Number(m[1]) / Number(m[2])).toFixed(1) + '%';
    },
    monitorRunDependencies: () => {},
    onFirstFrame: () => {
      overlay.classList.add('hidden');
      sendSafeArea();
      window.hoplaneFirstFrameMs = performance.now();
    },
    onFatal: (text) => fail('Hoplane could not start: ' + text + '.'),
    onAbort: (what) => fail('Hoplane stopped: ' + what),
    preRun: [() => { message.textContent = 'Starting…'; fill.style.width = '100%'; }],
  };
  // The test hook: the player's walker ("started z"), or "" before a level is loaded.
  window.hoplaneWalker = () => (Module.calledRun ? UTF8ToString(Module._hoplane_web_walker()) : '');

  const script = document.createElement('script');
  script.src = 'hoplane.js';
  script.async = true;
  script.onerror = () => fail('Hoplane could not be downloaded. Check the connection and reload.');
  document.body.appendChild(script);

  if ('serviceWorker' in navigator && location.protocol !== 'file:') {
    navigator.serviceWorker.register('sw.js').catch((e) => console.warn('hoplane: no offline play: ' + e));
  }
})();
