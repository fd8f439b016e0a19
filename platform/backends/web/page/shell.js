// shell.js - the page around one program of the web edition: it starts the program's runner
// (runner.js, which runs the program and draws its picture on the canvas) and joins the parts
// of the page: the layout (layout.js), the keys and touch buttons (input.js), hanoi's console
// (console-view.js), the texts for screen readers (screen-reader.js), the beep (sound.js), the
// check of the address (address.js) and the loading (loader.js). Bundled with them into one
// script (esbuild, page/CMakeLists.txt), which also runs in a page opened from disk.
//
// The page's <body> names the program (data-program) and the touch buttons it needs
// (data-touch). The query mirrors the command line: ?clock=HH:MM:SS, ?speed=F, ?mute; ?touch
// shows the touch buttons on any device.
import { addressProblems, showAddressProblems } from "./address.js";
import { createConsoleView } from "./console-view.js";
import { createInput } from "./input.js";
import { createLayout, offerFullscreen } from "./layout.js";
import { showLoadFailed, startProgram } from "./loader.js";
import { Question, ToPage, ToRunner } from "./messages.js";
import { createScreenReaderTexts } from "./screen-reader.js";
import { createSound } from "./sound.js";
import * as texts from "./texts.js";

const body = document.body;
const program = body.dataset.program;
const params = new URLSearchParams(location.search);
const canvas = document.getElementById("window");
const consoleElement = document.getElementById("console");
const touchPad = document.getElementById("touch");
const message = document.getElementById("message");

let running = false;
let runner = null; // the runner's worker, or a port to it on this page
let failed = false;
let firstShownMs = null; // when the first picture or console page was shown
let consolePages = 0; // console pages shown so far

const send = (what, fields) => runner.postMessage({ what, ...fields });

// The canvas holds the picture at `blocks` times its size (runner.js draws it).
let blocks = 1;
const layout = createLayout({
  canvas,
  consoleView: consoleElement,
  touchPad,
  wantBlocks: (wanted) => {
    if (wanted === blocks || runner === null) return;
    blocks = wanted;
    send(ToRunner.blocks, { blocks });
  },
});
const input = createInput({
  canvas,
  consoleView: consoleElement,
  touchPad,
  pushKey: (key) => send(ToRunner.key, { key }),
  running: () => running,
  touchOnAnyDevice: params.has("touch"),
  fit: layout.fit,
});
offerFullscreen(document.getElementById("fullscreen"), input.focusPicture);
const sound = createSound(document.getElementById("sound"), params.has("mute"));
const screenReader = createScreenReaderTexts(
  document.getElementById("texts"),
  document.getElementById("news"),
);
const consoleView = createConsoleView(consoleElement, {
  firstShown: () => {
    if (document.activeElement === body) input.focusPicture();
    layout.fit();
  },
  announce: (lines) => screenReader.announce("console", lines),
});

function shown() {
  if (firstShownMs === null) firstShownMs = performance.now();
}

function programEnded(status) {
  running = false;
  touchPad.hidden = true;
  document.getElementById("ended").hidden = false;
  document.getElementById("restart").focus();
  body.dataset.status = String(status);
}

// A program that does not load (its script or wasm missing, cut short, of another build or
// refused by the browser) gets the message with a reload button, and the reason in the
// developer console.
function loadFailed(why) {
  if (failed) return;
  failed = true;
  running = false;
  if (runner instanceof Worker) runner.terminate();
  console.error(`${program}: ${why}`);
  showLoadFailed(message, program);
  input.showTouchButtons();
}

const title = document.title;

// What the runner tells the page.
const fromRunner = {
  [ToPage.started]: () => {
    running = true;
    input.showTouchButtons();
  },
  [ToPage.shown]: shown,
  // The canvas takes the keys when it comes, unless the user has put the focus elsewhere;
  // when it goes, the console takes them.
  [ToPage.canvas]: ({ shown }) => {
    const hadKeys = document.activeElement === canvas;
    const keysFree = document.activeElement === body || document.activeElement === consoleElement;
    canvas.hidden = !shown;
    if (!shown) screenReader.showTexts("");
    if (shown) layout.fit();
    if (shown ? keysFree : hadKeys) input.focusPicture();
  },
  [ToPage.texts]: ({ text }) => screenReader.showTexts(text),
  [ToPage.console]: ({ text, row, column }) => {
    consoleView.show(text, row, column);
    ++consolePages;
    shown();
  },
  [ToPage.scrollback]: ({ text }) => consoleView.keepScrollback(text),
  [ToPage.dropScrollback]: () => consoleView.dropScrollback(),
  [ToPage.beep]: () => sound.beep(),
  [ToPage.held]: ({ held }) => {
    document.title = held ? title + texts.kHeld : title;
  },
  [ToPage.lineInput]: ({ on }) => input.setLineInput(on),
  [ToPage.print]: ({ text }) => console.log(text),
  [ToPage.printErr]: ({ text }) => {
    if (failed) return;
    message.textContent = text;
    message.hidden = false;
  },
  [ToPage.ended]: ({ status }) => programEnded(status),
  [ToPage.failed]: ({ why }) => loadFailed(why),
  [ToPage.answer]: ({ id, value }) => {
    answers.get(id)(value);
    answers.delete(id);
  },
};

// A question to the runner (messages.js), answered in a message.
const answers = new Map();
let lastQuestion = 0;
function ask(question, ms) {
  return new Promise((resolve) => {
    answers.set(++lastQuestion, resolve);
    send(ToRunner.ask, { question, id: lastQuestion, ms });
  });
}

// What the browser tests and the benchmark read; the runner's part comes in a promise.
window.webShell = {
  // Waiting for a key with nothing left to show: the picture and text are final.
  idle: async () => running && (await ask(Question.idle)),
  running: () => running,
  // Pictures and console pages shown so far.
  updates: async () => consolePages + (running ? await ask(Question.presents) : 0),
  // The display's frames and the pictures presented over `ms`: { frames, presents }.
  frames: (ms) => ask(Question.frames, ms),
  // The canvas as it holds the picture: { width, height, data } (RGBA bytes).
  canvasImage: () => ask(Question.image),
  // Milliseconds from the start of the page's navigation.
  firstShownMs: () => firstShownMs,
  // The console's page, without its scrollback.
  consoleText: () => consoleView.page(),
};

// A hidden or shown page ends a wait of the program's: the core then holds a program that
// has only the window, or lets it go on.
document.addEventListener("visibilitychange", () => {
  if (runner !== null) send(ToRunner.hidden, { hidden: document.hidden });
});

document.getElementById("restart").addEventListener("click", () => location.reload());
// Switched with the mouse or a finger, the keys go back to the program; with the keyboard
// (Space) the focus stays where the user put it.
document
  .getElementById("sound")
  .closest("label")
  .addEventListener("click", (event) => {
    if (event.detail > 0) setTimeout(input.focusPicture);
  });
input.showTouchButtons();

const problems = addressProblems(params);
if (problems.length > 0) {
  showAddressProblems(message, program, problems);
} else {
  runner = startProgram({
    program,
    canvas,
    onMessage: (data) => fromRunner[data.what](data),
    failed: loadFailed,
  });
  if (document.hidden) send(ToRunner.hidden, { hidden: true });
  layout.fit();
}
