// The web page in headless Chromium: a whole session typed into the page, read back from its
// canvas and compared with the native golden picture, and the page's ways of ending.
//
//   node tests/web/page_test.mjs PAGE_DIR CASE
//   (CASE: session, key_ends_run, bad_query, hot_keys, record, screenshot, introduction, downloads,
//    interrupt, recipes, touch_portrait, touch_landscape, accessible, load_failure, offline,
//    embedded, player_moments, player_seek, player_live, player_cut, player_clip,
//    player_bad_moments)
//
// PAGE_DIR holds index.html, land1.js and land1.wasm. Chromium is LAND1_CHROMIUM or the first
// of chromium, chromium-browser on PATH. Exit status 77 means "skipped".
import fs from "node:fs";
import http from "node:http";
import os from "node:os";
import path from "node:path";
import {
  box, catchDownloads, chord, downloaded, fail, installCanvasReader, openPage, overlap, overrides,
  readPalettePng, runCase, runNative, setGolden, source, state, switchOff, waitForDownloads,
  waitForGolden, waitForState, waitForTitle,
} from "./browser.mjs";

const [pageDir, testCase] = process.argv.slice(2);

async function typeAnswers(page) {
  await page.focus("#screen");
  await page.keyboard.type("5 10 5 5");
  await page.keyboard.press("Enter");
}

// A phone held upright or wide: the on-screen keys beside the picture, never over it, each
// big enough for a finger; taps give the golden picture; "Any key" during a run ends it.
async function touchSession(browser, base, viewport, shotName) {
  const phone = { ...viewport, deviceScaleFactor: 3, isMobile: true, hasTouch: true };
  const { page, errors } = await openPage(browser, base, "?clock=1000", phone);
  await setGolden(page);
  await page.waitForFunction(() => window.textShown(), { timeout: 10000, polling: "raf" });
  if (!(await page.evaluate(() => matchMedia("(pointer: coarse)").matches))) fail("the emulation has no coarse pointer");
  if (await page.$eval("#keypad", (k) => k.hidden)) fail("no keypad on a touch screen");
  const screen = await box(page, "#screen"), keys = await box(page, "#keypad"), stage = await box(page, "#stage");
  if (overlap(screen, keys)) fail("the keypad covers the picture: " + JSON.stringify({ screen, keys }));
  if (screen.right > viewport.width + 0.5 || screen.bottom > viewport.height + 0.5) fail("the picture leaves the screen: " + JSON.stringify(screen));
  const upright = viewport.height > viewport.width;
  if (upright && !(keys.top >= screen.bottom - 0.5)) fail("upright, the keypad is not under the picture");
  if (!upright && !(keys.left >= screen.right - 0.5)) fail("wide, the keypad is not beside the picture");
  if (upright && Math.abs(screen.width - stage.width) > 1) fail(`upright, the picture is ${screen.width} px wide of ${stage.width}`);
  const small = await page.$$eval("#keypad button", (all) => all.map((b) => b.getBoundingClientRect())
    .filter((r) => r.width < 44 || r.height < 44).length);
  if (small) fail(small + " on-screen keys are smaller than 44 CSS px");
  await page.screenshot({ path: path.join(process.cwd(), shotName.replace(".png", "_prompt.png")) });
  const tapAll = async (keys) => {
    for (const k of keys) await page.tap(`#keypad [data-key="${k}"]`);
  };
  await tapAll(["5", "Enter", "1", "0", "Enter", "5", "Enter", "5", "Enter"]);
  await waitForGolden(page, "taps 5 10 5 5");
  if ((await state(page)).state !== "running") fail("the program ended before q");
  await page.screenshot({ path: path.join(process.cwd(), shotName) });
  await tapAll(["q"]);
  await waitForState(page, "ended");

  await page.tap("#again");
  await waitForState(page, "running");
  await page.waitForFunction(() => window.textShown() && !window.matchesGolden(), { timeout: 10000 });
  await tapAll(["5", "Enter", "1", "0", "Enter", "5", "Enter", "5", "Enter"]);
  await new Promise((r) => setTimeout(r, 500));
  if ((await state(page)).state !== "running") fail("the run ended by itself within 0.5 s");
  await page.tap("#keypad .any");
  await waitForState(page, "ended", 3000);
  const end = await state(page);
  if (end.status !== "0" || await page.evaluate(() => window.matchesGolden())) fail("Any key did not end the run: " + JSON.stringify(end));
  if (errors.length) fail("page errors: " + errors.join("; "));
}

// The text of a PNG's tEXt chunk `keyword`, or null.
function pngText(png, keyword) {
  for (let at = 8; at + 12 <= png.length; at += 12 + png.readUInt32BE(at)) {
    const body = png.subarray(at + 8, at + 8 + png.readUInt32BE(at)).toString("latin1");
    if (png.toString("latin1", at + 4, at + 8) === "tEXt" && body.startsWith(keyword + "\0"))
      return body.slice(keyword.length + 1);
  }
  return null;
}

function firstDifference(inPage, native, keep) {
  let at = 0;
  while (at < native.length && native[at] === inPage[at]) ++at;
  fs.writeFileSync(path.join(process.cwd(), keep), inPage);
  return `the page's file (${inPage.length} bytes, ${keep}) and the native one (${native.length}) differ from byte ${at}`;
}

function figure(name, value) {
  console.log("figure: " + name + " " + value);
}

const cases = {
  // The whole session: prompt, answers, the run to its end, the golden picture, q, run again.
  async session(browser, base) {
    const { page, errors } = await openPage(browser, base, "?speed=max&clock=1000");
    const golden = readPalettePng(path.join(source, "tests/golden/land1_5_10_5_5.png"));
    await page.evaluate((g) => {
      const bytes = Uint8Array.from(atob(g.rgb), (c) => c.charCodeAt(0));
      window.golden = { width: g.width, height: g.height, rgb: bytes };
    }, { width: golden.width, height: golden.height, rgb: golden.rgb.toString("base64") });
    await page.waitForFunction(() => window.textShown(), { timeout: 10000, polling: "raf" });
    figure("first_prompt_ms", Math.round(await page.evaluate(() => performance.now())));
    const shot = process.env.LAND1_UPDATE_GOLDEN === "1" ? path.join(source, "tests/golden/web_page.png")
                                                          : path.join(process.cwd(), "web_page.png");
    await page.evaluate(() => document.addEventListener("keydown", (e) => {
      if (e.key === "Enter") window.enteredAt = performance.now();
    }));
    // The page's title says which answer the program asks for, and at the end what ends it.
    const title = async (want, what) => {
      await waitForTitle(page, want, what);
      if ((await page.title()) !== "LAND1 \u2014 " + want) fail(`${what}: the title is ${JSON.stringify(await page.title())}`);
    };
    await title("asking answer 1 of 4", "at the first question");
    await page.focus("#screen");
    await page.keyboard.type("5");
    await page.keyboard.press("Enter");
    await title("asking answer 2 of 4", "after the first answer");
    await page.keyboard.type("10 5 5");
    await page.keyboard.press("Enter");
    const matched = await page.waitForFunction(() => window.matchesGolden(), { timeout: 120000, polling: 50 })
      .then(() => true, () => false);
    if (!matched) {
      const c = await page.evaluate(() => {
        const c = window.canvasRgb(), g = window.golden;
        let first = -1, count = 0;
        for (let i = 0; i < c.rgb.length; i += 3)
          if (c.rgb[i] !== g.rgb[i] || c.rgb[i + 1] !== g.rgb[i + 1] || c.rgb[i + 2] !== g.rgb[i + 2]) {
            if (first < 0) first = i / 3;
            ++count;
          }
        return { width: c.width, height: c.height, first, count };
      });
      fail(`canvas ${c.width}x${c.height} differs from the golden ${golden.width}x${golden.height} ` +
           `in ${c.count} pixels, first at (${c.first % c.width}, ${Math.floor(c.first / c.width)})`);
    }
    // From Enter to the last frame of the run (the exit loop draws nothing).
    figure("speed_max_run_ms", Math.round(await page.evaluate(async () => (await import("/page.js")).currentRun().presentedAt - window.enteredAt)));
    await title("finished: Esc or q ends it", "at the end of the run");
    // The picture stays until q.
    await new Promise((r) => setTimeout(r, 300));
    if ((await state(page)).state !== "running") fail("the program ended before q");
    await page.screenshot({ path: shot });
    await page.keyboard.press("q");
    await waitForState(page, "ended");
    const end = await state(page);
    if (end.status !== "0" || !end.message.includes("LAND1 ended.")) fail("after q: " + JSON.stringify(end));
    if (!(await page.evaluate(() => window.matchesGolden()))) fail("the last picture did not stay on the page");
    await page.click("#again");
    await waitForState(page, "running");
    await page.waitForFunction(() => window.textShown() && !window.matchesGolden(), { timeout: 10000 });
    if (errors.length) fail("page errors: " + errors.join("; "));
  },

  // A key while the magnets work ends the program at once, long before the picture is done.
  async key_ends_run(browser, base) {
    const { page, errors } = await openPage(browser, base, "?clock=1000");
    await page.waitForFunction(() => window.textShown(), { timeout: 10000, polling: "raf" });
    const golden = readPalettePng(path.join(source, "tests/golden/land1_5_10_5_5.png"));
    await page.evaluate((g) => {
      window.golden = { width: g.width, height: g.height, rgb: Uint8Array.from(atob(g.rgb), (c) => c.charCodeAt(0)) };
    }, { width: golden.width, height: golden.height, rgb: golden.rgb.toString("base64") });
    await typeAnswers(page);
    await new Promise((r) => setTimeout(r, 700));
    if ((await state(page)).state !== "running") fail("the run ended by itself within 0.7 s at the default speed");
    await page.keyboard.press("x");
    await waitForState(page, "ended", 3000);
    const end = await state(page);
    if (end.status !== "0") fail("a key during the run: " + JSON.stringify(end));
    if (await page.evaluate(() => window.matchesGolden())) fail("the run was not cut short");
    if (errors.length) fail("page errors: " + errors.join("; "));
  },

  // A query value the program cannot use: its one line, and no program.
  async bad_query(browser, base) {
    const table = [
      ["?speed=fast", "land1: speed=fast: not usable; speed accepts max or a whole number of pixels per second from 1"],
      ["?clock=-5", "land1: clock=-5: not usable; clock accepts a whole number of seconds"],
      ["?video=window", "land1: video=window: not usable; video accepts web"],
      ["?keys=x", "land1: keys=x: not usable; keys accepts a key script N:K,N:K,... with N a poll number from 1 and K one character or esc, enter, space, comma"],
      // Read by the program itself, not the platform: refused as natively.
      ["?lanes=bogus", "land1: lanes=bogus: not usable; lanes accepts scalar, sse2, avx2 or avx512"],
    ];
    for (const [query, line] of table) {
      const { page } = await openPage(browser, base, query);
      await waitForState(page, "refused");
      const end = await state(page);
      if (end.message !== line) fail(`${query}: the page says ${JSON.stringify(end.message)}, wanted ${JSON.stringify(line)}`);
      if (end.status !== "2") fail(`${query}: status ${end.status}`);
      const shown = await page.evaluate(() => getComputedStyle(document.getElementById("screen")).display);
      if (shown !== "none") fail(`${query}: the screen is shown`);
      if (!(await page.evaluate(() => document.getElementById("again").hidden))) fail(`${query}: offers to run again`);
      await page.close();
    }
    // A name that is no setting is a note on the page, and the program runs all the same.
    const notes = [
      ["?sped=max&clock=1000", "land1: sped is not one of the page's settings; did you mean speed?"],
      ["?Speed=max&anwsers=5,10,5,5", "land1: Speed is not one of the page's settings; did you mean speed?\n" +
                                      "land1: anwsers is not one of the page's settings; did you mean answers?"],
      ["?embed=1&speed=max&clock=1000", ""],
    ];
    for (const [query, lines] of notes) {
      const { page } = await openPage(browser, base, query);
      await page.waitForFunction(() => window.textShown(), { timeout: 10000, polling: "raf" });
      await waitForTitle(page, "asking answer 1 of 4", `${query}: the program asks`);
      const now = await state(page);
      if (now.state !== "running") fail(`${query}: the page is ${now.state}`);
      if (now.message !== lines) fail(`${query}: the page says ${JSON.stringify(now.message)}, wanted ${JSON.stringify(lines)}`);
      await page.close();
    }
  },
};

// Run recipes in the page: the answers from the address with no typing; a typed run's link
// (taken paused in the middle of the run) replays in a fresh page to the same canvas; the
// screenshot button's PNG carries the recipe.
cases.recipes = async (browser, base) => {
  const answered = await openPage(browser, base, "?answers=5,10,5,5&clock=1000");
  await setGolden(answered.page);
  await waitForGolden(answered.page, "?answers=5,10,5,5&clock=1000");
  if ((await state(answered.page)).state !== "running") fail("the program ended before a key");
  await answered.page.close();

  const { page, errors } = await openPage(browser, base, "");
  await page.waitForFunction(() => window.textShown(), { timeout: 10000, polling: "raf" });
  await typeAnswers(page);
  await waitForTitle(page, "20000 px/s", "the run at the default speed");
  await new Promise((r) => setTimeout(r, 800));
  await chord(page, ["Alt"], "p");
  await waitForTitle(page, "paused", "Alt+P");
  await new Promise((r) => setTimeout(r, 300));
  const before = await page.evaluate(() => window.canvasHash());
  await catchDownloads(page);
  await page.click("#link");
  const recipe = await page.evaluate(() => ({
    link: document.getElementById("recipe-link").href,
    line: document.getElementById("recipe-text").textContent,
    shown: !document.getElementById("recipe").hidden }));
  if (!recipe.shown || !/^LAND1 \S+ clock=\d+ answers=5,10,5,5 stop=\d+$/.test(recipe.line))
    fail("the recipe shown: " + JSON.stringify(recipe));
  if (!/[?]clock=\d+&answers=5,10,5,5&stop=\d+$/.test(recipe.link)) fail("the link: " + recipe.link);
  await page.click("#screenshot");
  await waitForDownloads(page, 1, "the screenshot button");
  const [shot] = await downloaded(page);
  if (pngText(shot.bytes, "Recipe") !== recipe.line) fail("the screenshot's PNG has no recipe");
  if (errors.length) fail("page errors: " + errors.join("; "));

  const again = await browser.newPage();
  await again.goto(recipe.link, { waitUntil: "load" });
  await installCanvasReader(again);
  await waitForState(again, "ended", 30000);
  const end = await state(again);
  if (end.status !== "0") fail("the replay ended with " + JSON.stringify(end));
  const after = await again.evaluate(() => window.canvasHash());
  if (after !== before) fail("the replay's canvas differs from the run's at its link");
};

// The platform's hot keys: the page's screenshot download, speed and pause in the title, a
// recording refused with its line, Ctrl+C ending with status 130; none reaches the program.
cases.hot_keys = async (browser, base) => {
  const { page, errors } = await openPage(browser, base, "?clock=1000");
  await page.waitForFunction(() => window.textShown(), { timeout: 10000, polling: "raf" });
  await waitForTitle(page, "asking answer 1 of 4", "at the prompt");
  if ((await page.title()) !== "LAND1 \u2014 asking answer 1 of 4") fail("at the prompt the title is " + JSON.stringify(await page.title()));
  // Downloads are caught, not saved; a reload would lose the marker. The browser must not act
  // on any of the keys (reload, full screen, its tools): the page's listener prevents that.
  await page.evaluate(() => {
    window.marker = true;
    window.keys = [];
    window.addEventListener("keydown", (e) => window.keys.push({ key: e.key, prevented: e.defaultPrevented }));
  });
  await catchDownloads(page);
  await page.focus("#screen");
  await chord(page, ["Control"], "F5");
  await waitForDownloads(page, 1, "Ctrl+F5");
  const png = await page.evaluate(async () => {
    const bytes = new Uint8Array(await (await fetch(window.downloads[0].href)).arrayBuffer());
    const view = new DataView(bytes.buffer);
    return { name: window.downloads[0].name, signature: Array.from(bytes.subarray(1, 4)),
             width: view.getUint32(16), height: view.getUint32(20),
             canvas: [document.getElementById("screen").width, document.getElementById("screen").height],
             marker: window.marker === true, message: document.getElementById("message").textContent };
  });
  if (png.name !== "land1-0001.png" || String.fromCharCode(...png.signature) !== "PNG") fail("screenshot: " + JSON.stringify(png));
  if (png.width !== png.canvas[0] || png.height !== png.canvas[1]) fail("screenshot size: " + JSON.stringify(png));
  if (!png.marker) fail("Ctrl+F5 reloaded the page");
  if (png.message !== "") fail("after Ctrl+F5 the page says " + JSON.stringify(png.message));

  await typeAnswers(page);
  await waitForTitle(page, "20000 px/s", "the run at the default speed");
  await chord(page, ["Control"], "F12");
  await waitForTitle(page, "40000 px/s", "Ctrl+F12");
  for (let i = 0; i < 3; ++i) await chord(page, ["Control"], "F11");
  await waitForTitle(page, "5000 px/s", "Ctrl+F11 three times");

  // Paused, the picture stands still; resumed, it goes on.
  await chord(page, ["Alt"], "p");
  await waitForTitle(page, "paused", "Alt+P");
  await new Promise((r) => setTimeout(r, 100));  // a frame drawn before the pause may still come
  const before = await page.evaluate(() => window.canvasHash());
  await new Promise((r) => setTimeout(r, 1000));
  if ((await page.evaluate(() => window.canvasHash())) !== before) fail("the picture changed while paused");
  if ((await state(page)).state !== "running") fail("the program ended while paused");
  await chord(page, ["Alt"], "Pause");
  await waitForTitle(page, "5000 px/s", "Alt+Pause");
  await page.waitForFunction((h) => window.canvasHash() !== h, { timeout: 3000, polling: 20 }, before)
    .catch(() => fail("the picture did not go on after Alt+Pause"));

  // The runtime's recorder: Ctrl+Alt+F5 starts it (the Record button shows it), Ctrl+Shift+F5
  // ends it, and its GIF is downloaded under the name it has natively.
  await chord(page, ["Control", "Alt"], "F5");
  await waitForTitle(page, "recording", "Ctrl+Alt+F5");
  if ((await page.$eval("#record", (b) => b.getAttribute("aria-pressed"))) !== "true")
    fail("the Record button does not show the recording");
  await new Promise((r) => setTimeout(r, 300));
  await chord(page, ["Control", "Shift"], "F5");
  await waitForDownloads(page, 2, "Ctrl+Shift+F5");
  const gif = await page.evaluate(async () => {
    const bytes = new Uint8Array(await (await fetch(window.downloads[1].href)).arrayBuffer());
    return { name: window.downloads[1].name, signature: String.fromCharCode(...bytes.subarray(0, 6)),
             width: bytes[6] | (bytes[7] << 8), height: bytes[8] | (bytes[9] << 8),
             pressed: document.getElementById("record").getAttribute("aria-pressed") };
  });
  if (gif.name !== "land1-0001.gif" || gif.signature !== "GIF89a" || gif.width !== 640 || gif.height !== 480 ||
      gif.pressed !== "false")
    fail("recording: " + JSON.stringify(gif));
  if ((await page.title()).includes("recording")) fail("the title still says recording");

  await chord(page, ["Control"], "c");
  await waitForState(page, "ended", 3000);
  const keys = await page.evaluate(() => window.keys);
  const free = keys.filter((k) => !k.prevented).map((k) => k.key);
  if (free.length) fail("keys left to the browser: " + free.join(", "));
  for (const k of ["F5", "F11", "F12", "p", "Pause", "c"])
    if (!keys.some((e) => e.key === k)) fail("no keydown of " + k + " seen");
  const end = await state(page);
  if (end.status !== "130" || !end.message.endsWith("LAND1 ended with status 130.")) fail("after Ctrl+C: " + JSON.stringify(end));
  if ((await page.title()) !== "LAND1") fail("after the end the title is " + JSON.stringify(await page.title()));
  if (errors.length) fail("page errors: " + errors.join("; "));
};

// ?record=NAME.gif records from the start of graphics and downloads NAME.gif at the end, made
// by the same recorder as natively: byte for byte the native recording of the same run (its
// clock, answers and the key that ended it in the page, at the same keyboard poll, from the
// GIF's recipe).
cases.record = async (browser, base) => {
  const { page, errors } = await openPage(browser, base, "?answers=5,10,5,5&record=run.gif&clock=7&speed=max");
  await catchDownloads(page);
  await waitForTitle(page, "finished: Esc or q ends it", "at the end of the run");
  await page.focus("#screen");
  await page.keyboard.press("Escape");
  await waitForState(page, "ended");
  await waitForDownloads(page, 1, "the end");
  const [got] = await downloaded(page);
  if (got.name !== "run.gif") fail("the download is named " + got.name);
  const keys = /keys=([0-9]+:[a-z]+)/.exec(got.bytes.toString("latin1"));
  if (!keys) fail("no keys in the page's recipe");
  const native = await runNative({}, { LAND1_ANSWERS: "5 10 5 5", LAND1_CLOCK: "7", LAND1_KEYS: keys[1],
                                       LAND1_RECORD: "native.gif" });
  if (!native["native.gif"].equals(got.bytes)) fail(firstDifference(got.bytes, native["native.gif"], "web_record.gif"));
  if (errors.length) fail("page errors: " + errors.join("; "));
};

// The page's screenshot is the program's own PNG writer's: Ctrl+F5 and the Screenshot button
// give land1-0001.png and land1-0002.png, each byte for byte the native headless screenshot
// of the same moment (a replay of the PNG's recipe); the next run of the page goes on with
// land1-0003.png, as a run in the same folder does natively.
cases.screenshot = async (browser, base) => {
  const { page, errors } = await openPage(browser, base, "?answers=5,10,5,5&clock=1000&speed=max");
  await catchDownloads(page);
  await setGolden(page);
  await waitForGolden(page, "?answers=5,10,5,5&clock=1000&speed=max");
  await page.focus("#screen");
  await chord(page, ["Control"], "F5");
  await waitForDownloads(page, 1, "Ctrl+F5");
  await page.click("#screenshot");
  await waitForDownloads(page, 2, "the Screenshot button");
  const [key, button] = await downloaded(page);
  if (key.name !== "land1-0001.png" || button.name !== "land1-0002.png")
    fail(`the screenshots are named ${key.name} and ${button.name}`);
  if (!key.bytes.equals(button.bytes)) fail("two screenshots of the same moment differ");
  const recipe = pngText(key.bytes, "Recipe");
  if (!/^LAND1 \S+ clock=1000 answers=5,10,5,5 stop=\d+$/.test(recipe)) fail("the screenshot's recipe: " + recipe);
  const native = await runNative({ "page.png": key.bytes }, { LAND1_REPLAY: "page.png", LAND1_SCREENSHOT: "native.png" });
  if (!native["native.png"].equals(key.bytes)) fail(firstDifference(key.bytes, native["native.png"], "web_screenshot.png"));
  await page.keyboard.press("q");
  await waitForState(page, "ended");
  if (!(await page.$eval("#screenshot", (b) => b.disabled))) fail("Screenshot is offered once the program ended");
  await page.click("#again");
  // The last picture stays on the canvas until the next run draws: its end is in the title.
  await waitForTitle(page, "finished: Esc or q ends it", "the next run");
  await page.focus("#screen");
  await chord(page, ["Control"], "F5");
  await waitForDownloads(page, 3, "Ctrl+F5 in the next run");
  const third = (await downloaded(page))[2];
  if (third.name !== "land1-0003.png" || !third.bytes.equals(key.bytes)) fail("the next run's screenshot: " + third.name);
  if (errors.length) fail("page errors: " + errors.join("; "));
};

// The introduction folds once the answers are in, whatever the speed (at full speed no frame
// shows the dialogue), and only once: opened again, it stays.
cases.introduction = async (browser, base) => {
  for (const query of ["?answers=5,10,5,5&clock=1000&speed=max", "?answers=5,10,5,5&clock=1000"]) {
    const { page, errors } = await openPage(browser, base, query);
    await page.waitForFunction(() => document.body.dataset.state === "running" && document.getElementById("about").hidden,
                               { timeout: 10000, polling: 20 })
      .catch(() => fail(query + ": the introduction stays open"));
    await page.click("#about-button");
    await new Promise((r) => setTimeout(r, 500));
    if (await page.$eval("#about", (a) => a.hidden)) fail(query + ": the introduction folded again after it was opened");
    if (errors.length) fail(query + ": page errors: " + errors.join("; "));
    await page.close();
  }
};

// The run's last picture is on the canvas as soon as the program waits, not one frame's time
// later: every wait after the run hands the browser the thread with the last frame presented.
cases.last_frame_at_wait = async (browser, base) => {
  const { page, errors } = await openPage(browser, base, "?speed=max&clock=1000");
  await waitForTitle(page, "asking answer 1 of 4", "at the first question");
  await page.evaluate(async () => {
    const run = (await import("/page.js")).currentRun();
    window.seen = [];
    const present = run.present, wait = run.wait;
    run.present = function (...a) { window.seen.push(["present", a[6]]); return present.apply(this, a); };
    run.wait = function (ms) { window.seen.push(["wait", ms]); return wait.call(this, ms); };
  });
  await page.focus("#screen");
  await page.keyboard.type("40 10 3 5");
  await page.evaluate(() => document.addEventListener("keydown", (e) => {
    if (e.key === "Enter") window.seen = [];
  }));
  await page.keyboard.press("Enter");
  await page.waitForFunction(() => document.title.includes("finished: Esc or q ends it"), { timeout: 60000, polling: 50 })
    .catch(() => fail("the run did not finish"));
  const seen = await page.evaluate(() => window.seen);
  const presents = seen.filter(([what]) => what === "present");
  const last = presents[presents.length - 1]?.[1];
  if (!(last > 1000)) fail("the run presented no frame of its drawing");
  // The waits with a time, once the run drew, are the program's own when it only waits for a
  // key.
  let shown = 0;
  for (const [what, value] of seen) {
    if (what === "present") shown = value;
    else if (value > 0 && shown > 0 && shown !== last) fail(`a wait of ${value} ms came with moment ${shown} shown, not the last (${last})`);
  }
  if (errors.length) fail("page errors: " + errors.join("; "));
};

// The browser's real downloads, from every frame: their names, and their bytes once complete.
async function watchDownloads(browser) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), "land1-downloads-"));
  const cdp = await browser.target().createCDPSession();
  const started = new Map(), done = new Set();
  cdp.on("Browser.downloadWillBegin", (e) => started.set(e.guid, e.suggestedFilename));
  cdp.on("Browser.downloadProgress", (e) => { if (e.state === "completed") done.add(e.guid); });
  await cdp.send("Browser.setDownloadBehavior", { behavior: "allow", downloadPath: dir, eventsEnabled: true });
  return {
    names: () => [...started.values()],
    async bytes(name, what) {
      const guid = [...started].find(([, n]) => n === name)?.[0];
      for (let i = 0; i < 100 && !done.has(guid); ++i) await new Promise((r) => setTimeout(r, 50));
      if (!done.has(guid)) fail(`${what}: no complete download of ${name}`);
      return fs.readFileSync(path.join(dir, name));
    },
    cleanup: () => fs.rmSync(dir, { recursive: true, force: true }),
  };
}

// A download happens only after the user's key or tap in the page, in a frame of another
// origin too: a run that ended by itself (its keys from the address) offers its recording
// behind a button, however often the host loads the frame; the key that ends a run downloads
// at once. A recording's name is a file name ending in .gif: any other value is refused with
// its one line before anything runs, and no modal prompt ever opens.
cases.downloads = async (browser, base) => {
  const downloads = await watchDownloads(browser);
  const host = http.createServer((request, response) => {
    response.writeHead(200, { "Content-Type": "text/html" });
    response.end("<!doctype html><title>Host</title>");
  });
  await new Promise((resolve) => host.listen(0, "127.0.0.1", resolve));
  try {
    const page = await browser.newPage();
    const dialogs = [];
    page.on("dialog", (d) => { dialogs.push(d.message()); d.dismiss(); });
    await page.goto("http://localhost:" + host.address().port + "/", { waitUntil: "load" });
    // The host's one frame, loaded anew with LAND1 at `query`.
    const framed = async (query) => {
      const src = base + "/" + query;
      await page.evaluate((src) => {
        document.querySelector("iframe")?.remove();
        document.body.appendChild(Object.assign(document.createElement("iframe"), { src, width: 660, height: 500 }));
      }, src);
      for (let i = 0; i < 200; ++i) {
        const frame = page.frames().find((f) => f.url() === src);
        const loaded = frame && await frame.evaluate(() => document.body?.dataset.state !== "loading").catch(() => false);
        if (loaded) return frame;
        await new Promise((r) => setTimeout(r, 50));
      }
      fail("the frame never loaded " + query);
    };
    const scripted = "?embed=1&answers=5,10,5,5&clock=1&speed=max&keys=1:0x00&record=auto.gif";
    let frame = null;
    for (let i = 0; i < 5; ++i) {
      frame = await framed(scripted);
      await waitForState(frame, "ended", 30000);
    }
    await new Promise((r) => setTimeout(r, 500));
    if (downloads.names().length) fail("runs that ended by themselves downloaded " + JSON.stringify(downloads.names()));
    const offers = await frame.$$eval("#offers button", (all) => all.map((b) => b.textContent));
    if (JSON.stringify(offers) !== JSON.stringify(["Download auto.gif"])) fail("the page offers " + JSON.stringify(offers));
    await frame.click("#offers button");
    const offered = await downloads.bytes("auto.gif", "the offered download");
    if (offered.toString("latin1", 0, 6) !== "GIF89a") fail("the offered download is no GIF");
    if ((await frame.$$("#offers button")).length) fail("the offer stays after its download");

    // The key that ends the run, long after the click that gave the frame the keys.
    const typed = await framed("?embed=1&answers=5,10,5,5&clock=1&speed=max&record=typed.gif");
    await typed.click("#screen");
    await new Promise((r) => setTimeout(r, 1500));
    await page.keyboard.press("q");
    await waitForState(typed, "ended");
    const bytes = await downloads.bytes("typed.gif", "the key that ended the run");
    if (bytes.toString("latin1", 0, 6) !== "GIF89a") fail("typed.gif is no GIF");
    if ((await typed.$$("#offers button")).length) fail("a download the key asked for is offered too");

    const refusal = (value) => `land1: record=${value}: not usable; record accepts a file name ending in .gif ` +
                               "(no folder, no control character, no device name such as nul)";
    for (const [value, shown] of [["setup.exe"], ["page.html"], ["/dev/stdout"], ["/dev/tty"], ["a%2Fb.gif", "a/b.gif"],
                                  ["..%5Crun.gif", "..\\\\run.gif"], ["con.gif"], ["run%0A.gif", "run\\n.gif"]]) {
      const refused = await framed(scripted.replace("auto.gif", value));
      await waitForState(refused, "refused");
      const end = await state(refused);
      if (end.message !== refusal(shown || value) || end.status !== "2") fail(`record=${value}: ${JSON.stringify(end)}`);
    }
    // Nor does a replay of the terminal read from it.
    for (const value of ["/dev/tty", "/dev/stdin"]) {
      const refused = await framed("?embed=1&replay=" + value);
      await waitForState(refused, "refused");
      if ((await state(refused)).status !== "2") fail(`replay=${value}: ${JSON.stringify(await state(refused))}`);
    }
    await new Promise((r) => setTimeout(r, 500));
    if (dialogs.length) fail("modal dialogs opened: " + JSON.stringify(dialogs));
    const all = downloads.names();
    if (JSON.stringify(all) !== JSON.stringify(["auto.gif", "typed.gif"])) fail("the downloads: " + JSON.stringify(all));
  } finally {
    host.close();
    downloads.cleanup();
  }
};

// Ctrl+C and Ctrl+Break end the program at the dialogue too, with status 130.
cases.interrupt = async (browser, base) => {
  for (const key of ["c", "Pause"]) {
    const { page, errors } = await openPage(browser, base, "?clock=1000");
    await page.waitForFunction(() => window.textShown(), { timeout: 10000, polling: "raf" });
    await page.focus("#screen");
    await chord(page, ["Control"], key);
    await waitForState(page, "ended", 3000);
    const end = await state(page);
    if (end.status !== "130" || end.message !== "LAND1 ended with status 130.") fail(`Ctrl+${key}: ` + JSON.stringify(end));
    if (errors.length) fail(`Ctrl+${key}: page errors: ` + errors.join("; "));
    await page.close();
  }
};

cases.touch_portrait = (browser, base) => touchSession(browser, base, { width: 390, height: 844 }, "web_portrait.png");
cases.touch_landscape = (browser, base) => touchSession(browser, base, { width: 844, height: 390 }, "web_landscape.png");

// For a screen reader: the console's text while the program asks, a canvas with a name that
// follows the program, a name on every button, a visible focus.
cases.accessible = async (browser, base) => {
  const { page, errors } = await openPage(browser, base, "?clock=1000");
  await page.waitForFunction(() => window.textShown(), { timeout: 10000, polling: "raf" });
  const prompt = "Numero di magneti (5):";
  const names = async () => {
    const all = [];
    const walk = (n) => {
      all.push({ role: n.role, name: n.name || "" });
      for (const c of n.children || []) walk(c);
    };
    walk(await page.accessibility.snapshot({ interestingOnly: false }));
    return all;
  };
  await page.waitForFunction((p) => document.getElementById("console").textContent.includes(p), { timeout: 5000 }, prompt)
    .catch(() => fail("the console's text never showed the prompt"));
  // The text comes as it is written; the canvas's name with the frame in which the line
  // editor waits, a moment later.
  await page.waitForFunction((p) => document.getElementById("screen").getAttribute("aria-label").includes(p),
                             { timeout: 5000 }, prompt).catch(() => {});
  await page.screenshot({ path: path.join(process.cwd(), "web_desktop_prompt.png") });
  const tree = await names();
  if (!tree.some((n) => n.name.includes(prompt) && n.role !== "image")) fail("no text of the prompt in the accessibility tree");
  const image = tree.find((n) => n.role === "image");
  if (!image || !image.name.startsWith("LAND1's screen") || !image.name.includes(prompt))
    fail("the canvas's name at the prompt: " + JSON.stringify(image));
  const unnamed = tree.filter((n) => n.role === "button" && !n.name.trim());
  if (unnamed.length) fail(unnamed.length + " buttons without a name");
  if (await page.$eval("#about", (a) => a.hidden)) fail("no introduction at the first question");
  // The typed answer joins the text; the run changes the canvas's name and folds the
  // introduction.
  await page.focus("#screen");
  await page.keyboard.type("5 10 5 5");
  await page.keyboard.press("Enter");
  await page.waitForFunction(() => document.getElementById("screen").getAttribute("aria-label").includes("any key ends"),
                             { timeout: 5000 }).catch(async () => fail("during the run the canvas is named " +
                               JSON.stringify(await page.$eval("#screen", (c) => c.getAttribute("aria-label")))));
  if (!(await page.$eval("#about", (a) => a.hidden))) fail("the introduction stays open during the run");
  const text = await page.$eval("#console", (c) => c.textContent);
  if (!text.includes("Numero di magneti (5): 5 10 5 5")) fail("the typed answer is not in the console's text: " + JSON.stringify(text));
  // One element a line, so that each new line is read out as it comes.
  const lines = await page.$$eval("#console div", (all) => all.map((d) => d.textContent));
  const want = ["Numero di magneti (5): 5 10 5 5", "Forza dei magneti (10): ", "Tempo di attivit\u00e0 (5): ",
                "Distanza minima (5): "];
  if (want.some((w, i) => lines[i] !== w)) fail("the console's lines: " + JSON.stringify(lines));
  // Focus from the keyboard is drawn.
  await chord(page, ["Shift"], "Tab");
  const ring = await page.evaluate(() => getComputedStyle(document.activeElement).outlineStyle);
  if (ring === "none") fail("the focus is not visible on " + (await page.evaluate(() => document.activeElement.id || document.activeElement.tagName)));
  if (errors.length) fail("page errors: " + errors.join("; "));
};

// A program that cannot be loaded: one line saying why, no lines of the loader's own, and a
// reload that works once the file is whole again.
cases.load_failure = async (browser, base, dir) => {
  const wasm = fs.readFileSync(path.join(dir, "land1.wasm"));
  const table = [
    ["missing", null, /^LAND1 could not be loaded: land1\.wasm did not arrive \(the server answered 404/],
    ["cut short", wasm.subarray(0, wasm.length >> 1), /^LAND1 could not be loaded: land1\.wasm is damaged/],
    ["not a program", Buffer.from("<html>not found</html>"), /^LAND1 could not be loaded: land1\.wasm is damaged/],
  ];
  for (const [what, bytes, line] of table) {
    overrides.set("land1.wasm", bytes);
    const { page, errors } = await openPage(browser, base, "?clock=1000");
    await waitForState(page, "failed");
    const end = await state(page);
    if (!line.test(end.message) || end.message.includes("\n")) fail(`${what}: the page says ${JSON.stringify(end.message)}`);
    const shown = await page.evaluate(() => document.body.innerText);
    if (/abort|emscripten|ASSERTIONS|RuntimeError/i.test(shown)) fail(`${what}: the loader's own words on the page: ${shown}`);
    if (await page.$eval("#reload", (b) => b.hidden)) fail(`${what}: no reload offered`);
    overrides.delete("land1.wasm");
    await Promise.all([page.waitForNavigation({ waitUntil: "load" }), page.click("#reload")]);
    await installCanvasReader(page);
    await page.waitForFunction(() => window.textShown(), { timeout: 10000, polling: "raf" })
      .catch(() => fail(`${what}: the reload did not bring the program`));
    if (errors.length) fail(`${what}: page errors: ` + errors.join("; "));
    await page.close();
  }
};

// The page can be installed; after one visit it works with the network off; a new build's
// worker replaces the cache of the old one.
cases.offline = async (browser, base, dir, server) => {
  const { page, errors } = await openPage(browser, base, "?speed=max&clock=1000");
  await page.waitForFunction(() => window.textShown(), { timeout: 10000, polling: "raf" });
  const cacheNames = () => page.evaluate(async () => {
    await navigator.serviceWorker.ready;
    return caches.keys();
  });
  await page.waitForFunction(() => navigator.serviceWorker.controller !== null, { timeout: 10000 })
    .catch(() => fail("no service worker took the page"));
  // Installable: the browser finds nothing missing in the manifest, its icons or the worker.
  const cdp = await page.createCDPSession();
  const { installabilityErrors } = await cdp.send("Page.getInstallabilityErrors");
  if (installabilityErrors.length) fail("not installable: " + JSON.stringify(installabilityErrors));
  const first = await cacheNames();
  if (first.length !== 1 || !/^land1-[0-9a-f]{16}$/.test(first[0])) fail("caches after a visit: " + JSON.stringify(first));

  // A new build: another version in its worker.
  const worker = fs.readFileSync(path.join(dir, "service_worker.js"), "latin1");
  overrides.set("service_worker.js", Buffer.from(worker.replace(/land1-[0-9a-f]{16}/, "land1-0123456789abcdef"), "latin1"));
  await page.evaluate(async () => (await navigator.serviceWorker.getRegistration()).update());
  await page.waitForFunction(async () => {
    const names = await caches.keys();
    return names.length === 1 && names[0] === "land1-0123456789abcdef";
  }, { timeout: 10000, polling: 100 }).catch(async () => fail("after a new build the caches are " + JSON.stringify(await cacheNames())));

  // Another page of the folder is not kept as LAND1's.
  overrides.set("notes.html", Buffer.from("<!doctype html><title>Notes</title><p>notes"));
  const other = await browser.newPage();
  await other.goto(base + "/notes.html", { waitUntil: "load" });
  await other.close();
  const kept = await page.evaluate(async () => (await (await caches.match("index.html")).text()).includes('id="screen"'));
  if (!kept) fail("another page of the folder took the place of LAND1's in the cache");

  switchOff(server);
  await page.reload({ waitUntil: "load" });
  await installCanvasReader(page);
  await setGolden(page);
  await page.waitForFunction(() => window.textShown(), { timeout: 10000, polling: "raf" })
    .catch(async () => fail("offline, the page shows no prompt: " + JSON.stringify(await state(page))));
  await typeAnswers(page);
  await waitForGolden(page, "offline");
  if (errors.length) fail("page errors: " + errors.join("; "));
};

// In a frame of a page on another origin: keys typed into the host page's own field stay
// there; after a click on the picture typed answers reach LAND1 and the host's field gets none.
cases.embedded = async (browser, base) => {
  const host = http.createServer((request, response) => {
    response.writeHead(200, { "Content-Type": "text/html" });
    response.end(`<!doctype html><title>Host</title><p><label>Notes <input id="field" autofocus></label></p>
      <iframe id="land1" src="${base}/?embed=1&speed=max&clock=1000" width="660" height="500"
              title="LAND1" allow="fullscreen; autoplay"></iframe>`);
  });
  await new Promise((resolve) => host.listen(0, "127.0.0.1", resolve));
  const hostBase = "http://localhost:" + host.address().port;
  try {
    const page = await browser.newPage();
    const errors = [];
    page.on("pageerror", (e) => errors.push(String(e)));
    await page.goto(hostBase + "/", { waitUntil: "load" });
    const frame = await (await page.$("#land1")).contentFrame();
    if (new URL(frame.url()).origin === hostBase) fail("the frame is on the host's origin");
    await installCanvasReader(frame);
    await setGolden(frame);
    await frame.waitForFunction(() => window.textShown(), { timeout: 10000, polling: "raf" });
    const shown = await frame.evaluate(() => ["#about", "#bar", "#screen"].map((s) => getComputedStyle(document.querySelector(s)).display));
    if (shown[0] !== "none" || shown[1] !== "none" || shown[2] === "none") fail("embedded, the page shows " + JSON.stringify(shown));

    // The field has had the focus all along, while LAND1 started in its frame.
    if (!(await page.evaluate(() => document.activeElement.id === "field"))) fail("LAND1 took the focus from the host's field");
    await page.keyboard.type("5 10 5 5");
    await page.keyboard.press("Enter");
    await page.keyboard.type("q");
    if ((await page.$eval("#field", (f) => f.value)) !== "5 10 5 5q") fail("the host's field lost keys");
    await new Promise((r) => setTimeout(r, 300));
    const text = await frame.$eval("#console", (c) => c.textContent);
    if (text.includes("5 10") || (await state(frame)).state !== "running") fail("the host's keys reached LAND1: " + JSON.stringify(text));

    await frame.click("#screen");
    await page.keyboard.type("5 10 5 5");
    await page.keyboard.press("Enter");
    await waitForGolden(frame, "typed after a click on the picture");
    if ((await page.$eval("#field", (f) => f.value)) !== "5 10 5 5q") fail("LAND1's keys reached the host's field");
    await page.screenshot({ path: path.join(process.cwd(), "web_embed.png") });
    await page.keyboard.press("q");
    await waitForState(frame, "ended");
    if ((await frame.evaluate(() => getComputedStyle(document.getElementById("bar")).display)) === "none")
      fail("embedded, the end is not shown");
    if (errors.length) fail("page errors: " + errors.join("; "));

    // Embedded on a touch screen: the picture and the keys, nothing else.
    const phone = { width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true };
    const { page: small } = await openPage(browser, base, "?embed=1&clock=1000", phone);
    await small.waitForFunction(() => window.textShown(), { timeout: 10000, polling: "raf" });
    const parts = await small.evaluate(() => ["#about", "#bar", "#keypad"].map((s) => getComputedStyle(document.querySelector(s)).display));
    if (parts[0] !== "none" || parts[1] !== "none" || parts[2] === "none") fail("embedded on touch, the page shows " + JSON.stringify(parts));
    if (overlap(await box(small, "#screen"), await box(small, "#keypad"))) fail("embedded on touch, the keys cover the picture");
  } finally {
    host.close();
  }
};

// The player: the native program's runs beside the page's film of the same recipe.
function tempDir() {
  return fs.mkdtempSync(path.join(os.tmpdir(), "land1-player-"));
}
// The native screenshot of `answers` with `clock` stopped at `moment`, as RGB (its PNG kept in
// `dir`).
async function nativeAt(answers, clock, moment, dir) {
  const shot = path.join(dir, `at-${moment}.png`);
  const out = await runNative({}, { LAND1_ANSWERS: answers, LAND1_CLOCK: String(clock), LAND1_STOP: String(moment),
                                    LAND1_SCREENSHOT: "at.png" });
  fs.writeFileSync(shot, out["at.png"]);
  return readPalettePng(shot);
}
// The page's film loaded (its timeline as long as the run).
async function waitForFilm(page) {
  await page.waitForFunction(() => Number(document.getElementById("timeline").max) > 0 &&
                                    document.getElementById("player").dataset.shown !== undefined,
                             { timeout: 30000, polling: 20 })
    .catch(async () => fail("the player never showed the film: " + JSON.stringify(await state(page))));
  return page.evaluate(() => ({ length: Number(document.getElementById("timeline").max),
                                marks: [...document.querySelectorAll("#marks span.mark")].length }));
}
// Moves the timeline to `moment` as a hand on the slider would, and waits for that frame.
async function seekTo(page, moment) {
  await page.evaluate((m) => {
    const slider = document.getElementById("timeline");
    slider.value = String(m);
    slider.dispatchEvent(new Event("input", { bubbles: true }));
  }, moment);
  await page.waitForFunction((m) => document.getElementById("player").dataset.shown === String(m),
                             { timeout: 10000, polling: 5 }, moment)
    .catch(async () => fail(`the player never showed moment ${moment}: shown ` +
                            await page.$eval("#player", (p) => p.dataset.shown)));
}
async function canvasEquals(page, picture) {
  return page.evaluate((g) => {
    const c = window.canvasRgb(), want = Uint8Array.from(atob(g.rgb), (ch) => ch.charCodeAt(0));
    if (c.width !== g.width || c.height !== g.height) return `canvas ${c.width}x${c.height}, native ${g.width}x${g.height}`;
    let differ = 0;
    for (let i = 0; i < want.length; ++i) if (c.rgb[i] !== want[i]) ++differ;
    return differ ? `${differ / 3 | 0} pixels differ` : "";
  }, { width: picture.width, height: picture.height, rgb: picture.rgb.toString("base64") });
}
// A small deterministic generator, so that a failing "random" moment can be run again.
function generator(seed) {
  return () => (seed = (Math.imul(seed, 1103515245) + 12345) >>> 0) / 2 ** 32;
}

// From a link: the film's canvas at five moments (in the dialogue, at a magnet's start, three
// random ones) equals the native screenshot stopped there; the timeline says where it is.
cases.player_moments = async (browser, base) => {
  const seed = Number(process.env.LAND1_SEED || Date.now() % 100000);
  console.log("seed " + seed + " (LAND1_SEED)");
  const random = generator(seed);
  const dir = tempDir();
  try {
    const { page, errors } = await openPage(browser, base, "?clock=7&answers=5,10,5,5&from=1");
    const film = await waitForFilm(page);
    if (film.marks !== 5) fail(`${film.marks} marks on the timeline, wanted one per magnet (5)`);
    const marks = await page.$$eval("#marks span.mark", (all) => all.map((m) => parseFloat(m.style.left)));
    const third = Math.round((marks[2] * film.length) / 100);
    // The mark's own moment, from the player's step to the next magnet.
    await seekTo(page, third - 50);
    await page.focus("#timeline");
    await page.keyboard.press("]");
    const magnet = Number(await page.$eval("#player", (p) => p.dataset.shown));
    const spoken = await page.$eval("#timeline", (t) => t.getAttribute("aria-valuetext"));
    if (!/^magnet 3 of 5, 0:0\d\.\d$/.test(spoken)) fail("the timeline at the third magnet says " + JSON.stringify(spoken));
    const moments = [30, magnet, ...[0, 1, 2].map(() => 1 + Math.floor(random() * (film.length - 1)))];
    for (const moment of moments) {
      await seekTo(page, moment);
      const why = await canvasEquals(page, await nativeAt("5 10 5 5", 7, moment, dir));
      if (why) {
        await page.screenshot({ path: path.join(process.cwd(), "web_player_moment.png") });
        fail(`moment ${moment} (seed ${seed}): ${why}`);
      }
    }
    // The screenshot of a played-back moment is the program's own: the native PNG's bytes.
    await seekTo(page, magnet);
    await catchDownloads(page);
    await page.click("#screenshot");
    await waitForDownloads(page, 1, "the played-back run's screenshot");
    const png = (await downloaded(page))[0].bytes;
    const native = await runNative({}, { LAND1_ANSWERS: "5 10 5 5", LAND1_CLOCK: "7", LAND1_FROM: "1",
                                         LAND1_STOP: String(magnet), LAND1_SCREENSHOT: "native.png" });
    if (!png.equals(native["native.png"])) {
      fs.writeFileSync(path.join(process.cwd(), "web_player_shot.png"), png);
      fail(`the played-back screenshot (web_player_shot.png) is not the native one of moment ${magnet}`);
    }
    if (errors.length) fail("page errors: " + errors.join("; "));
  } finally {
    fs.rmSync(dir, { recursive: true, force: true });
  }
};

// Seeking back, then forward to the same moment, gives the same bytes; the player's keys
// move where docs/web.md says; played to its end after seeks the film ends on the golden
// picture, and a moment's link opens paused at that frame.
cases.player_seek = async (browser, base) => {
  const { page, errors } = await openPage(browser, base, "?clock=1000&answers=5,10,5,5&from=20000");
  await setGolden(page);
  const film = await waitForFilm(page);
  const shown = () => page.$eval("#player", (p) => Number(p.dataset.shown));
  if ((await shown()) !== 20000) fail("the link's moment did not open: shown " + (await shown()));
  const poster = await page.evaluate(() => window.canvasHash());
  await new Promise((r) => setTimeout(r, 300));
  if ((await shown()) !== 20000 || (await page.evaluate(() => window.canvasHash())) !== poster) fail("a moment's link does not open paused");
  await seekTo(page, 3000);
  // A screenshot before the link's moment: its recipe stops there and shows nothing first.
  await catchDownloads(page);
  await page.click("#screenshot");
  await waitForDownloads(page, 1, "the screenshot");
  const recipe = pngText((await downloaded(page))[0].bytes, "Recipe");
  if (!/^LAND1 \S+ clock=1000 answers=5,10,5,5 stop=3000$/.test(recipe)) fail("the screenshot's recipe: " + JSON.stringify(recipe));
  await seekTo(page, 20000);
  if ((await page.evaluate(() => window.canvasHash())) !== poster) fail("back to 3000 and on to 20000: other bytes");
  await seekTo(page, film.length);
  const atEnd = await page.evaluate(() => window.matchesGolden());
  await seekTo(page, 12345);
  const mid = await page.evaluate(() => window.canvasHash());
  await seekTo(page, film.length - 1);
  await seekTo(page, 12345);
  if ((await page.evaluate(() => window.canvasHash())) !== mid) fail("back from the end to 12345: other bytes");
  if (!atEnd) fail("the run's last moment is not the golden picture");
  // The player's keys, the page having the focus on the picture.
  await page.focus("#screen");
  const first = await page.$eval("#timeline", (t) => Number(t.min));  // the first moment with a picture
  const table = [["0", first], ["5", Math.round(film.length / 2)], [".", Math.round(film.length / 2) + 400],
                 [",", Math.round(film.length / 2)], ["ArrowLeft", Math.max(first, Math.round(film.length / 2) - 100000)],
                 ["9", Math.round(film.length * 0.9)]];
  for (const [key, want] of table) {
    await page.keyboard.press(key);
    await page.waitForFunction((w) => document.getElementById("player").dataset.shown === String(w),
                               { timeout: 5000, polling: 5 }, want)
      .catch(async () => fail(`key ${key}: shown ${await shown()}, wanted ${want}`));
  }
  // Copy link carries the moment shown.
  await page.click("#link");
  const link = await page.$eval("#recipe-link", (a) => a.href);
  const line = await page.$eval("#recipe-text", (c) => c.textContent);
  const at = Math.round(film.length * 0.9);
  if (!link.endsWith("from=" + at) || !/^LAND1 \S+ clock=1000 answers=5,10,5,5 from=\d+$/.test(line))
    fail("the moment's link: " + link + " / " + line);
  // Played at full speed from a seek to its end: the golden picture, and the run ends.
  await seekTo(page, 4000);
  await page.select("#rate", "full");
  await page.click("#play");
  await waitForGolden(page, "played to the end after seeks", 20000);
  // Its program waits for a key there: the player stops at the end.
  await page.waitForFunction(() => document.getElementById("play").textContent === "Play", { timeout: 5000 })
    .catch(() => fail("the player plays on at the end"));
  if (errors.length) fail("page errors: " + errors.join("; "));
};

// A run longer than a film is cut at the film's longest: its last moment a picture like any
// other, exact.
cases.player_cut = async (browser, base) => {
  const { page, errors } = await openPage(browser, base, "?clock=1000");
  await page.waitForFunction(() => typeof window.createLand1 === "function", { timeout: 10000 });
  const film = await page.evaluate(async () => {
    const { Film, paint } = await import("/film.js");
    const { createProgram, unseenPage } = await import("/program.js");
    const loader = createProgram("land1", () => {});
    const f = new Film("clock=1000&answers=5,10,5,5", (p, on) => loader.launch(Object.assign(p, unseenPage(p)), on),
                       undefined, 20000);
    if (!(await f.index())) return null;
    const at = await f.seek(f.length);
    const image = new ImageData(at.width, at.height);
    paint(at, image);
    let h = 2166136261;
    image.data.forEach((v, i) => { if (i % 4 !== 3) h = Math.imul(h ^ v, 16777619); });
    return { cut: f.cut, length: f.length, ends: f.endsProgram, hash: h >>> 0 };
  });
  if (!film || !film.cut || film.ends || film.length < 20000 || film.length > 20000 + 2 * 8192)
    fail("the cut film: " + JSON.stringify(film));
  const dir = tempDir();
  try {
    const native = await nativeAt("5 10 5 5", 1000, film.length, dir);
    let h = 2166136261;
    for (const v of native.rgb) h = Math.imul(h ^ v, 16777619);
    if ((h >>> 0) !== film.hash) fail(`the cut film's last picture is not the native one of moment ${film.length}`);
  } finally {
    fs.rmSync(dir, { recursive: true, force: true });
  }
  if (errors.length) fail("page errors: " + errors.join("; "));
};

// A live run keeps the program's keys; from the focused bar the player's keys hand the run
// over to its film, and the program's frames no longer reach the canvas.
cases.player_live = async (browser, base) => {
  const { page, errors } = await openPage(browser, base, "?clock=1000&answers=5,10,5,5");
  const film = await page.waitForFunction(() => Number(document.getElementById("timeline").max) > 0 &&
                                                 !document.getElementById("player").hidden,
                                          { timeout: 20000, polling: 20 })
    .then(() => page.$eval("#timeline", (t) => Number(t.max)), () => fail("no bar over the live run"));
  if ((await state(page)).state !== "running") fail("the live run ended before the bar came");
  await page.focus("#timeline");
  await page.keyboard.press("5");
  const half = Math.round(film / 2);
  await page.waitForFunction((w) => document.getElementById("player").dataset.shown === String(w),
                             { timeout: 5000, polling: 5 }, half)
    .catch(() => fail("5 on the bar did not show the middle of the run"));
  const shown = await page.evaluate(() => window.canvasHash());
  await new Promise((r) => setTimeout(r, 500));
  if ((await page.evaluate(() => window.canvasHash())) !== shown) fail("the live run still draws after the hand-over");
  if ((await state(page)).state !== "running") fail("the hand-over ended the run: " + JSON.stringify(await state(page)));
  if (errors.length) fail("page errors: " + errors.join("; "));
};

// A clip: in and out marked on the timeline, recorded by the page; its GIF is byte for byte
// the native recording of the same range, and a native replay of it makes it again.
cases.player_clip = async (browser, base) => {
  const { page, errors } = await openPage(browser, base, "?clock=7&answers=5,10,5,5&from=8000");
  await waitForFilm(page);
  await catchDownloads(page);
  await page.focus("#screen");
  await page.keyboard.press("i");
  await seekTo(page, 21000);
  await page.focus("#screen");
  await page.keyboard.press("o");
  await page.click("#clip");
  await waitForDownloads(page, 1, "the clip");
  const { name, bytes: clip } = (await downloaded(page))[0];
  if (!/from=8000 stop=21000/.test(clip.toString("latin1"))) fail("the clip's recipe does not name its range");
  const native = await runNative({}, { LAND1_ANSWERS: "5 10 5 5", LAND1_CLOCK: "7", LAND1_FROM: "8000",
                                       LAND1_STOP: "21000", LAND1_RECORD: "native.gif" });
  if (!clip.equals(native["native.gif"])) fail(firstDifference(clip, native["native.gif"], "web_clip.gif"));
  const again = await runNative({ [name]: clip }, { LAND1_REPLAY: name, LAND1_RECORD: "again.gif" });
  if (!again["again.gif"].equals(clip)) fail("the clip's replay: " + firstDifference(clip, again["again.gif"], "web_clip.gif"));
  if (errors.length) fail("page errors: " + errors.join("; "));
};

// Moments the page cannot show: negative or malformed, one line and no program; past the
// run's end, one line and the run played as without a moment. Embedded, the bar is slim;
// controls=0 hides it.
cases.player_bad_moments = async (browser, base) => {
  for (const [from, line] of [["-5", "land1: from=-5: not usable; from accepts a whole number of the program's draws"],
                              ["2x", "land1: from=2x: not usable; from accepts a whole number of the program's draws"]]) {
    const { page } = await openPage(browser, base, "?clock=7&answers=5,10,5,5&from=" + from);
    await waitForState(page, "refused", 20000);
    const end = await state(page);
    if (end.message !== line || end.status !== "2") fail(`from=${from}: ${JSON.stringify(end)}`);
    await page.close();
  }
  const { page, errors } = await openPage(browser, base, "?clock=7&answers=5,10,5,5&from=99999999");
  const film = await waitForFilm(page);
  const said = (await state(page)).message;
  if (said !== `land1: from=99999999: past the run's end (its last moment is ${film.length})`) fail("past the end: " + JSON.stringify(said));
  await page.waitForFunction(() => Number(document.getElementById("player").dataset.shown) > 0, { timeout: 5000 })
    .catch(() => fail("past the end, the run does not play"));
  if (errors.length) fail("page errors: " + errors.join("; "));
  for (const [query, want] of [["&embed=1", ["play", "timeline"]], ["&embed=1&controls=0", []]]) {
    const { page: small } = await openPage(browser, base, "?clock=7&answers=5,10,5,5&from=100" + query);
    await waitForFilm(small);
    const visible = await small.evaluate(() => [...document.querySelectorAll("#player button, #player input, #player select")]
      .filter((e) => e.getClientRects().length > 0).map((e) => e.id));
    if (JSON.stringify(visible) !== JSON.stringify(want)) fail(`${query}: the bar shows ${JSON.stringify(visible)}`);
    if (await small.evaluate(() => document.activeElement !== document.body && document.activeElement.closest("#player")))
      fail(`${query}: the bar took the focus`);
    await small.close();
  }
  // On a phone the on-screen keys reach the player of a played-back run.
  const phone = { width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true };
  const { page: touch } = await openPage(browser, base, "?clock=7&answers=5,10,5,5&from=100", phone);
  const { length } = await waitForFilm(touch);
  await touch.tap('#keypad [data-key="5"]');
  await touch.waitForFunction((w) => document.getElementById("player").dataset.shown === String(w),
                              { timeout: 5000, polling: 5 }, Math.round(length / 2))
    .catch(() => fail("the keypad's 5 did not move the player"));
  await touch.tap("#keypad .any");
  if ((await touch.$eval("#play", (b) => b.textContent)) !== "Pause") fail("the keypad's Any key did not play");
  const small = await touch.$$eval("#player button", (all) => all.filter((b) => b.getClientRects().length > 0)
    .map((b) => b.getBoundingClientRect()).filter((r) => r.width < 44 || r.height < 44).length);
  if (small) fail(small + " of the player's buttons are smaller than 44 CSS px on a touch screen");
};

await runCase(cases, testCase, pageDir);
