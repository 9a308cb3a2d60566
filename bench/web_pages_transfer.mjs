// What each program's page costs to fetch, gzipped as a server compressing them sends them:
// its program (PROGRAM.wasm and PROGRAM.js), its own files (index.html, the manifest, the
// worker, the icon) and the files all the pages share byte for byte (the script modules).
//
//   node bench/web_pages_transfer.mjs build-web/page
//   (every folder below that holds a page: an index.html naming its program)
import crypto from "node:crypto";
import fs from "node:fs";
import path from "node:path";
import zlib from "node:zlib";

const root = process.argv[2];
if (!root) {
  console.error("usage: node bench/web_pages_transfer.mjs PAGE_FOLDER");
  process.exit(2);
}
const gzipped = (file) => zlib.gzipSync(fs.readFileSync(file), { level: 9 }).length;
const sum = (file) => crypto.createHash("sha256").update(fs.readFileSync(file)).digest("hex");
const kb = (bytes) => (bytes / 1024).toFixed(1);

// The page folders: the root and every folder below it with an index.html naming a program.
const pages = [];
for (const dir of [root, ...fs.readdirSync(root).map((d) => path.join(root, d))]) {
  const index = path.join(dir, "index.html");
  if (!fs.existsSync(index)) continue;
  const program = /data-program="([^"]+)"/.exec(fs.readFileSync(index, "latin1"));
  if (program) pages.push({ dir, program: program[1] });
}
const modulesOf = (dir, program) => fs.readdirSync(dir)
  .filter((f) => f.endsWith(".js") && f !== "service_worker.js" && f !== program + ".js").sort();
// The modules every page holds with the same bytes.
const shared = modulesOf(pages[0].dir, pages[0].program).filter((m) =>
  pages.every((p) => fs.existsSync(path.join(p.dir, m)) && sum(path.join(p.dir, m)) === sum(path.join(pages[0].dir, m))));
const sharedSize = shared.reduce((n, m) => n + gzipped(path.join(pages[0].dir, m)), 0);

console.log("page          wasm KB  js KB  own KB  first visit KB  (raw wasm KB)");
for (const { dir, program } of pages) {
  const wasm = gzipped(path.join(dir, program + ".wasm")), js = gzipped(path.join(dir, program + ".js"));
  const own = ["index.html", program + ".webmanifest", "service_worker.js",
               ...modulesOf(dir, program).filter((m) => !shared.includes(m))]
    .reduce((n, f) => n + gzipped(path.join(dir, f)), 0);
  const raw = fs.statSync(path.join(dir, program + ".wasm")).size;
  console.log(`${program.padEnd(12)} ${kb(wasm).padStart(8)} ${kb(js).padStart(6)} ${kb(own).padStart(7)}` +
              ` ${kb(wasm + js + own + sharedSize).padStart(15)}  (${kb(raw)})`);
}
console.log(`shared by all ${pages.length} pages: ${shared.length} script modules, ${kb(sharedSize)} KB`);
