// The page's program not loaded, and the page with the network off.
import fs from "node:fs";
import path from "node:path";
import {
  fail, installCanvasReader, openPage, overrides, setGolden, state, switchOff, waitForGolden,
  waitForState,
} from "./browser.mjs";
import { typeAnswers } from "./page_helpers.mjs";

export const cases = {};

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
