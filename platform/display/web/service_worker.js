// The page without the network: its files in a cache of this build's own. The network comes
// first, so that a server's new build shows at once and refreshes the cache; without it the
// cache answers. A new build's worker takes over at once and drops the older builds' caches.
"use strict";
const version = "land1-@LAND1_PAGE_VERSION@";
const files = ["index.html", "land1.js", "land1.wasm", "land1.webmanifest"];

self.addEventListener("install", (event) => {
  event.waitUntil(caches.open(version).then((cache) => cache.addAll(files)).then(() => self.skipWaiting()));
});

self.addEventListener("activate", (event) => {
  event.waitUntil(caches.keys()
    .then((names) => Promise.all(names.filter((n) => n.startsWith("land1-") && n !== version)
                                      .map((n) => caches.delete(n))))
    .then(() => self.clients.claim()));
});

// The cached file that answers a request: the page for every address of its folder (with any
// query), a page's file by its name; null for anything else.
function cachedName(request) {
  const url = new URL(request.url);
  if (url.origin !== location.origin || request.method !== "GET") return null;
  if (request.mode === "navigate") return "index.html";
  const name = url.pathname.slice(url.pathname.lastIndexOf("/") + 1);
  return files.includes(name) ? name : null;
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
