// Keeps the page's files, so that the game starts without a network: each
// answer from the server refreshes the kept copy, and the kept copy answers
// when the server cannot be reached.
"use strict";
const KEPT = "commando";
const FILES = ["./", "index.html", "commando.js", "commando.wasm", "commando.data", "commando.worker.js",
  "manifest.webmanifest", "icon.png"];

self.addEventListener("install", (event) => {
  event.waitUntil(caches.open(KEPT).then((kept) => kept.addAll(FILES)).then(() => self.skipWaiting()));
});

self.addEventListener("activate", (event) => event.waitUntil(self.clients.claim()));

self.addEventListener("fetch", (event) => {
  const request = event.request;
  if (request.method !== "GET" || new URL(request.url).origin !== self.location.origin) return;
  event.respondWith((async () => {
    const kept = await caches.open(KEPT);
    try {
      const answer = await fetch(request);
      if (answer.ok) await kept.put(request, answer.clone());
      return answer;
    } catch (error) {
      const copy = await kept.match(request, { ignoreSearch: true });
      if (copy) return copy;
      throw error;
    }
  })());
});
