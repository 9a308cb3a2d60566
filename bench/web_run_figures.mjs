// The magnet run's time in the web page at full speed, from Enter to the run's last frame,
// for one or more built pages side by side (alternately, a fresh tab each run); prints the
// median of each.
//
//   node bench/web_run_figures.mjs RUNS "ANSWERS" PAGE_DIR...   (Chromium: LAND1_CHROMIUM or PATH)
//   e.g. node bench/web_run_figures.mjs 7 "300 10 30 5" build/web/page
import fs from "node:fs";
import http from "node:http";
import os from "node:os";
import path from "node:path";
import puppeteer from "puppeteer-core";

const [runsArg, answers, ...pageDirs] = process.argv.slice(2);
const runs = Number(runsArg);
if (!runs || !answers || pageDirs.length === 0) {
  console.error('usage: web_run_figures.mjs RUNS "ANSWERS" PAGE_DIR...');
  process.exit(2);
}
const types = { ".html": "text/html", ".js": "text/javascript", ".wasm": "application/wasm" };

function serve(dir) {
  const server = http.createServer((request, response) => {
    const name = path.basename(new URL(request.url, "http://x").pathname) || "index.html";
    const file = path.join(dir, name);
    if (!fs.existsSync(file)) return response.writeHead(404).end();
    response.writeHead(200, { "Content-Type": types[path.extname(name)] || "application/octet-stream" });
    response.end(fs.readFileSync(file));
  });
  return new Promise((resolve) => server.listen(0, "127.0.0.1", () => resolve(server)));
}

const servers = await Promise.all(pageDirs.map(serve));
const chromium = process.env.LAND1_CHROMIUM || "/usr/bin/chromium";
const profile = fs.mkdtempSync(path.join(os.tmpdir(), "land1-bench-"));
const args = ["--headless=new", "--disable-gpu", "--no-first-run", "--user-data-dir=" + profile];
if (process.getuid?.() === 0) args.push("--no-sandbox");
const browser = await puppeteer.launch({ executablePath: chromium, args, headless: true });

async function timeRun(server) {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  await page.goto(`http://127.0.0.1:${server.address().port}/?speed=max&clock=1000`, { waitUntil: "load" });
  // The page's run, as its script module tells it (an older page's script had it global).
  await page.evaluate(async () => {
    window.pageModule = await import("/page.js").catch(() => ({ currentRun: () => run }));
  });
  await page.waitForFunction(() => document.body.dataset.state === "running" &&
                                   window.pageModule.currentRun()?.presentedAt,
                             { timeout: 20000, polling: 20 });
  await page.evaluate(() => window.addEventListener("keydown", (e) => {
    if (e.key === "Enter") window.enteredAt = performance.now();
  }, true));  // before the page's own handler, which may run the program on at once
  await page.focus("#screen");
  await page.keyboard.type(answers);
  await page.keyboard.press("Enter");
  // The run has ended when no frame came for a second (the exit loop draws nothing).
  await page.waitForFunction(() => {
    const run = window.pageModule.currentRun();
    return window.enteredAt && run.presentedAt > window.enteredAt &&
           performance.now() - run.presentedAt > 1000;
  }, { timeout: 300000, polling: 50 });
  const ms = await page.evaluate(() => window.pageModule.currentRun().presentedAt - window.enteredAt);
  await context.close();
  return ms;
}

const times = pageDirs.map(() => []);
for (let i = 0; i < runs; ++i)
  for (let p = 0; p < pageDirs.length; ++p) times[p].push(await timeRun(servers[p]));
await browser.close();
for (const s of servers) s.close();
fs.rmSync(profile, { recursive: true, force: true });

const median = (v) => { const s = [...v].sort((a, b) => a - b); const n = s.length;
                        return n % 2 ? s[(n - 1) / 2] : (s[n / 2 - 1] + s[n / 2]) / 2; };
pageDirs.forEach((dir, p) =>
  console.log(`${dir}: median ${median(times[p]).toFixed(1)} ms of ${runs} (${times[p].map((t) => t.toFixed(0)).join(" ")})`));
if (pageDirs.length > 1)
  pageDirs.slice(1).forEach((dir, p) =>
    console.log(`ratio ${dir} / ${pageDirs[0]}: ${(median(times[p + 1]) / median(times[0])).toFixed(3)}`));
