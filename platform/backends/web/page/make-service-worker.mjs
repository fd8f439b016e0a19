// make-service-worker.mjs - writes the service worker that keeps the pages for use offline,
// with the list of files it keeps and a digest of their contents as its version: a new build
// is a new worker, which replaces the kept copies once no page of the old one is open. It
// keeps only files fresh from the server that add up to its version.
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

  // The version as make-service-worker.mjs takes it, of the bodies as they came: each file's
  // name and contents in turn.
  async function digestOf(bodies) {
    const encoder = new TextEncoder();
    const parts = files.flatMap((file, i) => [encoder.encode(file), new Uint8Array(bodies[i])]);
    const all = new Uint8Array(parts.reduce((size, part) => size + part.length, 0));
    let at = 0;
    for (const part of parts) {
      all.set(part, at);
      at += part.length;
    }
    const hash = new Uint8Array(await crypto.subtle.digest("SHA-256", all));
    return [...hash].map((byte) => byte.toString(16).padStart(2, "0")).join("").slice(0, 16);
  }

  // Every file from the server, past the browser's HTTP cache: a server that sends no
  // Cache-Control (python3 -m http.server, many others) leaves copies the browser takes for
  // fresh for a tenth of their age, and a copied folder keeps its files' old dates, so the
  // last build's copies would be kept as this one's. The files must add up to this version:
  // a folder caught half-copied fails the install, the old worker stays, and the browser
  // tries again at the next visit.
  // Each body is read as it comes: one left waiting would hold its connection, and the
  // files after it would wait for that.
  async function keepFiles() {
    const fetched = await Promise.all(
      files.map(async (file) => {
        const response = await fetch(file, { cache: "reload" });
        if (!response.ok) throw new Error(`${file}: HTTP status ${response.status}`);
        return { response, body: await response.clone().arrayBuffer() };
      }),
    );
    const responses = fetched.map((file) => file.response);
    const found = await digestOf(fetched.map((file) => file.body));
    if (found !== version) throw new Error(`the server's files are of ${found}, not ${version}`);
    const cache = await caches.open(name);
    try {
      await Promise.all(files.map((file, i) => cache.put(file, responses[i])));
    } catch (error) {
      await caches.delete(name);
      throw error;
    }
  }

  self.addEventListener("install", (event) => event.waitUntil(keepFiles()));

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
