// The page's player: seek latency (median and 95th percentile of random seeks, from the
// timeline's input to the exact frame on the canvas), frames a second while the timeline is
// dragged, the memory its film keeps, for the runs 200 10 5 5 and 4000 10 2 5; and the
// page's transfer (every file a visit fetches, gzipped) for each page folder given.
//
//   node bench/web_player_figures.mjs [--seeks N] PAGE_DIR [BEFORE_PAGE_DIR]
//   (Chromium: LAND1_CHROMIUM or /usr/bin/chromium)
import fs from "node:fs";
import http from "node:http";
import os from "node:os";
import path from "node:path";
import zlib from "node:zlib";
import puppeteer from "puppeteer-core";

const args = process.argv.slice(2);
let seeks = 30;
if (args[0] === "--seeks") {
  seeks = Number(args[1]);
  args.splice(0, 2);
}
const [pageDir, beforeDir] = args;
const types = { ".html": "text/html", ".js": "text/javascript", ".wasm": "application/wasm",
                ".webmanifest": "application/manifest+json", ".png": "image/png" };

// The files a first visit asks for, with their gzipped sizes.
async function serve(dir) {
  const site = { asked: new Map() };
  site.server = http.createServer((request, response) => {
    const name = path.basename(new URL(request.url, "http://x").pathname) || "index.html";
    const file = path.join(dir, name);
    if (!fs.existsSync(file)) return response.writeHead(404).end();
    site.asked.set(name, zlib.gzipSync(fs.readFileSync(file), { level: 9 }).length);
    response.writeHead(200, { "Content-Type": types[path.extname(name)] || "application/octet-stream" });
    response.end(fs.readFileSync(file));
  });
  await new Promise((resolve) => site.server.listen(0, "127.0.0.1", resolve));
  site.base = "http://127.0.0.1:" + site.server.address().port + "/";
  return site;
}

const profile = fs.mkdtempSync(path.join(os.tmpdir(), "land1-bench-"));
const flags = ["--headless=new", "--disable-gpu", "--no-first-run", "--user-data-dir=" + profile];
if (process.getuid?.() === 0) flags.push("--no-sandbox");
const browser = await puppeteer.launch({ executablePath: process.env.LAND1_CHROMIUM || "/usr/bin/chromium",
                                         args: flags, headless: true, defaultViewport: { width: 900, height: 700 } });

const quantile = (sorted, q) => sorted[Math.min(sorted.length - 1, Math.floor(q * sorted.length))];

async function transfer(dir) {
  const site = await serve(dir);
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  await page.goto(site.base + "?clock=7&answers=5,10,5,5&from=1", { waitUntil: "load" });
  await new Promise((r) => setTimeout(r, 4000));  // what is fetched later too
  await context.close();
  site.server.close();
  let total = 0;
  for (const bytes of site.asked.values()) total += bytes;
  return { total, files: Object.fromEntries([...site.asked].sort()) };
}

async function player(answers) {
  const site = await serve(pageDir);
  const page = await browser.newPage();
  const opened = performance.now();
  await page.goto(site.base + "?clock=7&answers=" + answers + "&from=1", { waitUntil: "load" });
  await page.waitForFunction(() => Number(document.getElementById("timeline").max) > 0 &&
                                    document.getElementById("player").dataset.shown === "1",
                             { timeout: 120000, polling: 10 });
  const ready = performance.now() - opened;
  const figures = await page.evaluate(async (count) => {
    const slider = document.getElementById("timeline"), bar = document.getElementById("player");
    const length = Number(slider.max);
    // The time from the slider's input to the frame shown (the canvas drawn, data-shown set).
    const shown = (m) => new Promise((resolve) => {
      if (bar.dataset.shown === String(m)) return resolve();
      const watch = new MutationObserver(() => {
        if (bar.dataset.shown === String(m)) {
          watch.disconnect();
          resolve();
        }
      });
      watch.observe(bar, { attributes: true, attributeFilter: ["data-shown"] });
    });
    const move = (m) => {
      slider.value = String(m);
      slider.dispatchEvent(new Event("input", { bubbles: true }));
    };
    let seed = 12345;
    const random = () => (seed = (Math.imul(seed, 1103515245) + 12345) >>> 0) / 2 ** 32;
    const times = [];
    for (let i = 0; i < count; ++i) {
      const m = 1 + Math.floor(random() * (length - 1));
      const t0 = performance.now();
      move(m);
      await shown(m);
      times.push(performance.now() - t0);
      await new Promise((r) => setTimeout(r, 20));
    }
    // A drag: the pointer moves the timeline every animation frame for two seconds; each
    // frame shown is exact, the latest wish winning.
    let frames = 0, last = bar.dataset.shown;
    const counter = new MutationObserver(() => {
      if (bar.dataset.shown !== last) {
        last = bar.dataset.shown;
        ++frames;
      }
    });
    counter.observe(bar, { attributes: true, attributeFilter: ["data-shown"] });
    const start = performance.now();
    await new Promise((resolve) => {
      const step = (now) => {
        const t = (now - start) / 2000;
        if (t >= 1) return resolve();
        move(Math.max(1, Math.round(length * (0.1 + 0.8 * t))));
        requestAnimationFrame(step);
      };
      requestAnimationFrame(step);
    });
    counter.disconnect();
    const film = (await import("/page.js")).currentRun().film;
    return { length, times, fps: frames / ((performance.now() - start) / 1000), kept: film.kept,
             states: film.states.length, spacing: film.spacing };
  }, seeks);
  await page.close();
  site.server.close();
  const sorted = figures.times.sort((a, b) => a - b);
  return { answers, length: figures.length, ready_ms: Math.round(ready),
           seek_median_ms: +quantile(sorted, 0.5).toFixed(1), seek_p95_ms: +quantile(sorted, 0.95).toFixed(1),
           seek_max_ms: +sorted[sorted.length - 1].toFixed(1),
           drag_fps: +figures.fps.toFixed(1), kept_mb: +(figures.kept / 1048576).toFixed(1),
           states: figures.states, spacing: figures.spacing };
}

for (const answers of ["200,10,5,5", "4000,10,2,5"]) console.log(JSON.stringify(await player(answers)));
const after = await transfer(pageDir);
console.log("page transfer (gzipped): " + after.total + " B " + JSON.stringify(after.files));
if (beforeDir) {
  const before = await transfer(beforeDir);
  console.log("before: " + before.total + " B " + JSON.stringify(before.files));
  console.log("change: " + (after.total - before.total) + " B");
}
await browser.close();
fs.rmSync(profile, { recursive: true, force: true });
