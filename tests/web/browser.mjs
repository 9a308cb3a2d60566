// What the page tests share: a server for a folder of pages, headless Chromium through
// puppeteer-core, the canvas read back and compared with a golden picture, the page's state.
import fs from "node:fs";
import http from "node:http";
import os from "node:os";
import path from "node:path";
import zlib from "node:zlib";
import { fileURLToPath } from "node:url";

export const source = path.resolve(path.dirname(fileURLToPath(import.meta.url)), "../..");

export class Failure extends Error {}
export function fail(line) {
  throw new Failure(line);
}

export function findChromium() {
  if (process.env.LAND1_CHROMIUM) return process.env.LAND1_CHROMIUM;
  for (const name of ["chromium", "chromium-browser"]) {
    for (const dir of (process.env.PATH || "").split(path.delimiter)) {
      const candidate = path.join(dir, name);
      try {
        fs.accessSync(candidate, fs.constants.X_OK);
        return candidate;
      } catch {}
    }
  }
  return null;
}

// An 8-bit palette PNG (as the program writes them) as RGB triples.
export function readPalettePng(file) {
  const data = fs.readFileSync(file);
  let at = 8, width = 0, height = 0, palette = null;
  const idat = [];
  while (at < data.length) {
    const length = data.readUInt32BE(at);
    const type = data.toString("latin1", at + 4, at + 8);
    const body = data.subarray(at + 8, at + 8 + length);
    if (type === "IHDR") {
      width = body.readUInt32BE(0);
      height = body.readUInt32BE(4);
      if (body[8] !== 8 || body[9] !== 3 || body[12] !== 0) fail(file + ": not an 8-bit palette PNG");
    } else if (type === "PLTE") palette = body;
    else if (type === "IDAT") idat.push(body);
    at += 12 + length;
  }
  const raw = zlib.inflateSync(Buffer.concat(idat));
  const indices = Buffer.alloc(width * height);
  for (let y = 0; y < height; ++y) {
    const filter = raw[y * (width + 1)];
    for (let x = 0; x < width; ++x) {
      const a = x > 0 ? indices[y * width + x - 1] : 0;
      const b = y > 0 ? indices[(y - 1) * width + x] : 0;
      const c = x > 0 && y > 0 ? indices[(y - 1) * width + x - 1] : 0;
      const p = a + b - c, pa = Math.abs(p - a), pb = Math.abs(p - b), pc = Math.abs(p - c);
      const predictor = [0, a, b, (a + b) >> 1, pa <= pb && pa <= pc ? a : pb <= pc ? b : c][filter];
      if (predictor === undefined) fail(file + ": unknown PNG filter " + filter);
      indices[y * width + x] = (raw[y * (width + 1) + 1 + x] + predictor) & 255;
    }
  }
  const rgb = Buffer.alloc(width * height * 3);
  for (let i = 0; i < width * height; ++i) palette.copy(rgb, 3 * i, 3 * indices[i], 3 * indices[i] + 3);
  return { width, height, rgb };
}

export const types = { ".html": "text/html", ".js": "text/javascript", ".wasm": "application/wasm",
                ".webmanifest": "application/manifest+json", ".png": "image/png" };
// Files served in place of the page's own: a path below the served folder ("land1.wasm",
// "cube/cube.wasm") to its bytes, or to null for a 404.
export const overrides = new Map();
// Serves the folder `dir` and the folders below it (a folder's address gives its index.html).
export function serve(dir) {
  const server = http.createServer((request, response) => {
    let name = decodeURIComponent(new URL(request.url, "http://x").pathname).replace(/^[/]+/, "");
    if (name === "" || name.endsWith("/")) name += "index.html";
    const file = path.resolve(dir, name);
    if (overrides.has(name)) {
      const bytes = overrides.get(name);
      if (bytes === null) response.writeHead(404, "Not Found").end();
      else response.writeHead(200, { "Content-Type": types[path.extname(name)] }).end(bytes);
      return;
    }
    if (!file.startsWith(path.resolve(dir) + path.sep) || !fs.existsSync(file) || !fs.statSync(file).isFile()) {
      response.writeHead(404).end();
      return;
    }
    response.writeHead(200, { "Content-Type": types[path.extname(name)] || "application/octet-stream" });
    response.end(fs.readFileSync(file));
  });
  return new Promise((resolve) => server.listen(0, "127.0.0.1", () => resolve(server)));
}

// The network off: the server stops and drops the connections it holds.
export function switchOff(server) {
  server.close();
  server.closeAllConnections();
}

export async function launch() {
  const chromium = findChromium();
  let puppeteer;
  try {
    puppeteer = (await import("puppeteer-core")).default;
  } catch {
    console.log("skipped: puppeteer-core is not installed (npm ci)");
    process.exit(77);
  }
  if (!chromium) {
    console.log("skipped: no chromium on PATH and no LAND1_CHROMIUM");
    process.exit(77);
  }
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), "land1-chromium-"));
  const args = ["--headless=new", "--disable-gpu", "--disable-quic", "--no-first-run",
                "--disable-background-networking", "--disable-component-update", "--disable-sync",
                "--user-data-dir=" + profile];
  if (process.getuid?.() === 0) args.push("--no-sandbox");  // Chromium's sandbox refuses root
  const browser = await puppeteer.launch({ executablePath: chromium, args, headless: true,
                                           defaultViewport: { width: 720, height: 560 } });
  const cleanup = async () => {
    await browser.close();
    fs.rmSync(profile, { recursive: true, force: true });
  };
  return { browser, cleanup };
}

// In the page: the canvas as RGB, compared with `golden` (base64 RGB) or not.
export async function installCanvasReader(page) {
  await page.evaluate(() => {
    window.canvasRgb = () => {
      const c = document.getElementById("screen");
      const rgba = c.getContext("2d").getImageData(0, 0, c.width, c.height).data;
      const rgb = new Uint8Array(c.width * c.height * 3);
      for (let i = 0, j = 0; i < rgba.length; i += 4, j += 3) {
        rgb[j] = rgba[i];
        rgb[j + 1] = rgba[i + 1];
        rgb[j + 2] = rgba[i + 2];
      }
      return { width: c.width, height: c.height, rgb };
    };
    window.matchesGolden = () => {
      const g = window.golden, c = window.canvasRgb();
      if (c.width !== g.width || c.height !== g.height) return false;
      for (let i = 0; i < c.rgb.length; ++i) if (c.rgb[i] !== g.rgb[i]) return false;
      return true;
    };
    window.canvasHash = () => {
      let h = 2166136261;
      for (const v of window.canvasRgb().rgb) h = Math.imul(h ^ v, 16777619);
      return h >>> 0;
    };
    // Text on the screen: some pixel of the first text rows differs from the top left one.
    window.textShown = () => {
      const c = window.canvasRgb();
      for (let i = 0; i < c.width * 16 * 3; ++i) if (c.rgb[i] !== c.rgb[i % 3]) return true;
      return false;
    };
  });
}

export async function state(page) {
  return page.evaluate(() => ({ state: document.body.dataset.state, status: document.body.dataset.status,
                                message: document.getElementById("message").textContent }));
}

export async function waitForState(page, wanted, timeout = 10000) {  // a page or a frame
  await page.waitForFunction((w) => document.body.dataset.state === w, { timeout, polling: 20 }, wanted)
    .catch(async () => fail("page state " + JSON.stringify(await state(page)) + ", wanted " + wanted));
}

export async function openPage(browser, base, query, viewport = null) {
  const page = await browser.newPage();
  if (viewport) await page.setViewport(viewport);
  const errors = [];
  page.on("pageerror", (e) => errors.push(String(e)));
  await page.goto(base + "/" + query, { waitUntil: "load" });
  await installCanvasReader(page);
  return { page, errors };
}

// A key pressed with modifiers held, as a hand would.
export async function chord(page, modifiers, key) {
  for (const m of modifiers) await page.keyboard.down(m);
  await page.keyboard.press(key);
  for (const m of [...modifiers].reverse()) await page.keyboard.up(m);
}

export async function waitForTitle(page, part, what) {
  await page.waitForFunction((p) => document.title.includes(p), { timeout: 5000, polling: 20 }, part)
    .catch(async () => fail(what + ": the title is " + JSON.stringify(await page.title()) + ", wanted " + part));
}

// A golden picture (the answers 5 10 5 5 unless another is given) in the page, for
// window.matchesGolden().
export async function setGolden(page, file = path.join(source, "tests/golden/land1_5_10_5_5.png")) {
  const golden = readPalettePng(file);
  await page.evaluate((g) => {
    window.golden = { width: g.width, height: g.height, rgb: Uint8Array.from(atob(g.rgb), (c) => c.charCodeAt(0)) };
  }, { width: golden.width, height: golden.height, rgb: golden.rgb.toString("base64") });
}

export async function waitForGolden(page, what, timeout = 60000) {
  await page.waitForFunction(() => window.matchesGolden(), { timeout, polling: 50 })
    .catch(() => fail(what + ": the canvas never showed the golden picture"));
}

export const box = (page, selector) => page.$eval(selector, (e) => {
  const r = e.getBoundingClientRect();
  return { left: r.left, top: r.top, right: r.right, bottom: r.bottom, width: r.width, height: r.height };
});
export const overlap = (a, b) => a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;

// Downloads are caught in the page (or frame), not saved: each link's name and the time of
// the user's last key or click before it.
export async function catchDownloads(page) {
  await page.evaluate(() => {
    window.downloads = [];
    HTMLAnchorElement.prototype.click = function () { window.downloads.push({ name: this.download, href: this.href }); };
  });
}
export async function waitForDownloads(page, count, what) {
  await page.waitForFunction((n) => window.downloads.length === n, { timeout: 5000, polling: 20 }, count)
    .catch(async () => fail(`${what}: ${await page.evaluate(() => window.downloads.length)} downloads, wanted ${count}`));
}
// The downloads so far: their names and bytes.
export async function downloaded(page) {
  const got = await page.evaluate(() => Promise.all(window.downloads.map(async (d) => {
    const bytes = new Uint8Array(await (await fetch(d.href)).arrayBuffer());
    let text = "";
    for (let at = 0; at < bytes.length; at += 8192) text += String.fromCharCode(...bytes.subarray(at, at + 8192));
    return { name: d.name, bytes: btoa(text) };
  })));
  return got.map((d) => ({ name: d.name, bytes: Buffer.from(d.bytes, "base64") }));
}

// The native program (LAND1_PROGRAM unless another is given) in a folder of its own with
// `files` (name to bytes), LAND1's palette and `env`; the files it leaves there, read back by
// name.
export async function runNative(files, env, native = process.env.LAND1_PROGRAM) {
  if (!native) fail("LAND1_PROGRAM (the native program) is not set");
  const program = path.resolve(native);
  const { spawnSync } = await import("node:child_process");
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), "land1-native-"));
  try {
    for (const [name, bytes] of Object.entries(files)) fs.writeFileSync(path.join(dir, name), bytes);
    fs.copyFileSync(path.join(source, "m_graph.pal"), path.join(dir, "m_graph.pal"));
    const r = spawnSync(program, [], { cwd: dir, input: "", timeout: 60000,
                                       env: { PATH: "/usr/bin:/bin", LAND1_VIDEO: "headless", ...env } });
    if (r.status !== 0) fail("the native run: " + (r.error || "status " + r.status + " " + r.stderr));
    const out = {};
    for (const name of fs.readdirSync(dir)) out[name] = fs.readFileSync(path.join(dir, name));
    return out;
  } finally {
    fs.rmSync(dir, { recursive: true, force: true });
  }
}

// Where two files first differ, for a message; the page's copy is kept for a look.
// Runs the case `name` of `cases` on a server of the folder `dir`, in a fresh Chromium: each
// case is (browser, base address, dir, server). Ends the process: 0 passed, 1 failed, 2 no
// such case (77, skipped, comes from launch()).
export async function runCase(cases, name, dir) {
  if (!cases[name]) {
    console.error("unknown case " + name + "; cases: " + Object.keys(cases).join(", "));
    process.exit(2);
  }
  const server = await serve(dir);
  const base = "http://127.0.0.1:" + server.address().port;
  const { browser, cleanup } = await launch();
  let status = 0;
  try {
    await cases[name](browser, base, dir, server);
    console.log("ok: " + name);
  } catch (error) {
    console.error("FAIL: " + (error instanceof Failure ? error.message : error.stack));
    status = 1;
  } finally {
    await cleanup();
    server.close();
  }
  process.exit(status);
}
