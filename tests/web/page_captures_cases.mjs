// The page's captures: its recordings, screenshots and their downloads.
import fs from "node:fs";
import http from "node:http";
import os from "node:os";
import path from "node:path";
import {
  catchDownloads, chord, downloaded, fail, openPage, runNative, setGolden, state, waitForDownloads,
  waitForGolden, waitForState, waitForTitle,
} from "./browser.mjs";
import { pngText, firstDifference } from "./page_helpers.mjs";

export const cases = {};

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
