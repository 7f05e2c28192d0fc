// The page as a reader uses it, in Chromium: start, the intro at 60 frames a second with its
// sound in real time, a tune switch, the reader (its first page as the Linux build draws it,
// its text in the page for screen readers and the browser's find), scrolling by key, wheel and
// scroll bar, a menu click with the address following, back, the other skin, and the end; a
// link to an article and line; by touch: the strip, a drag on the page and on the scroll bar,
// taps; the sound in real time with the tab covered; then the single-file page opened from
// disk, and a copy of it packed with the test issue, whole and damaged.   Usage: node browser_test.js WEB_BUILD WORK CHROMIUM
const { execFileSync, spawnSync } = require('child_process');
const fs = require('fs');
const path = require('path');
const { launch, serve } = require('./chromium');

const [webBuild, work, executablePath] = process.argv.slice(2);

function fail(message) {
  console.error('web browser: ' + message);
  process.exit(1);
}

const stats = (page) => page.evaluate(() => ({
  frames: Module.qx.frames, pushed: Module.qx.pushed, short: Module.qx.soundShort, path: Module.qx.soundPath,
  now: performance.now() / 1000,
}));

async function press(page, key, holdMs = 100) {
  await page.keyboard.down(key);
  await page.waitForTimeout(holdMs);
  await page.keyboard.up(key);
}

// Pixels of the page band that differ from a frame of the Linux build (the rainbow rules and
// the ticker move with time, so a few thousand may).
function differing(screenshot, reference, area = '730x360+30+200') {
  const crop = (file, out) => execFileSync('convert', [file, '-crop', area, '+repage', out]);
  crop(screenshot, screenshot + '.band.png');
  crop(reference, reference + '.band.png');
  // compare writes the count on standard error, and exits 1 when the pictures differ at all.
  const output = spawnSync('compare', ['-metric', 'AE', '-fuzz', '2%', screenshot + '.band.png',
                                       reference + '.band.png', 'null:']).stderr;
  return parseInt(String(output), 10);
}

// The page's text of the open article is the text edition's, line for line.
async function expectText(page, article) {
  const expected = fs.readFileSync(path.join(work, 'text', String(article).padStart(2, '0') + '.txt'), 'utf8');
  const shown = await page.textContent('#article-text');
  if (shown !== expected) fail(`the page's text of article ${article} is not the article's`);
}

function longestWord(text) {
  return text.split(/[^A-Za-z]+/).reduce((a, b) => (b.length > a.length ? b : a), '');
}

async function canvasShot(page, name) {
  const file = path.join(work, name + '.png');
  await page.locator('#canvas').screenshot({ path: file });
  return file;
}

async function served(browser, root) {
  const server = await serve(root);
  const page = await browser.newPage({ viewport: { width: 800, height: 600 }, deviceScaleFactor: 1 });
  const errors = [];
  page.on('pageerror', (error) => errors.push(error.message));
  await page.goto(`http://127.0.0.1:${server.address().port}/quarnex.html`);
  await page.waitForSelector('#start:not([disabled])', { timeout: 30000 });
  await page.waitForSelector('#edition-link:not([hidden])', { timeout: 5000 });
  const edition = await (await fetch(`http://127.0.0.1:${server.address().port}/edition/11.html`)).text();
  if (!edition.includes('<a href="../quarnex.html#article=11">')) fail('the HTML edition does not link to the page');
  console.log('web browser: the page links to the HTML edition beside it, and the edition back to the page');
  await page.click('#start');

  // The intro: frames at the screen's rate and the tune's sound keeping real time.
  await page.waitForTimeout(2500);
  const before = await stats(page);
  await page.waitForTimeout(3000);
  const after = await stats(page);
  const seconds = after.now - before.now;
  const fps = (after.frames - before.frames) / seconds;
  const soundRate = (after.pushed - before.pushed) / seconds;
  console.log(`web browser: intro ${fps.toFixed(2)} frames/s, sound ${soundRate.toFixed(0)} frames/s through the ` +
              `${after.path}, ${after.short} times short`);
  if (Math.abs(fps - 60) > 2) fail(`the intro runs at ${fps.toFixed(2)} frames a second`);
  if (Math.abs(soundRate - 44100) > 44100 * 0.03) fail(`the intro's sound runs at ${soundRate.toFixed(0)} frames a second`);
  if (after.path !== 'worklet') fail(`served over HTTP the sound goes through the ${after.path}`);

  await press(page, 'Digit3');  // the web-safe twin of F3
  await page.waitForTimeout(500);
  await press(page, 'Escape');
  await page.waitForTimeout(6000);

  // The reader's first page, as the Linux build draws it.
  const first = differing(await canvasShot(page, 'reader-11'), path.join(work, 'page-11.png'));
  console.log(`web browser: reader page 11: ${first} of 262800 pixels differ from the Linux build's`);
  if (!(first < 8000)) fail('the reader does not show the first page as the Linux build does');

  await expectText(page, 11);
  const word = longestWord(fs.readFileSync(path.join(work, 'text', '11.txt'), 'utf8'));
  if (!(await page.evaluate((w) => window.find(w), word))) fail(`the browser's find does not find "${word}"`);
  console.log(`web browser: the open article is in the page as text; find finds "${word}"`);

  const moved = async (name, act, area) => {
    const start = await canvasShot(page, name + '-before');
    await act();
    await page.waitForTimeout(1200);
    const end = await canvasShot(page, name + '-after');
    const changed = differing(end, start, area);
    console.log(`web browser: ${name}: ${changed} pixels changed`);
    if (!(changed > 20000)) fail(`${name} did not move the page`);
  };
  await moved('scrolling by key', () => press(page, 'ArrowDown', 600));
  await page.mouse.move(400, 400);
  await moved('scrolling by wheel', () => page.mouse.wheel(0, 300));
  await moved('dragging the scroll bar', async () => {
    await page.mouse.move(400, 300);
    await page.waitForTimeout(100);
    // The thumb lies in column 783; after the scrolling above it is a little below the top.
    await page.mouse.move(783, 215);
    await page.mouse.down();
    await page.mouse.move(783, 420, { steps: 10 });
    await page.mouse.move(783, 420, { steps: 2 });
    await page.mouse.up();
  });

  // A menu entry: the letters, after the wipes.
  await page.mouse.move(200, 88);
  await page.waitForTimeout(100);
  await page.mouse.down();
  await page.waitForTimeout(100);
  await page.mouse.up();
  await page.waitForTimeout(4000);
  const letters = differing(await canvasShot(page, 'reader-14'), path.join(work, 'page-14.png'));
  console.log(`web browser: a click on the letters: ${letters} pixels differ from the Linux build's page`);
  if (!(letters < 8000)) fail('a click on a menu entry did not open its article');
  await expectText(page, 14);
  const address = await page.evaluate(() => location.hash);
  if (address !== '#article=14&line=0') fail(`the letters' address is "${address}"`);
  await page.goBack();
  await page.waitForTimeout(1500);
  await expectText(page, 11);
  console.log('web browser: the address follows the article, and back returns to the editorial');

  await moved('the other skin', () => press(page, 'Digit2'), '800x600+0+0');

  await press(page, 'Escape');
  await page.waitForSelector('#end-screen', { state: 'visible', timeout: 10000 });
  const ended = await page.textContent('#ended');
  if (ended !== 'The magazine has ended.') fail(`the end says "${ended}"`);
  if (errors.length) fail('the page reported: ' + errors.join('; '));
  console.log('web browser: over HTTP: passed');
  await page.close();
  server.close();
}

async function linked(browser) {
  const server = await serve(webBuild);
  const page = await browser.newPage({ viewport: { width: 800, height: 600 }, deviceScaleFactor: 1 });
  await page.goto(`http://127.0.0.1:${server.address().port}/quarnex.html#article=12&line=40&skipintro`);
  await page.waitForSelector('#start:not([disabled])', { timeout: 30000 });
  await page.click('#start');
  await page.waitForTimeout(5000);
  const rules = differing(await canvasShot(page, 'reader-12-40'), path.join(work, 'page-12-40.png'));
  console.log(`web browser: a link to the Rules at line 40: ${rules} pixels differ from the Linux build's page`);
  if (!(rules < 8000)) fail('a link to an article and line does not open the reader there');
  await expectText(page, 12);
  await page.close();
  server.close();
}

// A finger on a touch screen, through Chromium's own touch events.
async function touchDrag(cdp, from, to, steps = 10) {
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [{ x: from[0], y: from[1] }] });
  for (let i = 1; i <= steps; ++i) {
    const x = from[0] + ((to[0] - from[0]) * i) / steps, y = from[1] + ((to[1] - from[1]) * i) / steps;
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchMove', touchPoints: [{ x, y }] });
    await new Promise((resolve) => setTimeout(resolve, 30));
  }
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
}

async function touched(browser) {
  const server = await serve(webBuild);
  const context = await browser.newContext({ viewport: { width: 800, height: 600 }, deviceScaleFactor: 1, hasTouch: true });
  const page = await context.newPage();
  const errors = [];
  page.on('pageerror', (error) => errors.push(error.message));
  const cdp = await context.newCDPSession(page);
  await page.goto(`http://127.0.0.1:${server.address().port}/quarnex.html`);
  await page.waitForSelector('#start:not([disabled])', { timeout: 30000 });
  await page.tap('#start');
  await page.waitForSelector('#touch-leave', { state: 'visible', timeout: 5000 });
  await page.waitForTimeout(2000);
  await page.selectOption('#touch-tune', '3');
  await page.waitForTimeout(500);
  await page.tap('#touch-leave');
  await page.waitForTimeout(6000);
  const first = differing(await canvasShot(page, 'touch-11'), path.join(work, 'page-11.png'));
  console.log(`web browser: by touch: the strip left the intro; ${first} pixels differ from the Linux build's page 11`);
  if (!(first < 8000)) fail("the strip's button did not leave the intro for the reader");
  if (!(await page.isVisible('#touch-skin-2')) || (await page.isVisible('#touch-leave')))
    fail('the strip does not offer the skins in the reader');

  const moved = async (name, act, area) => {
    const start = await canvasShot(page, name + '-before');
    await act();
    await page.waitForTimeout(1200);
    const changed = differing(await canvasShot(page, name + '-after'), start, area);
    console.log(`web browser: ${name}: ${changed} pixels changed`);
    if (!(changed > 20000)) fail(`${name} did not move the page`);
  };
  // 200 rows up are four wheel notches of 4 lines; the thumb dragged down goes much further.
  await moved('a drag on the page', () => touchDrag(cdp, [400, 450], [400, 250]));
  const dragged = await page.evaluate(() => location.hash);
  if (dragged !== '#article=11&line=16') fail(`after a drag of 200 rows on the page the address is "${dragged}"`);
  await moved('a drag on the scroll bar', () => touchDrag(cdp, [783, 240], [783, 450]));
  const barLine = parseInt((await page.evaluate(() => location.hash)).split('line=')[1], 10);
  console.log(`web browser: by touch: the page drag reached line 16, the scroll bar drag line ${barLine}`);
  if (!(barLine > 40)) fail(`a drag on the scroll bar reached line ${barLine} only`);
  await page.touchscreen.tap(200, 88);
  await page.waitForTimeout(4000);
  const letters = differing(await canvasShot(page, 'touch-14'), path.join(work, 'page-14.png'));
  console.log(`web browser: a tap on the letters: ${letters} pixels differ from the Linux build's page`);
  if (!(letters < 8000)) fail('a tap on a menu entry did not open its article');
  await moved('the Carbon skin from the strip', () => page.tap('#touch-skin-2'), '800x600+0+0');
  if (errors.length) fail('the page by touch reported: ' + errors.join('; '));
  await context.close();
  server.close();
}

// The tab covered by another for several seconds: the browser stops its animation frames, and
// the sound must keep real time. A covered page in headless Chromium stays "visible" to its
// timers, so the page's timers are held to one wake-up a second meanwhile, as Chromium holds
// those of a hidden page.
async function covered(browser) {
  const server = await serve(webBuild);
  const context = await browser.newContext({ viewport: { width: 800, height: 600 }, deviceScaleFactor: 1 });
  const page = await context.newPage();
  const errors = [];
  page.on('pageerror', (error) => errors.push(error.message));
  await page.goto(`http://127.0.0.1:${server.address().port}/quarnex.html`);
  await page.waitForSelector('#start:not([disabled])', { timeout: 30000 });
  await page.click('#start');
  await page.evaluate(() => {
    window.qxAnimationFrames = 0;
    const count = () => { ++window.qxAnimationFrames; requestAnimationFrame(count); };
    requestAnimationFrame(count);
  });
  await page.waitForTimeout(2500);
  const sample = () => page.evaluate(() => ({
    animation: window.qxAnimationFrames, pushed: Module.qx.pushed, played: Module.qx.soundPlayed,
    short: Module.qx.soundShort, now: performance.now() / 1000,
  }));
  const rates = (a, b) => {
    const seconds = b.now - a.now;
    return { animation: (b.animation - a.animation) / seconds, pushed: (b.pushed - a.pushed) / seconds,
             played: (b.played - a.played) / seconds, short: b.short - a.short };
  };
  const open = rates(await sample(), await page.waitForTimeout(2000).then(sample));

  await page.evaluate(() => {
    const setTimer = window.setTimeout;
    window.qxUncover = () => { window.setTimeout = setTimer; };
    window.setTimeout = (run, ms, ...args) => setTimer(run, Math.max(ms || 0, 1000 - (performance.now() % 1000)), ...args);
  });
  const cover = await context.newPage();
  await cover.bringToFront();
  const start = await sample();
  await cover.waitForTimeout(6000);
  const hidden = rates(start, await sample());
  await page.bringToFront();
  await cover.close();
  await page.evaluate(() => window.qxUncover());
  console.log(`web browser: open: ${open.animation.toFixed(1)} animation frames/s, sound ${open.pushed.toFixed(0)} ` +
              `frames/s; covered for 6 s: ${hidden.animation.toFixed(1)} animation frames/s, sound pushed ` +
              `${hidden.pushed.toFixed(0)} and played ${hidden.played.toFixed(0)} frames/s, ${hidden.short} times short`);
  if (!(open.animation > 50)) fail(`the open page has ${open.animation.toFixed(1)} animation frames a second`);
  if (!(hidden.animation < open.animation / 10)) fail('covering the tab did not stop its animation frames');
  for (const [what, rate] of [['pushed', hidden.pushed], ['played', hidden.played]])
    if (Math.abs(rate - 44100) > 44100 * 0.03) fail(`with the tab covered the sound ${what} is ${rate.toFixed(0)} frames a second`);
  if (hidden.short !== 0) fail(`with the tab covered the sound ran short ${hidden.short} times`);
  if (errors.length) fail('the covered page reported: ' + errors.join('; '));
  await context.close();
  server.close();
}

async function fromDisk(browser) {
  const page = await browser.newPage({ viewport: { width: 800, height: 600 } });
  const errors = [];
  page.on('pageerror', (error) => errors.push(error.message));
  await page.goto('file://' + path.join(webBuild, 'quarnex-onefile.html'));
  await page.waitForSelector('#start:not([disabled])', { timeout: 30000 });
  await page.click('#start');
  await page.waitForTimeout(2000);
  const before = await stats(page);
  await page.waitForTimeout(2000);
  const after = await stats(page);
  const fps = (after.frames - before.frames) / (after.now - before.now);
  console.log(`web browser: from a file: ${fps.toFixed(2)} frames/s, sound through the ${after.path}`);
  if (Math.abs(fps - 60) > 2) fail(`from a file the intro runs at ${fps.toFixed(2)} frames a second`);
  if (!(after.pushed > before.pushed)) fail('from a file no sound is played');
  if (errors.length) fail('the page from a file reported: ' + errors.join('; '));
  await page.close();
}

// The single-file page packed with the test issue shows that issue; a copy with one byte of
// its issue changed says so on a line and does not start.
async function packed(browser) {
  const open = async (file) => {
    const page = await browser.newPage({ viewport: { width: 800, height: 600 }, deviceScaleFactor: 1 });
    const errors = [];
    page.on('pageerror', (error) => errors.push(error.message));
    await page.goto('file://' + file + '#skipintro');
    await page.waitForSelector('#start:not([disabled])', { timeout: 30000 });
    await page.click('#start');
    return { page, errors };
  };
  const whole = await open(path.join(work, 'packed.html'));
  await whole.page.waitForFunction(() => document.body.classList.contains('reading'), null, { timeout: 20000 });
  await whole.page.waitForTimeout(3000);
  const shown = differing(await canvasShot(whole.page, 'packed-11'), path.join(work, 'fixture-11.png'));
  console.log(`web browser: the packed page: ${shown} pixels differ from the test issue's page 11`);
  if (!(shown < 8000)) fail('the page packed with the test issue does not show it');
  if ((await whole.page.title()) !== 'QUARNEX TEST ISSUE') fail(`the packed page's title is "${await whole.page.title()}"`);
  const named = await whole.page.textContent('#issue-name');
  if (named !== 'QUARNEX TEST ISSUE') fail(`the packed page's start screen names "${named}"`);
  const status = await whole.page.textContent('#status');
  if (status || whole.errors.length) fail('the packed page reported: ' + [status, ...whole.errors].join('; '));
  await whole.page.close();

  const text = fs.readFileSync(path.join(work, 'packed.html'), 'latin1');
  const element = '<script id="issue" type="application/octet-stream">';
  const at = text.indexOf(element) + element.length + 4000;
  const damagedFile = path.join(work, 'damaged.html');
  fs.writeFileSync(damagedFile, text.slice(0, at) + (text[at] === 'A' ? 'B' : 'A') + text.slice(at + 1), 'latin1');
  const damaged = await open(damagedFile);
  await damaged.page.waitForSelector('#end-screen', { state: 'visible', timeout: 10000 });
  const line = await damaged.page.textContent('#status');
  const frames = await damaged.page.evaluate(() => Module.qx.frames);
  console.log(`web browser: the damaged page says "${line}", after ${frames} frames`);
  if (!line.includes('the issue carried by this page is damaged: its checksum does not match'))
    fail(`the damaged page says "${line}"`);
  if (frames !== 0) fail('the damaged page started the magazine');
  await damaged.page.close();
}

(async () => {
  const browser = await launch(executablePath);
  try {
    await served(browser, webBuild);
    await linked(browser);
    await touched(browser);
    await covered(browser);
    await fromDisk(browser);
    await packed(browser);
  } finally {
    await browser.close();
  }
  console.log('web browser: passed');
})().catch((error) => fail(error.stack || String(error)));
