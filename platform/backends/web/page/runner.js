// runner.js - the program's side of a page of the web edition: it runs the program, draws its
// pictures on the canvas and holds the keys the program has not taken yet. Bundled with the
// modules it imports (esbuild, page/CMakeLists.txt), it comes first in each program's script
// (emcc --pre-js), which it sets up before the program's own code runs.
//
// Served over http(s) the script runs in a worker of its own, named with the page's query
// (which the page has checked), and draws on the canvas the page hands over
// (transferControlToOffscreen): the page's own thread stays free for the page, and a moving
// snake costs it next to nothing. Opened from disk, where the browser starts no worker from a
// file (or where the browser cannot hand a canvas to a worker), the script runs on the page
// itself, which leaves the port, query and canvas in `runnerOnPage`. Either way the runner
// talks to the page (shell.js) by the messages of messages.js only, through a port, and the
// program reaches it as Module.shell (platform/backends/web/page_bridge.cpp).
import { kPictureHeight as kHeight, kPictureWidth as kWidth } from "./constants.js";
import { Question, ToPage, ToRunner } from "./messages.js";

// Starts the runner on `port` (the worker's scope or a MessagePort) for the page's `query`,
// which the page has checked (the page does not let the program start with a bad one). The
// canvas comes with it (on the page) or in the page's first message (in a worker), before the
// program can present; so does whether the page is hidden.
function startRunner(port, query, canvas) {
  const kMaxKeys = 256;
  const post = (what, fields) => port.postMessage(Object.assign({ what }, fields));

  // ---- Keys and waits ---------------------------------------------------------------------

  const keys = []; // waiting keys: a name, or the code point of a typed character
  let hidden = false;
  let waiting = false;
  let wake = null; // ends the program's current wait

  // Resolves at the next key or the next hiding or showing of the page; keys that already wait
  // are the program's to take before it waits.
  function waitForNews() {
    return new Promise((resolve) => {
      waiting = true;
      wake = () => {
        waiting = false;
        wake = null;
        resolve();
      };
    });
  }

  // Resolves after one turn of the event loop: the browser may draw a frame and hand out the
  // events that came meanwhile. A message, not a timer: timers nested this deep wait 4 ms.
  const turn = new MessageChannel();
  let turnDone = null;
  turn.port1.onmessage = () => turnDone();
  function giveBack() {
    return new Promise((resolve) => {
      turnDone = resolve;
      turn.port2.postMessage(null);
    });
  }

  // ---- Picture ---------------------------------------------------------------------------

  // The picture as the program presents it, 800 x 650, goes to the canvas at `blocks` times its
  // size, each of its pixels a square of blocks x blocks (drawn without smoothing: what the
  // desktop window's scaler does at a whole factor), and the browser scales that down smoothly
  // to the size the layout gives it: every stroke the same width at any size. Only the rows
  // that changed come (a moving snake changes a few), at once: the program presents at most
  // once per display frame, and the browser shows the canvas at the next one.
  let screen = null;
  function takeCanvas(given) {
    canvas = given;
    screen = canvas.getContext("2d", { alpha: false });
  }
  if (canvas) takeCanvas(canvas);
  const picture =
    typeof OffscreenCanvas === "function"
      ? new OffscreenCanvas(kWidth, kHeight)
      : Object.assign(document.createElement("canvas"), { width: kWidth, height: kHeight });
  const pictureContext = picture.getContext("2d", { alpha: false });
  let blocks = 1;
  let presents = 0;

  function present(pixels, top, rows) {
    const data = new Uint8ClampedArray(pixels.buffer, pixels.byteOffset, pixels.length);
    pictureContext.putImageData(new ImageData(data, kWidth, kHeight), 0, 0, 0, top, kWidth, rows);
    enlarge(top, rows);
    if (presents++ === 0) post(ToPage.shown);
  }

  // Rows of the picture onto the canvas at `blocks` times their size.
  function enlarge(top, rows) {
    screen.imageSmoothingEnabled = false;
    screen.drawImage(picture, 0, top, kWidth, rows, 0, top * blocks, kWidth * blocks, rows * blocks);
  }

  // Before the program's first picture there is nothing to draw again: the page sends the
  // size it wants while the program starts.
  function setBlocks(wanted) {
    if (wanted === blocks) return;
    blocks = wanted;
    canvas.width = kWidth * blocks;
    canvas.height = kHeight * blocks;
    if (presents > 0) enlarge(0, kHeight);
  }

  // ---- What the page asks (its tests and benchmark) ----------------------------------------

  // The display's frames and the pictures presented over `ms`.
  function countFrames(ms) {
    return new Promise((resolve) => {
      const start = presents;
      let frames = 0;
      let until = null;
      const frame = (now) => {
        if (until === null) until = now + ms;
        if (now >= until) return resolve({ frames, presents: presents - start });
        ++frames;
        requestAnimationFrame(frame);
      };
      requestAnimationFrame(frame);
    });
  }

  const questions = {
    // Waiting for a key with nothing left to take: the picture and text are final. Keys the
    // page sent before it asked have come, as messages keep their order.
    [Question.idle]: () => waiting && keys.length === 0,
    [Question.presents]: () => presents,
    [Question.frames]: (ms) => countFrames(ms),
    // The canvas as it is, with its size.
    [Question.image]: () => {
      const image = screen.getImageData(0, 0, canvas.width, canvas.height);
      return { width: image.width, height: image.height, data: image.data.buffer };
    },
  };

  // A served page compiles the program's wasm while the runner comes up, and hands it over.
  let wasmCame = null;
  const wasm = new Promise((resolve) => {
    wasmCame = resolve;
  });

  const fromPage = {
    [ToRunner.canvas]: ({ canvas }) => takeCanvas(canvas),
    [ToRunner.wasm]: ({ module }) => wasmCame(module),
    [ToRunner.key]: ({ key }) => {
      if (keys.length < kMaxKeys) keys.push(key);
      if (wake) wake();
    },
    // A hidden or shown page ends a wait too: the core then holds a program that has only the
    // window, or lets it go on.
    [ToRunner.hidden]: (data) => {
      hidden = data.hidden;
      if (wake) wake();
    },
    [ToRunner.blocks]: ({ blocks }) => setBlocks(blocks),
    [ToRunner.ask]: async ({ question, id, ms }) => {
      const value = await questions[question](ms);
      post(ToPage.answer, { id, value });
    },
  };
  port.onmessage = ({ data }) => fromPage[data.what](data);

  // ---- The program -----------------------------------------------------------------------

  // The page's query mirrors the command line (shell.js says more).
  const params = new URLSearchParams(query);
  const args = [];
  if (params.has("clock")) args.push("--clock", params.get("clock"));
  if (params.has("speed")) args.push("--speed", params.get("speed"));

  Object.assign(Module, {
    arguments: args,
    print: (text) => post(ToPage.print, { text }),
    printErr: (text) => post(ToPage.printErr, { text }),
    onRuntimeInitialized: () => post(ToPage.started),
    shell: {
      showCanvas: (shown) => post(ToPage.canvas, { shown }),
      present,
      showTexts: (text) => post(ToPage.texts, { text }),
      showConsole: (text, row, column) => post(ToPage.console, { text, row, column }),
      keepScrollback: (text) => post(ToPage.scrollback, { text }),
      dropScrollback: () => post(ToPage.dropScrollback),
      beep: () => post(ToPage.beep),
      programEnded: (status) => {
        keys.length = 0;
        post(ToPage.ended, { status });
      },
      takeKey: () => (keys.length > 0 ? keys.shift() : null),
      waitForNews,
      giveBack,
      hidden: () => hidden,
      showHeld: (held) => post(ToPage.held, { held }),
      setLineInput: (on) => post(ToPage.lineInput, { on }),
    },
  });

  // The build this script belongs to (stamp-build.mjs writes its id in here), which the wasm
  // names in its "build" section. A wasm of another build, another version or another
  // program, is refused: it could fail in any way, or run half of one version with the other.
  const kBuild = "@PROGRAM_BUILD@";
  function ofThisBuild(module) {
    const sections = WebAssembly.Module.customSections(module, "build");
    const build = sections.length === 1 ? new TextDecoder().decode(sections[0]) : "unknown";
    if (build !== kBuild) throw new Error(`the wasm is of build ${build}, the script of ${kBuild}`);
    return module;
  }

  // A served page compiles the wasm and hands it over; from disk it comes inside a script that
  // the page loaded before this one. Whatever fails until the program has its wasm goes to
  // the page, which offers a reload.
  Module.instantiateWasm = (imports, receive) => {
    const compiled = location.protocol === "file:" ? WebAssembly.compile(Module.wasmBinary) : wasm;
    compiled
      .then((module) => WebAssembly.instantiate(ofThisBuild(module), imports))
      .then(receive, (error) => post(ToPage.failed, { why: String(error) }));
    return {};
  };
}

if (typeof WorkerGlobalScope === "function" && self instanceof WorkerGlobalScope) {
  startRunner(self, self.name);
} else {
  // The page sees that the script ran (one cut short does not).
  runnerOnPage.taken = true;
  startRunner(runnerOnPage.port, runnerOnPage.query, runnerOnPage.canvas);
}
