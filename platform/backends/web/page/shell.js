// shell.js - the page around one program of the web edition: it loads the program, shows its
// picture on the canvas and its console as a text grid, hands the keyboard (and the touch
// buttons) to it, sounds its beep and offers a restart when it ends.
//
// The program reaches this script as Module.shell (platform/backends/web/page_bridge.cpp). The page's
// <body> names the program (data-program) and the touch buttons it needs (data-touch). The
// query mirrors the command line: ?clock=HH:MM:SS, ?speed=F, ?mute; ?touch shows the touch
// buttons on any device.
"use strict";

(() => {
  const body = document.body;
  const program = body.dataset.program;
  const params = new URLSearchParams(location.search);
  const canvas = document.getElementById("window");
  const context = canvas.getContext("2d", { alpha: false });
  const consoleView = document.getElementById("console");
  const soundSwitch = document.getElementById("sound");
  const touchPad = document.getElementById("touch");
  const message = document.getElementById("message");

  const kWidth = 800;
  const kHeight = 650;
  const kMaxKeys = 256;

  // ---- Keys -----------------------------------------------------------------------------

  // The named keys the programs read (platform/backends/web/web_keys.cpp maps them to key codes); only
  // these and typed characters are taken from the browser.
  const kProgramKeys = new Set([
    "Enter", "Escape", "Esc", "Backspace", "Tab", "PageUp", "PageDown", "End", "Home",
    "ArrowLeft", "ArrowUp", "ArrowRight", "ArrowDown", "Left", "Up", "Right", "Down", "F1", "F2",
  ]);

  const keys = []; // waiting keys: a name, or the code point of a typed character
  let running = false;
  let wake = null; // ends the program's current wait
  let waiting = false;
  let updates = 0; // pictures and console pages shown so far

  function pushKey(key) {
    if (!running) return;
    if (keys.length < kMaxKeys) keys.push(key);
    if (wake) wake();
  }

  function onKeyDown(event) {
    if (!running || event.isComposing) return;
    const altGraph = event.getModifierState && event.getModifierState("AltGraph");
    // Browser and system shortcuts (Ctrl+R, Alt+Left, ...) keep their meaning.
    if (event.metaKey || ((event.ctrlKey || event.altKey) && !altGraph)) return;
    const typed = [...event.key].length === 1;
    if (!typed && !kProgramKeys.has(event.key)) return;
    event.preventDefault();
    if (!touchPad.hidden && !params.has("touch")) {
      touchPad.hidden = true; // there is a keyboard after all
      fitCanvas();
    }
    pushKey(typed ? event.key.codePointAt(0) : event.key);
  }
  window.addEventListener("keydown", onKeyDown, true);

  // ---- Touch buttons ---------------------------------------------------------------------

  const kButtonLabels = {
    ArrowUp: "↑", ArrowDown: "↓", ArrowLeft: "←", ArrowRight: "→", Enter: "Enter",
    Escape: "Esc", Backspace: "⌫", PageUp: "Bild ↑", PageDown: "Bild ↓", Home: "Pos1",
    End: "Ende", F1: "F1", F2: "F2",
  };

  function makeTouchButtons() {
    for (const key of (body.dataset.touch || "").split(" ").filter(Boolean)) {
      const button = document.createElement("button");
      button.type = "button";
      button.textContent = kButtonLabels[key] || key;
      button.dataset.key = key;
      button.addEventListener("pointerdown", (event) => {
        event.preventDefault(); // no focus, no double-tap zoom
        pushKey([...key].length === 1 ? key.codePointAt(0) : key);
      });
      touchPad.append(button);
    }
    const coarseOnly = matchMedia("(any-pointer: coarse)").matches &&
      !matchMedia("(any-pointer: fine)").matches;
    touchPad.hidden = !(coarseOnly || params.has("touch"));
  }

  // ---- Picture ---------------------------------------------------------------------------

  let firstShownMs = null; // when the first picture or console page was shown

  // Only the rows that changed go to the canvas (a moving snake changes a few of 650), at once:
  // the program presents at most once per display frame, and the browser shows the canvas at
  // the next one.
  function present(pixels, top, rows) {
    const data = new Uint8ClampedArray(pixels.buffer, pixels.byteOffset, pixels.length);
    context.putImageData(new ImageData(data, kWidth, kHeight), 0, 0, 0, top, kWidth, rows);
    shown();
  }

  function shown() {
    ++updates;
    if (firstShownMs === null) firstShownMs = performance.now();
  }

  // The picture fills the space left by the page, in proportion: whole multiples of the
  // device's pixels with sharp edges where it fits at 1:1 or larger, smoothed down below; the
  // touch buttons stay in view below it. With the console (hanoi) it goes beside it or below
  // it, wherever it comes out larger.
  function fitCanvas() {
    const ratio = window.devicePixelRatio || 1;
    const main = canvas.parentElement;
    const gap = 16;
    const top = main.getBoundingClientRect().top + window.scrollY;
    const width = main.clientWidth;
    const buttons = touchPad.hidden ? 0 : touchPad.offsetHeight + gap;
    const height = window.innerHeight - top - gap - buttons;
    const fit = (w, h) => Math.max(0.1, Math.min(w / kWidth, h / kHeight));
    let scale = fit(width, height);
    let below = false;
    if (!consoleView.hidden) {
      const beside = fit(width - consoleView.offsetWidth - gap, height);
      const under = fit(width, height - consoleView.offsetHeight - gap);
      below = under > beside;
      scale = Math.max(beside, under);
    }
    main.classList.toggle("stacked", below);
    scale *= ratio;
    const sharp = scale >= 1;
    if (sharp) scale = Math.floor(scale);
    canvas.style.width = (kWidth * scale) / ratio + "px";
    canvas.style.height = (kHeight * scale) / ratio + "px";
    canvas.classList.toggle("sharp", sharp);
  }
  window.addEventListener("resize", fitCanvas);

  // ---- Console ---------------------------------------------------------------------------

  let consoleShown = false;
  const cursor = document.createElement("span");
  cursor.className = "cursor";

  function showConsole(text, row, column) {
    if (!consoleShown) {
      consoleShown = true;
      consoleView.hidden = false;
      consoleView.focus();
      fitCanvas();
    }
    // Rows are 80 characters each, all in the Basic Multilingual Plane.
    const at = row * 81 + column;
    cursor.textContent = text[at];
    consoleView.replaceChildren(text.slice(0, at), cursor, text.slice(at + 1));
    shown();
  }

  // ---- Sound -----------------------------------------------------------------------------

  // The sound runs only around a beep: a running AudioContext keeps an audio thread busy.
  let audio = null;
  let quiet = null; // suspends the context after the last tone

  // A page may make sound only once the user has used it (a key, a touch): until then, and
  // with the switch off, a beep is silent.
  function beep() {
    if (!soundSwitch.checked || !window.AudioContext) return;
    if (navigator.userActivation && !navigator.userActivation.hasBeenActive) return;
    if (audio === null) audio = new AudioContext();
    if (audio.state === "suspended") audio.resume();
    // A short 880 Hz tone with a soft start and end, as on the desktop.
    const now = audio.currentTime;
    const tone = audio.createOscillator();
    const level = audio.createGain();
    tone.frequency.value = 880;
    level.gain.setValueAtTime(0, now);
    level.gain.linearRampToValueAtTime(0.3, now + 0.01);
    level.gain.setValueAtTime(0.3, now + 0.09);
    level.gain.linearRampToValueAtTime(0, now + 0.1);
    tone.connect(level).connect(audio.destination);
    tone.start(now);
    tone.stop(now + 0.11);
    clearTimeout(quiet);
    quiet = setTimeout(() => audio.suspend(), 500);
  }

  // ---- The program -----------------------------------------------------------------------

  function programEnded(status) {
    running = false;
    keys.length = 0;
    touchPad.hidden = true;
    document.getElementById("ended").hidden = false;
    document.getElementById("restart").focus();
    body.dataset.status = String(status);
  }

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

  // A hidden or shown page ends a wait too: the core then holds a program that has only the
  // window, or lets it go on.
  document.addEventListener("visibilitychange", () => {
    if (wake) wake();
  });

  const title = document.title;
  function showHeld(held) {
    document.title = held ? `${title} – angehalten` : title;
  }

  const args = [];
  if (params.has("clock")) args.push("--clock", params.get("clock"));
  if (params.has("speed")) args.push("--speed", params.get("speed"));
  if (params.has("mute")) soundSwitch.checked = false;

  window.Module = {
    arguments: args,
    print: (text) => console.log(text),
    printErr: (text) => {
      message.textContent = text;
      message.hidden = false;
    },
    onRuntimeInitialized: () => {
      running = true;
    },
    shell: {
      showCanvas: (shown) => {
        canvas.hidden = !shown;
        if (shown) fitCanvas();
      },
      present,
      showConsole,
      beep,
      programEnded,
      takeKey: () => (keys.length > 0 ? keys.shift() : null),
      waitForNews,
      giveBack,
      showHeld,
    },
  };

  // What the browser tests and the benchmark read.
  window.webShell = {
    // Waiting for a key with nothing left to show: the picture and text are final.
    idle: () => running && waiting && keys.length === 0,
    running: () => running,
    updates: () => updates,
    // Milliseconds from the start of the page's navigation.
    firstShownMs: () => firstShownMs,
    consoleText: () => consoleView.textContent,
  };

  document.getElementById("restart").addEventListener("click", () => location.reload());
  soundSwitch.addEventListener("change", () => soundSwitch.blur());
  makeTouchButtons();
  fitCanvas();

  // A served page fetches the wasm beside the script, from here on, while the script loads,
  // and compiles it as it arrives (as a whole where the server gives it another type than
  // application/wasm). A page opened from disk may not fetch: it loads the wasm inside a
  // script first.
  function load(src, then) {
    const script = document.createElement("script");
    script.src = src;
    if (then) script.onload = then;
    document.body.append(script);
  }
  if (location.protocol === "file:") {
    load(program + ".wasm.js", () => load(program + ".js"));
  } else {
    const wasm = fetch(program + ".wasm");
    window.Module.instantiateWasm = (imports, receive) => {
      wasm
        .then((response) =>
          WebAssembly.instantiateStreaming(response.clone(), imports).catch(() =>
            response.arrayBuffer().then((bytes) => WebAssembly.instantiate(bytes, imports)),
          ),
        )
        .then((result) => receive(result.instance));
      return {};
    };
    load(program + ".js");
  }
})();
