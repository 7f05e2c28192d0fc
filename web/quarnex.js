// The page around the magazine: the start screen, the canvas and its events, the sound
// output and the end. The magazine's side is display/window_web.cpp and
// platform/audio_web.cpp, which call the functions of Module.qx.

// The sound mixer, run as an AudioWorklet where one can load and by a script processor where
// not: one queue of stereo samples per stream (intro tunes, modules), summed.
const qxMixerSource = `
const QX_PRIME = 2646;  // 60 ms
class QxQueues {
  constructor() { this.streams = [[], []]; this.offsets = [0, 0]; this.queued = [0, 0]; this.priming = [true, true]; this.played = 0; this.short = 0; }
  push(stream, samples) {
    // A stream that ran dry waits for a little sound in hand before it plays again, so that
    // the page's frames may come late by that much without a gap.
    if (this.queued[stream] === 0) this.priming[stream] = true;
    this.streams[stream].push(samples); this.queued[stream] += samples.length / 2;
    if (this.queued[stream] >= QX_PRIME) this.priming[stream] = false;
  }
  fill(left, right) {
    left.fill(0); right.fill(0);
    for (let s = 0; s < 2; ++s) {
      if (this.priming[s]) continue;
      const queue = this.streams[s];
      let i = 0;
      while (i < left.length && queue.length) {
        const chunk = queue[0];
        let at = this.offsets[s];
        for (; i < left.length && at < chunk.length; ++i, at += 2) { left[i] += chunk[at]; right[i] += chunk[at + 1]; }
        this.queued[s] -= (at - this.offsets[s]) / 2;
        if (at >= chunk.length) { queue.shift(); this.offsets[s] = 0; } else { this.offsets[s] = at; }
      }
      // Ran dry: a gap in the sound, or the stream's end.
      if (i < left.length) { ++this.short; this.priming[s] = true; }
    }
    this.played += left.length;
  }
}
`;
const qxWorkletSource = qxMixerSource + `
class QxMixer extends AudioWorkletProcessor {
  constructor() {
    super();
    this.queues = new QxQueues();
    this.port.onmessage = (e) => this.queues.push(e.data.stream, e.data.samples);
    this.reported = 0;
  }
  process(inputs, outputs) {
    const out = outputs[0];
    this.queues.fill(out[0], out[1] || out[0]);
    // Every 23 ms, so that a page woken only by these reports (its timers held back while it
    // is hidden) hears of a queue under 40 ms while some 17 ms of it are left.
    if (this.queues.played - this.reported >= 1024) {
      this.reported = this.queues.played;
      this.port.postMessage({ played: this.queues.played, queued: Math.max(...this.queues.queued), short: this.queues.short });
    }
    return true;
  }
}
registerProcessor('qx-mixer', QxMixer);
`;

Module.qx = {
  events: [],
  canvas: null,
  context: null,
  frame: null,
  wakeUp: null,
  timer: 0,
  sound: null,
  soundQueued: 0,
  soundPlayed: 0,
  soundShort: 0,
  wheelRest: 0,

  // ---- for the magazine ----
  nextEvent(out) {
    const event = this.events.shift();
    if (!event) return 0;
    for (let i = 0; i < 4; ++i) HEAP32[(out >> 2) + i] = event[i] || 0;
    return 1;
  },
  canvasSize(out) {
    const c = this.canvas;
    HEAP32[out >> 2] = c.width; HEAP32[(out >> 2) + 1] = c.height;
    HEAP32[(out >> 2) + 2] = c.clientWidth; HEAP32[(out >> 2) + 3] = c.clientHeight;
  },
  draw(rgba, width, height, layout) {
    if (!this.frame || this.frame.canvas.width !== width || this.frame.canvas.height !== height) {
      const canvas = document.createElement('canvas');
      canvas.width = width; canvas.height = height;
      const context = canvas.getContext('2d');
      this.frame = { canvas, context, image: context.createImageData(width, height), enlarged: null };
    }
    const f = this.frame;
    f.image.data.set(HEAPU8.subarray(rgba, rgba + width * height * 4));
    f.context.putImageData(f.image, 0, 0);
    const [x, y, w, h, prescale, smooth] = HEAP32.subarray(layout >> 2, (layout >> 2) + 6);
    const c = this.context;
    c.fillStyle = '#000';
    c.fillRect(0, 0, this.canvas.width, this.canvas.height);
    let source = f.canvas;
    if (smooth && prescale > 1) {
      // Whole pixels first, then one smooth step for the rest: the desktop's sharp rule.
      if (!f.enlarged || f.enlarged.width !== width * prescale) {
        f.enlarged = document.createElement('canvas');
        f.enlarged.width = width * prescale; f.enlarged.height = height * prescale;
      }
      const e = f.enlarged.getContext('2d');
      e.imageSmoothingEnabled = false;
      e.drawImage(f.canvas, 0, 0, f.enlarged.width, f.enlarged.height);
      source = f.enlarged;
    }
    c.imageSmoothingEnabled = !!smooth;
    c.drawImage(source, x, y, w, h);
    this.placed = [x, y, w, h, width, height];
    ++this.frames;
  },
  wait(seconds) {
    return new Promise((resolve) => {
      this.wakeUp = resolve;
      this.timer = setTimeout(() => { this.wakeUp = null; resolve(); }, Math.max(0, seconds * 1000));
    });
  },
  wake() {
    if (!this.wakeUp) return;
    clearTimeout(this.timer);
    const resolve = this.wakeUp;
    this.wakeUp = null;
    resolve();
  },
  audio(stream, channels, samples, count) {
    if (!this.sound) return;
    const frames = count / channels;
    const out = new Float32Array(frames * 2);
    const base = samples >> 1;
    for (let i = 0; i < frames; ++i) {
      const l = HEAP16[base + i * channels] / 32768;
      out[2 * i] = l;
      out[2 * i + 1] = channels === 2 ? HEAP16[base + i * 2 + 1] / 32768 : l;
    }
    this.sound.push(stream, out);
    this.pushed += frames;
  },
  pushed: 0,
  // The issue the page carries (null for none; empty when its text is not base64).
  carried: undefined,
  carriedIssue() {
    if (this.carried === undefined) {
      const element = document.getElementById('issue');
      const text = element ? element.textContent.replace(/\s+/g, '') : '';
      try {
        this.carried = text ? Uint8Array.from(atob(text), (c) => c.charCodeAt(0)) : null;
      } catch (error) {
        this.carried = new Uint8Array(0);
      }
    }
    return this.carried;
  },
  issueSize() {
    const carried = this.carriedIssue();
    return carried ? carried.length : -1;
  },
  copyIssue(out) {
    HEAPU8.set(this.carriedIssue(), out);
  },
  error(text) {
    console.error(text);
    document.getElementById('status').textContent = text;
  },
  frames: 0,

  // ---- the open article beside the canvas, and the address ----
  address: null,   // [article, line] of the address the page was opened with
  wanted: null,    // [article, line] that back or forward asks for
  lineTimer: 0,
  parseAddress(hash) {
    const fields = new URLSearchParams(hash.replace(/^#/, ''));
    const article = parseInt(fields.get('article'), 10);
    const line = parseInt(fields.get('line') || '0', 10);
    if (!(article >= 1 && article <= 20)) return null;
    return [article, line >= 0 ? line : 0];
  },
  addressArticle(line) {
    const address = this.address;
    this.address = null;
    if (!address) return 0;
    HEAP32[line >> 2] = address[1];
    return address[0];
  },
  wantedArticle(line) {
    const wanted = this.wanted;
    this.wanted = null;
    if (!wanted) return 0;
    HEAP32[line >> 2] = wanted[1];
    return wanted[0];
  },
  articleShown(article, line, title, text) {
    document.body.classList.add('reading');
    document.getElementById('article-title').textContent = title;
    document.getElementById('article-text').textContent = text;
    document.getElementById('announce').textContent = 'Opened ' + title;
    const hash = '#article=' + article + '&line=' + line;
    // An article that back or forward reached keeps its entry; a new one gets its own.
    if (this.travelled) { history.replaceState(null, '', hash); this.travelled = false; }
    else if (location.hash !== hash) history.pushState(null, '', hash);
  },
  introShown() {
    if (!this.skipIntro) return;
    // Straight to the reader: Escape, as a reader who skips the intro presses it.
    this.events.push([1, 0x1B]);
    setTimeout(() => this.events.push([2, 0x1B]), 100);
  },
  lineShown(line) {
    clearTimeout(this.lineTimer);
    this.lineTimer = setTimeout(() => {
      const shown = this.parseAddress(location.hash);
      if (shown) history.replaceState(null, '', '#article=' + shown[0] + '&line=' + line);
    }, 250);
  },

  // ---- the page ----
  keyOf(event) {
    const keys = { Escape: 0x1B, KeyQ: 0x1B, ArrowUp: 0x26, ArrowDown: 0x28, PageUp: 0x21, PageDown: 0x22, Home: 0x24,
                   End: 0x23, Numpad8: 0x26, Numpad2: 0x28, Numpad9: 0x21, Numpad3: 0x22, Numpad7: 0x24, Numpad1: 0x23,
                   Digit0: 0x79, Minus: 0x7A, Equal: 0x7B, KeyM: 0x4D };
    for (let i = 1; i <= 12; ++i) keys['F' + i] = 0x6F + i;
    for (let i = 1; i <= 9; ++i) keys['Digit' + i] = 0x6F + i;
    return keys[event.code] || 0;
  },
  listen() {
    const c = this.canvas;
    const push = (event) => { this.events.push(event); };
    window.addEventListener('keydown', (e) => {
      const key = this.keyOf(e);
      if (!key || e.ctrlKey || e.metaKey || e.altKey) return;
      e.preventDefault();
      if (!e.repeat) push([1, key]);
    });
    window.addEventListener('keyup', (e) => {
      const key = this.keyOf(e);
      if (!key) return;
      e.preventDefault();
      push([2, key]);
    });
    window.addEventListener('blur', () => push([6, 0]));
    window.addEventListener('focus', () => push([6, 1]));
    const at = (e) => { const r = c.getBoundingClientRect(); return [3, Math.round(e.clientX - r.left), Math.round(e.clientY - r.top)]; };
    // A finger is not a mouse: see touchStart.
    c.addEventListener('pointermove', (e) => { if (e.pointerType === 'touch') this.touchMove(e, at); else push(at(e)); });
    c.addEventListener('pointerdown', (e) => {
      c.setPointerCapture(e.pointerId);
      e.preventDefault();
      if (e.pointerType === 'touch') { this.touchStart(e, at); return; }
      push(at(e)); push([4, e.button, 1]);
    });
    c.addEventListener('pointerup', (e) => { if (e.pointerType === 'touch') this.touchEnd(e, at); else { push(at(e)); push([4, e.button, 0]); } });
    c.addEventListener('pointercancel', (e) => { if (e.pointerType === 'touch') this.touchEnd(e, at, true); });
    c.addEventListener('contextmenu', (e) => e.preventDefault());
    c.addEventListener('wheel', (e) => {
      e.preventDefault();
      // A notch is 100 pixels or 3 lines of the page's scrolling; fine-grained pads add up.
      this.wheelRest += e.deltaMode === 0 ? e.deltaY / 100 : e.deltaMode === 1 ? e.deltaY / 3 : e.deltaY;
      while (Math.abs(this.wheelRest) >= 1) {
        const notch = Math.sign(this.wheelRest);
        this.wheelRest -= notch;
        push([5, -notch]);
      }
    }, { passive: false });
    const fit = () => {
      const ratio = window.devicePixelRatio || 1;
      c.width = Math.round(c.clientWidth * ratio);
      c.height = Math.round(c.clientHeight * ratio);
    };
    window.addEventListener('resize', fit);
    fit();
  },
  // ---- touch ----
  // One finger: a tap is a click where it lifts; a drag that starts on the scroll bar drags
  // it as the mouse does; any other drag scrolls the page, a wheel notch (4 lines, 48 rows of
  // the frame) for every 48 rows the finger moves.
  touch: null,
  touchSlop: 10,        // CSS pixels a tap may wander
  notchRows: 48,
  // The scroll bar's columns and rows in the frame, both skins' hot ranges widened for a finger.
  barArea: [765, 190, 800, 571],
  placed: null,         // where draw() put the frame: x, y, w, h in canvas pixels, frame width, height
  frameRowsPerCss() {
    const p = this.placed;
    return p ? (this.canvas.height / this.canvas.clientHeight) * (p[5] / p[3]) : 1;
  },
  onScrollBar(e) {
    const p = this.placed;
    if (!p) return false;
    const r = this.canvas.getBoundingClientRect();
    const x = ((e.clientX - r.left) * (this.canvas.width / r.width) - p[0]) * (p[4] / p[2]);
    const y = ((e.clientY - r.top) * (this.canvas.height / r.height) - p[1]) * (p[5] / p[3]);
    const [x0, y0, x1, y1] = this.barArea;
    return x >= x0 && x < x1 && y >= y0 && y < y1;
  },
  touchStart(e, at) {
    document.body.classList.add('touch');
    if (this.touch) return;
    this.touch = { id: e.pointerId, x: e.clientX, y: e.clientY, mode: this.onScrollBar(e) ? 'bar' : 'tap', rest: 0 };
    if (this.touch.mode === 'bar') { this.events.push(at(e)); this.events.push([4, 0, 1]); }
  },
  touchMove(e, at) {
    const t = this.touch;
    if (!t || t.id !== e.pointerId) return;
    if (t.mode === 'bar') { this.events.push(at(e)); return; }
    if (t.mode === 'tap' && Math.hypot(e.clientX - t.x, e.clientY - t.y) > this.touchSlop) t.mode = 'drag';
    if (t.mode !== 'drag') return;
    // The page follows the finger: moving it up scrolls on, as the wheel turned towards the user.
    t.rest -= ((e.clientY - t.y) * this.frameRowsPerCss()) / this.notchRows;
    t.y = e.clientY;
    while (Math.abs(t.rest) >= 1) {
      const notch = Math.sign(t.rest);
      t.rest -= notch;
      this.events.push([5, -notch]);
    }
  },
  touchEnd(e, at, cancelled) {
    const t = this.touch;
    if (!t || t.id !== e.pointerId) return;
    this.touch = null;
    if (t.mode === 'bar') { this.events.push(at(e)); this.events.push([4, 0, 0]); return; }
    if (t.mode !== 'tap' || cancelled) return;
    this.events.push(at(e));
    this.events.push([4, 0, 1]);
    setTimeout(() => this.events.push([4, 0, 0]), 50);
  },
  // The strip over the page for what a finger has no way to do: leave the intro, a tune, a skin.
  tapKey(key) {
    this.events.push([1, key]);
    setTimeout(() => this.events.push([2, key]), 100);
    this.canvas.focus();
  },
  listenToStrip() {
    if (navigator.maxTouchPoints > 0 || matchMedia('(pointer: coarse)').matches) document.body.classList.add('touch');
    document.getElementById('touch-leave').addEventListener('click', () => this.tapKey(0x1B));
    const tune = document.getElementById('touch-tune');
    tune.addEventListener('change', () => {
      if (tune.value) this.tapKey(0x6F + parseInt(tune.value, 10));
      tune.value = '';
    });
    document.getElementById('touch-skin-1').addEventListener('click', () => this.tapKey(0x70));
    document.getElementById('touch-skin-2').addEventListener('click', () => this.tapKey(0x71));
  },

  async startSound() {
    const context = new AudioContext({ sampleRate: 44100, latencyHint: 'interactive' });
    const report = (d) => {
      this.soundPlayed = d.played; this.soundQueued = d.queued; this.soundShort = d.short;
      if (d.queued < 44100 * 0.04) this.wake();
    };
    try {
      const url = URL.createObjectURL(new Blob([qxWorkletSource], { type: 'text/javascript' }));
      await context.audioWorklet.addModule(url);
      const node = new AudioWorkletNode(context, 'qx-mixer', { numberOfInputs: 0, outputChannelCount: [2] });
      node.port.onmessage = (e) => report(e.data);
      node.connect(context.destination);
      this.sound = { push: (stream, samples) => node.port.postMessage({ stream, samples }, [samples.buffer]) };
      this.soundPath = 'worklet';
    } catch (error) {
      // A page opened from disk may not load a worklet: the older processor plays the same.
      const queues = new (new Function(qxMixerSource + 'return QxQueues;')())();
      const node = context.createScriptProcessor(2048, 0, 2);
      node.onaudioprocess = (e) => {
        queues.fill(e.outputBuffer.getChannelData(0), e.outputBuffer.getChannelData(1));
        report({ played: queues.played, queued: Math.max(...queues.queued), short: queues.short });
      };
      node.connect(context.destination);
      this.sound = { push: (stream, samples) => queues.push(stream, samples) };
      this.soundPath = 'script processor';
    }
    await context.resume();
    this.audioContext = context;
  },
  async start() {
    document.getElementById('start').disabled = true;
    if (document.getElementById('fullscreen').checked && document.documentElement.requestFullscreen)
      document.documentElement.requestFullscreen().catch(() => {});
    try { await this.startSound(); } catch (error) { this.error('No sound: ' + error.message); }
    document.body.classList.add('running');
    this.canvas.focus();
    this.listen();
    this.listenToStrip();
    window.addEventListener('popstate', () => {
      const wanted = this.parseAddress(location.hash);
      if (wanted) { this.wanted = wanted; this.travelled = true; }
    });
    this.skipIntro = new URLSearchParams(location.hash.replace(/^#/, '')).has('skipintro');
    const args = [];
    const scale = new URLSearchParams(location.search).get('scale');
    if (scale) args.push('--scale=' + scale);
    Module.callMain(args);
  },
  ended(status) {
    document.body.classList.remove('running');
    document.body.classList.add('ended');
    document.getElementById('ended').textContent =
      status === 0 ? 'The magazine has ended.' : 'The magazine ended with status ' + status + '.';
  },
};

Module.noInitialRun = true;
Module.canvas = document.getElementById('canvas');
Module.qx.canvas = Module.canvas;
Module.qx.context = Module.canvas.getContext('2d', { alpha: false });
Module.qx.address = Module.qx.parseAddress(location.hash);
// The HTML edition, where one is served beside the page.
if (location.protocol.startsWith('http'))
  fetch('edition/index.html', { method: 'HEAD' })
    .then((response) => { if (response.ok) document.getElementById('edition-link').hidden = false; })
    .catch(() => {});
Module.onRuntimeInitialized = () => {
  const button = document.getElementById('start');
  button.disabled = false;
  button.addEventListener('click', () => Module.qx.start(), { once: true });
  document.getElementById('again').addEventListener('click', () => location.reload());
};
Module.onExit = (status) => Module.qx.ended(status);
// What the program reports on its standard error (a damaged issue, say) is a line on the page.
Module.printErr = (text) => Module.qx.error(text);
