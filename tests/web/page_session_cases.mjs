// The page's session cases: a whole run typed in, the ways it ends, recipes, hot keys and
// the introduction.
import path from "node:path";
import {
  catchDownloads, chord, downloaded, fail, installCanvasReader, openPage, readPalettePng,
  setGolden, source, state, waitForDownloads, waitForGolden, waitForState, waitForTitle,
} from "./browser.mjs";
import { typeAnswers, pngText, figure } from "./page_helpers.mjs";

export const cases = {};

Object.assign(cases, {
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
    await page.evaluate(() => window.addEventListener("keydown", (e) => {
      if (e.key === "Enter") window.enteredAt = performance.now();
    }, true));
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
});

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
  await page.evaluate(() => window.addEventListener("keydown", (e) => {
    if (e.key === "Enter") window.seen = [];
  }, true));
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
