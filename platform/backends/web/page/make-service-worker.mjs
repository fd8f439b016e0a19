// make-service-worker.mjs - writes the service worker that keeps the pages for use offline,
// with the list of files it keeps and a digest of their contents as its version: a new build
// is a new worker, which replaces the kept copies once no page of the old one is open.
//   node make-service-worker.mjs SITE FILE... (the files relative to SITE)
import { createHash } from "node:crypto";
import { readFileSync, writeFileSync } from "node:fs";
import { join } from "node:path";

const [site, ...files] = process.argv.slice(2);
const digest = createHash("sha256");
for (const file of files) digest.update(file).update(readFileSync(join(site, file)));
const version = digest.digest("hex").slice(0, 16);

// The worker itself, written out as it runs in the browser.
function worker(version, files) {
  // Caches are per origin: the name tells this folder's apart from another site's beside it.
  const name = `${self.registration.scope} ${version}`;

  self.addEventListener("install", (event) => {
    event.waitUntil(caches.open(name).then((cache) => cache.addAll(files)));
  });

  self.addEventListener("activate", (event) => {
    const old = (key) => key.startsWith(`${self.registration.scope} `) && key !== name;
    event.waitUntil(
      caches.keys().then((keys) => Promise.all(keys.filter(old).map((key) => caches.delete(key)))),
    );
  });

  // The kept copy whatever the query (snake.html?mute is snake.html), the folder's own address
  // being its index page; the network for the rest.
  self.addEventListener("fetch", (event) => {
    if (event.request.method !== "GET") return;
    const url = new URL(event.request.url);
    const wanted = url.pathname.endsWith("/") ? new URL("index.html", url).href : event.request;
    event.respondWith(
      caches
        .open(name)
        .then((cache) => cache.match(wanted, { ignoreSearch: true }))
        .then((kept) => kept || fetch(event.request)),
    );
  });
}

writeFileSync(
  join(site, "service-worker.js"),
  `// service-worker.js - written by make-service-worker.mjs.\n"use strict";\n` +
    `(${worker})(${JSON.stringify(version)}, ${JSON.stringify(files, null, 1)});\n`,
);
