// The web page's figures: its whole transfer (every file a first visit fetches, gzipped) and
// the time from navigation to the first prompt on the canvas, on a first visit (a fresh
// browser context each run), the median of several runs.
//
//   node bench/web_page_figures.mjs PAGE_DIR [RUNS]     (Chromium: LAND1_CHROMIUM or PATH)
import fs from "node:fs";
import http from "node:http";
import os from "node:os";
import path from "node:path";
import zlib from "node:zlib";
import puppeteer from "puppeteer-core";

const [pageDir, runsArg] = process.argv.slice(2);
const runs = Number(runsArg || 7);
const types = { ".html": "text/html", ".js": "text/javascript", ".wasm": "application/wasm",
                ".json": "application/manifest+json", ".webmanifest": "application/manifest+json",
                ".png": "image/png" };

// Every file served, with its gzipped size, as a server compressing them would send it.
const served = new Map();
const server = http.createServer((request, response) => {
  const name = path.basename(new URL(request.url, "http://x").pathname) || "index.html";
  const file = path.join(pageDir, name);
  if (!fs.existsSync(file)) return response.writeHead(404).end();
  const body = fs.readFileSync(file);
  served.set(name, zlib.gzipSync(body, { level: 9 }).length);
  response.writeHead(200, { "Content-Type": types[path.extname(name)] || "application/octet-stream" });
  response.end(body);
});
await new Promise((resolve) => server.listen(0, "127.0.0.1", resolve));
const base = "http://127.0.0.1:" + server.address().port + "/";

const chromium = process.env.LAND1_CHROMIUM || "/usr/bin/chromium";
const profile = fs.mkdtempSync(path.join(os.tmpdir(), "land1-bench-"));
const args = ["--headless=new", "--disable-gpu", "--no-first-run", "--user-data-dir=" + profile];
if (process.getuid?.() === 0) args.push("--no-sandbox");
const browser = await puppeteer.launch({ executablePath: chromium, args, headless: true,
                                         defaultViewport: { width: 720, height: 560 } });
const times = [];
for (let i = 0; i < runs; ++i) {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  await page.goto(base, { waitUntil: "load" });
  // The prompt is drawn: some pixel of the first text rows differs from the top left one.
  await page.waitForFunction(() => {
    const c = document.getElementById("screen");
    if (!c.width) return false;
    const d = c.getContext("2d").getImageData(0, 0, c.width, 16).data;
    for (let j = 4; j < d.length; j += 4) if (d[j] !== d[0] || d[j + 1] !== d[1] || d[j + 2] !== d[2]) return true;
    return false;
  }, { polling: "raf", timeout: 20000 });
  times.push(await page.evaluate(() => performance.now()));
  if (i === 0) await new Promise((r) => setTimeout(r, 1500));  // files fetched after load
  await context.close();
}
await browser.close();
server.close();
fs.rmSync(profile, { recursive: true, force: true });

times.sort((a, b) => a - b);
let total = 0;
for (const [name, bytes] of [...served].sort()) {
  console.log(`transfer ${name} ${bytes} B gzipped`);
  total += bytes;
}
console.log(`transfer total ${total} B gzipped (${(total / 1024).toFixed(1)} KiB)`);
console.log(`first prompt median ${Math.round(times[times.length >> 1])} ms over ${runs} runs ` +
            `(${times.map(Math.round).join(", ")})`);
