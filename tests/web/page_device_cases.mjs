// The page on a touch screen, for a screen reader, and in another page's frame.
import http from "node:http";
import path from "node:path";
import {
  box, chord, fail, installCanvasReader, openPage, overlap, setGolden, state, waitForGolden,
  waitForState,
} from "./browser.mjs";

export const cases = {};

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
