// The page without the network: its files in a cache of this build's own. The network comes
// first, so that a server's new build shows at once and refreshes the cache; without it the
// cache answers. A new build's worker takes over at once and drops the older builds' caches.
"use strict";
// Named after the program: pages of other programs on the same site keep caches of their own.
const version = "@LAND1_PAGE_PROGRAM@-@LAND1_PAGE_VERSION@";
const program = version.slice(0, version.lastIndexOf("-"));
// Each file's SHA-256, as the build made it.
const sums = @LAND1_PAGE_SUMS@;
const files = Object.keys(sums);

async function sumOf(response) {
  const digest = await crypto.subtle.digest("SHA-256", await response.clone().arrayBuffer());
  return Array.from(new Uint8Array(digest), (b) => b.toString(16).padStart(2, "0")).join("");
}

// A file of this build: the copy the page has just loaded when the browser still holds it,
// else from the server.
async function fetchFile(name) {
  for (const mode of ["force-cache", "reload"]) {
    const response = await fetch(name, { cache: mode });
    if (response.ok && (await sumOf(response)) === sums[name]) return response;
  }
  throw new Error(name + " on the server is not of this build");
}

self.addEventListener("install", (event) => {
  event.waitUntil((async () => {
    const cache = await caches.open(version);
    for (const name of files) await cache.put(name, await fetchFile(name));
    await self.skipWaiting();
  })());
});

// An older build's cache of this page: the program's name and a version, holding files of
// this worker's folder (the same program may have pages in other folders of the site).
async function olderBuild(name) {
  if (name === version || !new RegExp("^" + program.replace(/[.]/g, "[.]") + "-[0-9a-f]{16}$").test(name)) return false;
  const kept = await (await caches.open(name)).keys();
  return kept.length === 0 || kept.some((request) => new URL(".", request.url).href === self.registration.scope);
}

self.addEventListener("activate", (event) => {
  event.waitUntil((async () => {
    for (const name of await caches.keys()) if (await olderBuild(name)) await caches.delete(name);
    await self.clients.claim();
  })());
});

// The cached file that answers a request: the page for its folder's address (with any query),
// a page's file by its name in that folder; null for anything else (other pages, other sites).
function cachedName(request) {
  const url = new URL(request.url);
  const folder = new URL(self.registration.scope).pathname;
  if (url.origin !== location.origin || request.method !== "GET" || !url.pathname.startsWith(folder)) return null;
  const name = url.pathname.slice(folder.length) || "index.html";
  if (request.mode === "navigate") return name === "index.html" ? name : null;
  return files.includes(name) && name !== "index.html" ? name : null;
}

self.addEventListener("fetch", (event) => {
  const name = cachedName(event.request);
  if (!name) return;
  event.respondWith(fetch(event.request).then((response) => {
    if (response.ok && response.type === "basic") {
      const copy = response.clone();
      event.waitUntil(caches.open(version).then((cache) => cache.put(name, copy)));
    }
    return response;
  }, () => caches.open(version).then((cache) => cache.match(name))
                                .then((cached) => cached || Response.error())));
});
