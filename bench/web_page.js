// The page in headless Chromium at one screen size: the time from the click on Start to the
// first frame drawn, and the page's busy time in the reader (from each wake-up of the
// magazine to its next wait, so its own work and the canvas calls) per frame and as a share
// of the time. Prints one line of JSON.   Usage: node web_page.js WEB_BUILD CHROMIUM WIDTH HEIGHT SECONDS
const path = require('path');
const { launch, serve } = require(path.join(__dirname, '..', 'tests', 'web', 'chromium'));

const [webBuild, executablePath, width, height, seconds] = process.argv.slice(2);

(async () => {
  const browser = await launch(executablePath);
  const server = await serve(webBuild);
  try {
    const page = await browser.newPage({ viewport: { width: +width, height: +height }, deviceScaleFactor: 1 });
    await page.goto(`http://127.0.0.1:${server.address().port}/quarnex.html`);
    await page.waitForSelector('#start:not([disabled])', { timeout: 30000 });
    await page.evaluate(() => {
      const m = { clicked: 0, firstFrame: 0, busy: 0, resumed: 0 };
      window.qxMeasured = m;
      window.addEventListener('click', () => { m.clicked = performance.now(); m.resumed = m.clicked; }, { capture: true });
      const draw = Module.qx.draw.bind(Module.qx);
      Module.qx.draw = (...args) => {
        draw(...args);
        if (!m.firstFrame) m.firstFrame = performance.now();
      };
      const wait = Module.qx.wait.bind(Module.qx);
      Module.qx.wait = (s) => {
        m.busy += performance.now() - m.resumed;
        return wait(s).then(() => { m.resumed = performance.now(); });
      };
    });
    await page.click('#start');
    await page.waitForFunction(() => window.qxMeasured.firstFrame > 0, null, { timeout: 30000 });
    await page.waitForTimeout(3000);
    await page.keyboard.press('Escape');
    await page.waitForTimeout(5000);
    const sample = () => page.evaluate(() => ({ ...window.qxMeasured, frames: Module.qx.frames, now: performance.now() }));
    const before = await sample();
    await page.waitForTimeout(seconds * 1000);
    const after = await sample();
    const frames = after.frames - before.frames;
    console.log(JSON.stringify({
      first_frame_ms: after.firstFrame - after.clicked,
      busy_ms_per_frame: (after.busy - before.busy) / frames,
      busy_percent: ((after.busy - before.busy) * 100) / (after.now - before.now),
      fps: (frames * 1000) / (after.now - before.now),
    }));
  } finally {
    server.close();
    await browser.close();
  }
})().catch((error) => { console.error(error.stack || String(error)); process.exit(1); });
