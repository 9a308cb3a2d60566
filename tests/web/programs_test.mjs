// The pages of the programs on the libraries other than LAND1 in headless Chromium: the
// examples' pages and their index, the cube turned by a drag of the mouse and of a finger and
// played back, and programs of one's own built against the web build's installation.
//
//   node tests/web/programs_test.mjs DIR CASE
//   CASE examples, cube_player, cube_link, cube_drag, cube_touch, offline_together: DIR is the
//     web build's page folder, the examples' folders below it;
//   CASE first_program: DIR is that program's page folder;
//   CASE data_file: DIR holds the data-file program's native/ build and its web/ pages.
//
// LAND1_PLOT, LAND1_WIDGETS and LAND1_CUBE are the native examples, whose screenshots the
// pages' must be (the cube's turned too). Exit status 77 means "skipped".
import { spawnSync } from "node:child_process";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import {
  catchDownloads, chord, downloaded, fail, installCanvasReader, openPage, overrides, readPalettePng,
  runCase, runNative, setGolden, source, state, switchOff, waitForDownloads, waitForGolden,
  waitForState, waitForTitle,
} from "./browser.mjs";

const [dir, testCase] = process.argv.slice(2);
const golden = (name) => path.join(source, "tests/golden", name + ".png");

// The native cube's headless picture after the key script `keys` (and `more` settings), as a
// PNG file.
async function nativeCube(keys, more = {}) {
  if (!process.env.LAND1_CUBE) fail("LAND1_CUBE (the native cube) is not set");
  const env = { LAND1_SCREENSHOT: "cube.png", ...more };
  if (keys) env.LAND1_KEYS = keys;
  const shot = (await runNative({}, env, process.env.LAND1_CUBE))["cube.png"];
  const file = path.join(fs.mkdtempSync(path.join(os.tmpdir(), "land1-cube-")), "cube.png");
  fs.writeFileSync(file, shot);
  return file;
}

// The page's point over the middle of the screen pixel (x, y).
async function pointOf(page, x, y) {
  return page.$eval("#screen", (c, x, y) => {
    const r = c.getBoundingClientRect();
    return { x: r.left + (x + 0.5) * r.width / c.width, y: r.top + (y + 0.5) * r.height / c.height };
  }, x, y);
}

// Each example's page at full speed: its golden picture, its screenshot the native program's
// own of the same moment byte for byte (replayed from the screenshot's recipe), its title, its
// own keys on the keypad, and Esc ends it with status 0; a recording and embedding as in
// LAND1's page. The index lists every program with its picture.
async function examples(browser, base) {
  const table = [
    ["plot", ["Escape", "q", " "], process.env.LAND1_PLOT],
    ["widgets", ["Escape", "q", " "], process.env.LAND1_WIDGETS],
    ["cube", ["ArrowLeft", "ArrowRight", "ArrowUp", "ArrowDown", "+", "-", "Escape", "q"], process.env.LAND1_CUBE],
  ];
  for (const [name, keys, native] of table) {
    if (!native) fail(`the native ${name} is not given (LAND1_${name.toUpperCase()})`);
    const { page, errors } = await openPage(browser, base + "/" + name, "?speed=max");
    await setGolden(page, golden(name));
    await waitForGolden(page, name);
    await waitForTitle(page, name + " \u2014 waiting for a key", name);
    await catchDownloads(page);
    await page.focus("#screen");
    await chord(page, ["Control"], "F5");
    await waitForDownloads(page, 1, name + ": Ctrl+F5");
    const [shot] = await downloaded(page);
    const replayed = (await runNative({ "page.png": shot.bytes }, { LAND1_REPLAY: "page.png", LAND1_SCREENSHOT: "native.png" },
                                      native))["native.png"];
    if (!replayed.equals(shot.bytes)) fail(`${name}: the page's screenshot (${shot.name}) is not the native one of its recipe`);
    const shown = await page.evaluate(() => ({
      keys: Array.from(document.querySelectorAll("#keypad button"), (b) => b.dataset.key),
      about: document.getElementById("about-button").textContent,
      label: document.getElementById("screen").getAttribute("aria-label"),
      manifest: document.querySelector("link[rel=manifest]").getAttribute("href") }));
    if (JSON.stringify(shown.keys) !== JSON.stringify(keys)) fail(`${name}: the keypad holds ${JSON.stringify(shown.keys)}`);
    if (shown.about !== `What is ${name}?` || !shown.label.startsWith(`${name}'s screen: `) ||
        shown.manifest !== name + ".webmanifest")
      fail(`${name}: the page shows ${JSON.stringify(shown)}`);
    await page.focus("#screen");
    await page.keyboard.press("Escape");
    await waitForState(page, "ended");
    const end = await state(page);
    if (end.status !== "0" || end.message !== name + " ended.") fail(`${name}: after Esc ${JSON.stringify(end)}`);
    if (errors.length) fail(`${name}: page errors: ` + errors.join("; "));
    await page.close();
  }

  // ?record= records the widgets' run and downloads it at its end: byte for byte the native
  // recording of the GIF's recipe.
  {
    const { page, errors } = await openPage(browser, base + "/widgets", "?record=run.gif&speed=max");
    await catchDownloads(page);
    await waitForTitle(page, "waiting for a key", "the recorded widgets");
    await page.focus("#screen");
    await page.keyboard.press("Escape");
    await waitForState(page, "ended");
    await waitForDownloads(page, 1, "the recorded widgets");
    const [gif] = await downloaded(page);
    if (gif.name !== "run.gif") fail("the recording is named " + gif.name);
    const native = (await runNative({ "page.gif": gif.bytes }, { LAND1_REPLAY: "page.gif", LAND1_RECORD: "native.gif" },
                                    process.env.LAND1_WIDGETS))["native.gif"];
    if (!native.equals(gif.bytes)) fail("the page's recording is not the native one of its recipe");
    if (errors.length) fail("the recorded widgets: page errors: " + errors.join("; "));
    await page.close();
  }
  // Embedded, the cube's page is its picture alone.
  {
    const { page } = await openPage(browser, base + "/cube", "?embed=1&speed=max");
    await setGolden(page, golden("cube"));
    await waitForGolden(page, "the embedded cube");
    const shown = await page.evaluate(() => ["#bar", "#about", "#screen"].map((s) => getComputedStyle(document.querySelector(s)).display));
    if (shown[0] !== "none" || shown[1] !== "none" || shown[2] === "none") fail("embedded, the cube's page shows " + JSON.stringify(shown));
    await page.close();
  }

  // The index: every program, linked, with its picture loaded.
  const index = await browser.newPage();
  await index.goto(base + "/programs.html", { waitUntil: "load" });
  const listed = await index.evaluate(async () => Promise.all(Array.from(document.querySelectorAll("main a[href]"), async (a) => {
    const img = a.querySelector("img");
    return { href: a.getAttribute("href"), status: (await fetch(a.href)).status,
             picture: img ? img.naturalWidth : 0, alt: img ? img.alt : "" };
  })));
  const hrefs = listed.map((l) => l.href);
  if (JSON.stringify(hrefs) !== JSON.stringify(["./", "plot/", "widgets/", "cube/"])) fail("the index links " + JSON.stringify(hrefs));
  const bad = listed.filter((l) => l.status !== 200 || l.picture === 0 || !l.alt);
  if (bad.length) fail("the index's entries without a page or a picture: " + JSON.stringify(bad));
  const worker = await index.evaluate(() => navigator.serviceWorker.controller);
  if (worker) fail("LAND1's worker answers for the index");
}

// The cube's page from its first picture: the pointer pressed over (100, 100), moved by
// (10, 5) screen pixels and let go turns it as two turns right and one tilt up do natively;
// then the keypad's left arrow twice turns it back across, as natively.
async function turnTheCube(browser, base, viewport, press, move, release, tapKey) {
  const { page, errors } = await openPage(browser, base + "/cube", "?speed=max", viewport);
  await setGolden(page, golden("cube"));
  await waitForGolden(page, "the first picture");
  await waitForTitle(page, "waiting for a key", "the first picture");
  const from = await pointOf(page, 100, 100), to = await pointOf(page, 110, 105);
  await press(page, from);
  // The press alone turns nothing, wherever the pointer was before.
  await new Promise((r) => setTimeout(r, 300));
  if (!(await page.evaluate(() => window.matchesGolden()))) fail("the press alone turned the cube");
  await setGolden(page, await nativeCube("1:d,2:d,3:w"));
  for (let i = 1; i <= 5; ++i)
    await move(page, { x: from.x + (to.x - from.x) * i / 5, y: from.y + (to.y - from.y) * i / 5 });
  await waitForGolden(page, "dragged by (10, 5)", 10000);
  await release(page, to);
  await new Promise((r) => setTimeout(r, 300));
  if (!(await page.evaluate(() => window.matchesGolden()))) fail("the release turned the cube again");
  if (tapKey) {
    await setGolden(page, await nativeCube("1:w"));
    await tapKey(page, "ArrowLeft");
    await tapKey(page, "ArrowLeft");
    await waitForGolden(page, "two left arrows after the drag", 10000);
  }
  if ((await state(page)).state !== "running") fail("the cube ended");
  if (errors.length) fail("page errors: " + errors.join("; "));
}

const cases = {
  examples,

  // A program that asks nothing is played back once it ended, as LAND1 once its answers were
  // in: the cube's run of four turns, its end exactly the native picture after them, and its
  // start the first picture again.
  async cube_player(browser, base) {
    const { page, errors } = await openPage(browser, base + "/cube", "?speed=max");
    await setGolden(page, golden("cube"));
    await waitForGolden(page, "the first picture");
    await page.focus("#screen");
    for (const key of ["d", "d", "w", "ArrowLeft"]) await page.keyboard.press(key);
    const turned = await nativeCube("1:d,2:d,3:w,4:a");
    await setGolden(page, turned);
    await waitForGolden(page, "four turns", 10000);
    await page.keyboard.press("Escape");
    await waitForState(page, "ended");
    await page.waitForFunction(() => !document.getElementById("player").hidden && Number(document.getElementById("timeline").max) > 0,
                               { timeout: 10000, polling: 50 }).catch(() => fail("no player after the end"));
    if (!(await page.evaluate(() => window.matchesGolden()))) fail("the film's end is not the picture after the turns");
    await setGolden(page, golden("cube"));
    const seekTo = (at) => page.evaluate((at) => {
      const t = document.getElementById("timeline");
      t.value = String(at);
      t.dispatchEvent(new Event("input"));
    }, at);
    // The first picture is whole from the draw that ends the first scene: natively, the least
    // LAND1_STOP that shows it.
    const want = readPalettePng(golden("cube")).rgb;
    const shows = async (stop) => readPalettePng(await nativeCube("", { LAND1_STOP: String(stop) })).rgb.equals(want);
    let low = 1, high = Number(await page.evaluate(() => document.getElementById("timeline").max));
    while (low < high) {
      const mid = Math.floor((low + high) / 2);
      if (await shows(mid)) high = mid;
      else low = mid + 1;
    }
    await seekTo(low);
    await waitForGolden(page, "the film at draw " + low, 5000);
    await seekTo(low - 1);
    await page.waitForFunction(() => !window.matchesGolden(), { timeout: 5000, polling: 20 })
      .catch(() => fail(`the film shows the whole first picture at draw ${low - 1} already`));
    if (errors.length) fail("page errors: " + errors.join("; "));
  },

  // The cube's link after two turns by keys replays them in a fresh page to the same canvas.
  async cube_link(browser, base) {
    const { page, errors } = await openPage(browser, base + "/cube", "?speed=max");
    await setGolden(page, golden("cube"));
    await waitForGolden(page, "the first picture");
    await page.focus("#screen");
    await page.keyboard.press("d");
    await page.keyboard.press("w");
    await setGolden(page, await nativeCube("1:d,2:w"));
    await waitForGolden(page, "d and w", 10000);
    await page.click("#link");
    const link = await page.$eval("#recipe-link", (a) => a.href);
    if (!/[?]keys=\d+:d,\d+:w&stop=\d+&speed=max$/.test(link)) fail("the link: " + link);
    const again = await browser.newPage();
    await again.goto(link, { waitUntil: "load" });
    await installCanvasReader(again);
    await setGolden(again, await nativeCube("1:d,2:w"));
    await waitForGolden(again, "the link " + link, 10000);
    if (errors.length) fail("page errors: " + errors.join("; "));
  },

  cube_drag: (browser, base) => turnTheCube(browser, base, null,
    async (page, p) => { await page.mouse.move(p.x, p.y); await page.mouse.down(); },
    (page, p) => page.mouse.move(p.x, p.y),
    (page, p) => page.mouse.up(),
    null),

  // A finger lands without hovering first: the pointer jumps to where it lands.
  cube_touch: (browser, base) => turnTheCube(browser, base,
    { width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true },
    (page, p) => page.touchscreen.touchStart(p.x, p.y),
    (page, p) => page.touchscreen.touchMove(p.x, p.y),
    (page) => page.touchscreen.touchEnd(),
    (page, key) => page.tap(`#keypad [data-key="${key}"]`)),

  // A program of one's own, its page made by land1_add_page: the golden picture, the page's
  // keys and title, installable, and the keypad's Any key ends it.
  async first_program(browser, base) {
    const { page, errors } = await openPage(browser, base, "");
    await setGolden(page, golden("first_program"));
    await waitForGolden(page, "the first program");
    await waitForTitle(page, "first \u2014 waiting for a key", "the first program");
    const cdp = await page.createCDPSession();
    await page.waitForFunction(() => navigator.serviceWorker.controller !== null, { timeout: 10000 })
      .catch(() => fail("no service worker took the page"));
    const { installabilityErrors } = await cdp.send("Page.getInstallabilityErrors");
    if (installabilityErrors.length) fail("not installable: " + JSON.stringify(installabilityErrors));
    if ((await page.title()) !== "first \u2014 waiting for a key") fail("the title is " + (await page.title()));
    await page.click("#keys");
    await page.click('#keypad [data-key=" "]');
    await waitForState(page, "ended");
    const end = await state(page);
    if (end.status !== "0" || end.message !== "first ended.") fail("after Any key: " + JSON.stringify(end));
    if (!(await page.evaluate(() => window.matchesGolden()))) fail("the last picture did not stay");
    if (errors.length) fail("page errors: " + errors.join("; "));
  },

  // LAND1's page and the cube's on one site, both visited: each worker keeps its own cache; a
  // new build of LAND1 replaces LAND1's cache only, and the cube's page still works offline.
  async offline_together(browser, base, dir, server) {
    const visit = async (address, query) => {
      const visited = await openPage(browser, address, query);
      // Its own worker: the cube's folder lies in the scope of LAND1's too.
      await visited.page.waitForFunction(() => navigator.serviceWorker.controller?.scriptURL ===
                                                new URL("service_worker.js", location.href).href, { timeout: 10000 })
        .catch(() => fail("the page's own worker never took " + visited.page.url()));
      return visited;
    };
    const land1 = await visit(base, "?speed=max&clock=1000");
    const cube = await visit(base + "/cube", "?speed=max");
    const names = () => cube.page.evaluate(async () => (await caches.keys()).sort());
    const first = await names();
    if (first.length !== 2 || !/^cube-[0-9a-f]{16}$/.test(first[0]) || !/^land1-[0-9a-f]{16}$/.test(first[1]))
      fail("caches after both visits: " + JSON.stringify(first));
    const worker = fs.readFileSync(path.join(dir, "service_worker.js"), "latin1");
    overrides.set("service_worker.js", Buffer.from(worker.replace(/land1-[0-9a-f]{16}/, "land1-0123456789abcdef"), "latin1"));
    await land1.page.evaluate(async () => (await navigator.serviceWorker.getRegistration()).update());
    await cube.page.waitForFunction(async (kept) => {
      const now = (await caches.keys()).sort();
      return now.length === 2 && now[0] === kept && now[1] === "land1-0123456789abcdef";
    }, { timeout: 10000, polling: 100 }, first[0]).catch(async () => fail("after LAND1's new build: " + JSON.stringify(await names())));
    switchOff(server);
    await cube.page.reload({ waitUntil: "load" });
    await installCanvasReader(cube.page);
    await setGolden(cube.page, golden("cube"));
    await waitForGolden(cube.page, "the cube offline");
    if (land1.errors.length || cube.errors.length) fail("page errors: " + land1.errors.concat(cube.errors).join("; "));
  },

  // A data file the page carries is read as natively; one it does not carry is missing as
  // natively: the same line, shown on the page, and the same status. DIR holds the build's
  // native/ programs and web/ pages.
  async data_file(browser, base) {
    const native = (withFile) => {
      const work = fs.mkdtempSync(path.join(os.tmpdir(), "land1-data-"));
      if (withFile) fs.copyFileSync(path.join(source, "m_graph.pal"), path.join(work, "m_graph.pal"));
      const shot = path.join(work, "shot.png");
      const r = spawnSync(path.join(dir, "native/palette"), [], {
        cwd: work, input: "", timeout: 60000,
        env: { PATH: "/usr/bin:/bin", LAND1_VIDEO: "headless", LAND1_SCREENSHOT: shot } });
      return { status: r.status, err: r.stderr.toString(), shot };
    };
    const missing = native(false);
    if (missing.status !== 1 || missing.err !== "Cannot open output file.\n") fail("natively without the file: " + JSON.stringify(missing));
    const { page, errors } = await openPage(browser, base + "/web/no_palette", "");
    await waitForState(page, "ended");
    const end = await state(page);
    if (end.status !== String(missing.status) || end.message !== missing.err + "no_palette ended with status 1.")
      fail("the page without the file: " + JSON.stringify(end));

    const found = native(true);
    if (found.status !== 0 || found.err !== "") fail("natively with the file: " + JSON.stringify(found));
    const carried = await openPage(browser, base + "/web/palette", "");
    await setGolden(carried.page, found.shot);
    await waitForGolden(carried.page, "the page carrying the file");
    await carried.page.focus("#screen");
    await carried.page.keyboard.press("Escape");
    await waitForState(carried.page, "ended");
    if ((await state(carried.page)).status !== "0") fail("the page with the file: " + JSON.stringify(await state(carried.page)));
    if (errors.length || carried.errors.length) fail("page errors: " + errors.concat(carried.errors).join("; "));
  },
};

await runCase(cases, testCase, dir);
