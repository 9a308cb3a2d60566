// The web page's figures: its whole transfer (every file a first visit fetches, gzipped) and
// the time from navigation to the first prompt on the canvas, on a first visit (a fresh
// browser context each run), the median of several runs. Given more page folders (another
// build to compare with), the runs alternate between them, so that a busy machine slows all
// alike.
//
//   node bench/web_page_figures.mjs [--runs N] PAGE_DIR [PAGE_DIR...]
//   (Chromium: LAND1_CHROMIUM or /usr/bin/chromium)
import fs from "node:fs";
import http from "node:http";
import os from "node:os";
import path from "node:path";
import zlib from "node:zlib";
import puppeteer from "puppeteer-core";

const args = process.argv.slice(2);
let runs = 9;
if (args[0] === "--runs") {
  runs = Number(args[1]);
  args.splice(0, 2);
}
const types = { ".html": "text/html", ".js": "text/javascript", ".wasm": "application/wasm",
                ".webmanifest": "application/manifest+json", ".png": "image/png" };
const gzipped = (file) => zlib.gzipSync(fs.readFileSync(file), { level: 9 }).length;

// One server per folder; each counts the files asked for, with their gzipped sizes, as a
// server compressing them would send them.
async function serve(dir) {
  const site = { dir, served: new Map(), asked: new Map(), times: [] };
  site.server = http.createServer((request, response) => {
    const name = path.basename(new URL(request.url, "http://x").pathname) || "index.html";
    const file = path.join(dir, name);
    if (!fs.existsSync(file)) return response.writeHead(404).end();
    site.served.set(name, gzipped(file));
    site.asked.set(name, (site.asked.get(name) || 0) + 1);
    response.writeHead(200, { "Content-Type": types[path.extname(name)] || "application/octet-stream" });
    response.end(fs.readFileSync(file));
  });
  await new Promise((resolve) => site.server.listen(0, "127.0.0.1", resolve));
  site.base = "http://127.0.0.1:" + site.server.address().port + "/";
  return site;
}
const sites = [];
for (const dir of args) sites.push(await serve(dir));

const chromium = process.env.LAND1_CHROMIUM || "/usr/bin/chromium";
const profile = fs.mkdtempSync(path.join(os.tmpdir(), "land1-bench-"));
const flags = ["--headless=new", "--disable-gpu", "--no-first-run", "--user-data-dir=" + profile];
if (process.getuid?.() === 0) flags.push("--no-sandbox");
const browser = await puppeteer.launch({ executablePath: chromium, args: flags, headless: true,
                                         defaultViewport: { width: 720, height: 560 } });
for (let i = 0; i < runs; ++i) {
  for (const site of sites) {
    const context = await browser.createBrowserContext();
    const page = await context.newPage();
    await page.goto(site.base, { waitUntil: "load" });
    // The prompt is drawn: some pixel of the first text rows differs from the top left one.
    await page.waitForFunction(() => {
      const c = document.getElementById("screen");
      if (!c.width) return false;
      const d = c.getContext("2d").getImageData(0, 0, c.width, 16).data;
      for (let j = 4; j < d.length; j += 4) if (d[j] !== d[0] || d[j + 1] !== d[1] || d[j + 2] !== d[2]) return true;
      return false;
    }, { polling: "raf", timeout: 20000 });
    site.times.push(await page.evaluate(() => performance.now()));
    if (i === 0) await new Promise((r) => setTimeout(r, 4000));  // what is fetched later
    await context.close();
  }
}
await browser.close();
fs.rmSync(profile, { recursive: true, force: true });

for (const site of sites) {
  site.server.close();
  console.log(site.dir + ":");
  let total = 0;
  for (const [name, bytes] of [...site.served].sort()) {
    console.log(`  ${name} ${bytes} B gzipped, asked for ${site.asked.get(name)} times in ${runs} visits`);
    total += bytes;
  }
  let all = 0;
  // The page's own files; the other programs' pages in their folders beside it are theirs.
  for (const entry of fs.readdirSync(site.dir, { withFileTypes: true }))
    if (entry.isFile()) all += gzipped(path.join(site.dir, entry.name));
  console.log(`  transfer of a visit ${total} B gzipped (${(total / 1024).toFixed(1)} KiB); ` +
              `all the page's files ${all} B (${(all / 1024).toFixed(1)} KiB)`);
  const t = site.times.sort((a, b) => a - b);
  console.log(`  first prompt median ${Math.round(t[t.length >> 1])} ms over ${runs} visits ` +
              `(${Math.round(t[0])} to ${Math.round(t[t.length - 1])})`);
}
