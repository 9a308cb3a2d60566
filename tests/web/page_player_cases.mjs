// The player: the native program's runs beside the page's film of the same recipe.
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import {
  catchDownloads, downloaded, fail, openPage, readPalettePng, runNative, setGolden, state,
  waitForDownloads, waitForGolden, waitForState, waitForTitle,
} from "./browser.mjs";
import { pngText, firstDifference } from "./page_helpers.mjs";

export const cases = {};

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
  // The key may come before the run's film is made: it waits for the film, made at once.
  await page.focus("#timeline");
  await page.keyboard.press("5");
  await page.waitForFunction((live) => {
    const length = Number(document.getElementById("timeline").max);
    return length >= live && document.getElementById("player").dataset.shown === String(Math.round(length / 2));
  }, { timeout: 5000, polling: 5 }, film)
    .catch(() => fail("5 on the bar did not show the middle of the run"));
  const shown = await page.evaluate(() => window.canvasHash());
  await new Promise((r) => setTimeout(r, 500));
  if ((await page.evaluate(() => window.canvasHash())) !== shown) fail("the live run still draws after the hand-over");
  if ((await state(page)).state !== "running") fail("the hand-over ended the run: " + JSON.stringify(await state(page)));
  if (errors.length) fail("page errors: " + errors.join("; "));
  // At full speed the live run never waits for its film: the film's program starts only once
  // the run drew its last picture (and waits for a key), and the bar then plays the film.
  const { page: fast } = await openPage(browser, base, "?clock=1000&speed=max&answers=300,10,30,5");
  await waitForTitle(fast, "finished", "the run at full speed");
  await fast.waitForFunction(() => document.querySelectorAll("#marks span.mark").length === 300,
                             { timeout: 20000, polling: 20 })
    .catch(() => fail("the live run's film never came to the bar"));
  const when = await fast.evaluate(async () => {
    const run = (await import("/page.js")).currentRun();
    return { last: run.presentedAt, film: run.liveFilm.startedAt };
  });
  if (!(when.film >= when.last)) fail(`the film started ${(when.last - when.film).toFixed(1)} ms before the live run's last picture`);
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
