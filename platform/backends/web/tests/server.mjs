// server.mjs - a static server on 127.0.0.1 for the pages, under a folder of its own (/web/),
// that notes every request so that a test can tell when a page reached outside that folder.
import { createServer } from "node:http";
import { readFile, stat } from "node:fs/promises";
import { extname, join, normalize } from "node:path";

const kTypes = {
  ".html": "text/html; charset=utf-8",
  ".js": "text/javascript; charset=utf-8",
  ".mjs": "text/javascript; charset=utf-8",
  ".css": "text/css; charset=utf-8",
  ".wasm": "application/wasm",
  ".png": "image/png",
  ".webmanifest": "application/manifest+json",
};

export const kFolder = "/web/";

// Serves `root` at http://127.0.0.1:PORT/web/; resolves to { url, requests, close }. Unless
// `dated`, nothing is cached. With `dated` it answers as a plain static server does
// (python3 -m http.server): each file with its date as Last-Modified and no Cache-Control,
// which the browser takes as fresh for a tenth of the file's age, and 304 to a request that
// names a date not before the file's.
export function serve(root, { dated = false } = {}) {
  const requests = [];
  const server = createServer(async (request, response) => {
    const path = decodeURIComponent(new URL(request.url, "http://x").pathname);
    requests.push(path);
    const inside = path.startsWith(kFolder) ? normalize(path.slice(kFolder.length)) : null;
    if (inside === null || inside.startsWith("..")) {
      response.writeHead(404).end();
      return;
    }
    // A folder's address is its index page.
    const file = inside === "." || inside.endsWith("/") ? join(inside, "index.html") : inside;
    try {
      const body = await readFile(join(root, file));
      const type = kTypes[extname(file)] || "application/octet-stream";
      if (!dated) {
        response.writeHead(200, { "Content-Type": type, "Cache-Control": "no-store" });
        response.end(body);
        return;
      }
      const modified = Math.floor((await stat(join(root, file))).mtimeMs / 1000) * 1000;
      const since = Date.parse(request.headers["if-modified-since"] ?? "");
      if (modified <= since) {
        response.writeHead(304).end();
        return;
      }
      response.writeHead(200, { "Content-Type": type, "Last-Modified": new Date(modified).toUTCString() });
      response.end(body);
    } catch {
      response.writeHead(404).end();
    }
  });
  return new Promise((resolve) => {
    server.listen(0, "127.0.0.1", () => {
      const { port } = server.address();
      resolve({
        url: `http://127.0.0.1:${port}${kFolder}`,
        requests,
        // Also the connections a browser keeps open: the server is gone at once.
        close: () =>
          new Promise((done) => {
            server.close(done);
            server.closeAllConnections();
          }),
      });
    });
  });
}
