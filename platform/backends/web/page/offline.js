// offline.js - served over http(s), the pages are one installable app that also works offline:
// this names the app's manifest and registers the service worker that keeps the pages. Opened
// from disk they need neither (and the browser would refuse both).
"use strict";

if (location.protocol === "http:" || location.protocol === "https:") {
  const manifest = document.createElement("link");
  manifest.rel = "manifest";
  manifest.href = "manifest.webmanifest";
  document.head.append(manifest);
  // Only in a secure context (https, or a server on this machine). After the page has loaded, so
  // that keeping the files does not slow the program's start.
  if ("serviceWorker" in navigator) {
    window.addEventListener("load", () => navigator.serviceWorker.register("service-worker.js"));
  }
}
