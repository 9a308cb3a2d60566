// The pages of the programs on the libraries other than LAND1 in headless Chromium: the
// examples' pages and their index, the cube turned by a drag of the mouse and of a finger, and
// a program of one's own built against the web build's installation.
//
//   node tests/web/programs_test.mjs DIR CASE
//   (CASE: examples, cube_drag, cube_touch: DIR is the web build's page folder, holding the
//    examples' folders; first_program, data_file: DIR is the page folder of that program)
//
// LAND1_CUBE is the native cube, whose headless pictures the turned page must show. Exit
// status 77 means "skipped".
import { spawnSync } from "node:child_process";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import {
  fail, openPage, runCase, setGolden, source, state, waitForGolden, waitForState, waitForTitle,
} from "./browser.mjs";

const [dir, testCase] = process.argv.slice(2);
const golden = (name) => path.join(source, "tests/golden", name + ".png");

// The native cube's headless picture after the key script `keys`, as a PNG file.
function nativeCube(keys) {
  const program = process.env.LAND1_CUBE;
  if (!program) fail("LAND1_CUBE (the native cube) is not set");
  const work = fs.mkdtempSync(path.join(os.tmpdir(), "land1-cube-"));
  const shot = path.join(work, "cube.png");
  const r = spawnSync(program, [], {
    cwd: work, input: "", timeout: 60000,
    env: { PATH: "/usr/bin:/bin", LAND1_VIDEO: "headless", LAND1_KEYS: keys, LAND1_SCREENSHOT: shot } });
  if (r.status !== 0) fail(`the native cube with ${keys}: status ${r.status} ${r.stderr}`);
  return shot;
}

// The page's point over the middle of the screen pixel (x, y).
async function pointOf(page, x, y) {
  return page.$eval("#screen", (c, x, y) => {
    const r = c.getBoundingClientRect();
    return { x: r.left + (x + 0.5) * r.width / c.width, y: r.top + (y + 0.5) * r.height / c.height };
  }, x, y);
}

// Each example's page at full speed: its golden picture, its title, its own keys on the
// keypad, and Esc ends it with status 0. The index lists every program with its picture.
async function examples(browser, base) {
  const table = [
    ["plot", ["Escape", "q", " "]],
    ["widgets", ["Escape", "q", " "]],
    ["cube", ["ArrowLeft", "ArrowRight", "ArrowUp", "ArrowDown", "+", "-", "Escape", "q"]],
  ];
  for (const [name, keys] of table) {
    const { page, errors } = await openPage(browser, base + "/" + name, "?speed=max");
    await setGolden(page, golden(name));
    await waitForGolden(page, name);
    await waitForTitle(page, name + " \u2014 waiting for a key", name);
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
  await setGolden(page, nativeCube("1:d,2:d,3:w"));
  for (let i = 1; i <= 5; ++i)
    await move(page, { x: from.x + (to.x - from.x) * i / 5, y: from.y + (to.y - from.y) * i / 5 });
  await waitForGolden(page, "dragged by (10, 5)", 10000);
  await release(page, to);
  await new Promise((r) => setTimeout(r, 300));
  if (!(await page.evaluate(() => window.matchesGolden()))) fail("the release turned the cube again");
  if (tapKey) {
    await setGolden(page, nativeCube("1:w"));
    await tapKey(page, "ArrowLeft");
    await tapKey(page, "ArrowLeft");
    await waitForGolden(page, "two left arrows after the drag", 10000);
  }
  if ((await state(page)).state !== "running") fail("the cube ended");
  if (errors.length) fail("page errors: " + errors.join("; "));
}

const cases = {
  examples,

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
};

await runCase(cases, testCase, dir);
