// loader.js - starts the program's runner and hands it the wasm; and the message with a
// reload button when any of it fails to load.
//
// Served over http(s), the program's script (the runner first, runner.js) runs in a worker of
// its own, named with the page's query, and gets the canvas; opened from disk, where the
// browser starts no worker from a file, or where a browser cannot hand a canvas to a worker
// (Safari before 16.4), it runs here, and from disk the wasm comes inside a script of its
// own. A served page fetches the wasm from here on and compiles it as it arrives (as a whole
// where the server gives it another type than application/wasm), while the program's script
// loads. Any of them that fails to load calls `failed(why)`; so does a script that loads but
// does not run, cut short.
import { ToRunner } from "./messages.js";
import { paragraph } from "./screen-reader.js";
import * as texts from "./texts.js";

export const served = location.protocol !== "file:";

// Starts `program` drawing on `canvas`; returns the port to its runner (a Worker, or a
// MessagePort to the runner on this page), whose messages go to `onMessage(data)`.
export function startProgram({ program, canvas, onMessage, failed }) {
  let runner;
  const load = (src, then) => {
    const script = document.createElement("script");
    script.src = src;
    script.onload = then;
    script.onerror = () => failed(`${src} did not load`);
    document.body.append(script);
  };
  const ranOnPage = () => {
    if (!window.runnerOnPage.taken) failed(`${program}.js did not run`);
  };
  if (served && window.OffscreenCanvas && "transferControlToOffscreen" in canvas) {
    runner = new Worker(program + ".js", { name: location.search });
    runner.addEventListener("error", (event) => failed(event.message || `${program}.js did not load`));
    const offscreen = canvas.transferControlToOffscreen();
    runner.postMessage({ what: ToRunner.canvas, canvas: offscreen }, [offscreen]);
  } else {
    const channel = new MessageChannel();
    runner = channel.port1;
    window.Module = {};
    window.runnerOnPage = { port: channel.port2, query: location.search, canvas };
    if (served) load(program + ".js", ranOnPage);
    else load(program + ".wasm.js", () => load(program + ".js", ranOnPage));
  }
  if (served) {
    fetch(program + ".wasm")
      .then((response) => {
        if (!response.ok) throw new Error(`${response.url}: HTTP status ${response.status}`);
        return WebAssembly.compileStreaming(response.clone()).catch(() =>
          response.arrayBuffer().then((bytes) => WebAssembly.compile(bytes)),
        );
      })
      .then(
        (module) => runner.postMessage({ what: ToRunner.wasm, module }),
        (error) => failed(String(error)),
      );
  }
  runner.onmessage = ({ data }) => onMessage(data);
  return runner;
}

// The message in `element` that the program did not load, with a button that loads the page
// anew; the button has the focus.
export function showLoadFailed(element, program) {
  const reload = document.createElement("button");
  reload.type = "button";
  reload.id = "reload";
  reload.textContent = texts.kReload;
  reload.addEventListener("click", () => reloadAfresh(program));
  const buttonLine = document.createElement("p");
  buttonLine.append(reload);
  element.replaceChildren(paragraph(texts.kLoadFailed), buttonLine);
  element.hidden = false;
  reload.focus();
}

// The program's files past the browser's cache first, then the page: a server that sends no
// Cache-Control leaves the browser copies it takes for fresh, and one of an older build
// beside a newer one is what failed. With the app's service worker its kept copies answer,
// which are of one build.
function reloadAfresh(program) {
  const files = served ? [program + ".js", program + ".wasm"] : [];
  const fresh = (file) => fetch(file, { cache: "reload" }).then((got) => got.arrayBuffer());
  Promise.allSettled(files.map(fresh)).then(() => location.reload());
}
