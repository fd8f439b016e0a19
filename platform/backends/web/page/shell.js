// shell.js - the page around one program of the web edition: it starts the program's runner
// (runner.js, which runs the program and draws its picture on the canvas), lays out the canvas
// and the console, shows the console as a text grid, hands the keyboard (and the touch
// buttons) to the program, sounds its beep and offers a restart when it ends.
//
// The page's <body> names the program (data-program) and the touch buttons it needs
// (data-touch). The query mirrors the command line: ?clock=HH:MM:SS, ?speed=F, ?mute; ?touch
// shows the touch buttons on any device.
"use strict";

(() => {
  const body = document.body;
  const program = body.dataset.program;
  const params = new URLSearchParams(location.search);
  const canvas = document.getElementById("window");
  const consoleView = document.getElementById("console");
  const soundSwitch = document.getElementById("sound");
  const touchPad = document.getElementById("touch");
  const message = document.getElementById("message");
  const textsView = document.getElementById("texts");
  const news = document.getElementById("news");
  const served = location.protocol !== "file:";

  const kWidth = 800;
  const kHeight = 650;

  // ---- Keys -----------------------------------------------------------------------------

  // The named keys the programs read (platform/backends/web/web_keys.cpp maps them to key codes); only
  // these and typed characters are taken from the browser.
  const kProgramKeys = new Set([
    "Enter", "Escape", "Esc", "Backspace", "PageUp", "PageDown", "End", "Home",
    "ArrowLeft", "ArrowUp", "ArrowRight", "ArrowDown", "Left", "Up", "Right", "Down", "F1", "F2",
  ]);

  let running = false;
  let runner = null; // the runner's worker, or a port to it on this page

  function pushKey(key) {
    if (!running) return;
    runner.postMessage({ key });
    const asks = Object.hasOwn(kAnswers, key);
    if (asks || asked) {
      asked = asks;
      showTouchButtons();
    }
  }

  // The keyboard belongs to the program while its picture has the focus: the canvas, or
  // hanoi's console. Tab leaves it for the page's controls, as on any page.
  function onKeyDown(event) {
    if (!running || event.isComposing) return;
    const altGraph = event.getModifierState && event.getModifierState("AltGraph");
    // Browser and system shortcuts (Ctrl+R, Alt+Left, ...) keep their meaning.
    if (event.metaKey || ((event.ctrlKey || event.altKey) && !altGraph)) return;
    const typed = [...event.key].length === 1;
    if (!typed && !kProgramKeys.has(event.key)) return;
    // On the console the Page keys scroll its scrollback; hanoi has no use for them there.
    if (event.currentTarget === consoleView && /^Page(Up|Down)$/.test(event.key)) return;
    // Esc is the program's, and the browser's too (it leaves fullscreen).
    if (event.key !== "Escape" && event.key !== "Esc") event.preventDefault();
    if (touchy && !params.has("touch")) {
      touchy = false; // there is a keyboard after all
      showTouchButtons();
    }
    pushKey(typed ? event.key.codePointAt(0) : event.key);
  }
  canvas.addEventListener("keydown", onKeyDown);
  consoleView.addEventListener("keydown", onKeyDown);

  // The picture that takes the keys: the canvas while it is shown, else the console. The page
  // stays where it is: the layout has the console in view.
  function focusPicture() {
    (canvas.hidden ? consoleView : canvas).focus({ preventScroll: true });
  }

  // ---- Touch buttons ---------------------------------------------------------------------

  // The buttons for the keys the program can ask for at the moment, in three groups that the
  // page names: its keys (data-touch), the keys of a typed line while the program reads one
  // (data-touch-line), and the answers to a key that asks a question (data-touch-answers,
  // "F1:1,2,3": after F1 the program takes one key, 1, 2 or 3). They show on a device that has
  // only touch, or with ?touch; F1 and F2, which small keyboards lack, show on any device.
  const kButtonLabels = {
    ArrowUp: "↑", ArrowDown: "↓", ArrowLeft: "←", ArrowRight: "→", Enter: "Enter",
    Escape: "Esc", Backspace: "⌫", PageUp: "Bild ↑", PageDown: "Bild ↓", Home: "Pos1",
    End: "Ende", F1: "F1", F2: "F2",
  };
  const kAlwaysShown = new Set(["F1", "F2"]);
  const words = (text) => (text || "").split(" ").filter(Boolean);
  const kAnswers = Object.fromEntries(
    words(body.dataset.touchAnswers).map((item) => item.split(":")),
  );
  let touchy = false; // the buttons of every group show, not only F1 and F2
  let lineInput = false; // the program reads a typed line
  let asked = false; // the last key asked a question

  function makeTouchButtons() {
    const groups = [
      ["keys", words(body.dataset.touch)],
      ["line", words(body.dataset.touchLine)],
      ["answers", Object.values(kAnswers).flatMap((answers) => answers.split(","))],
    ];
    for (const [group, keysOfGroup] of groups) {
      for (const key of keysOfGroup) {
        const button = document.createElement("button");
        button.type = "button";
        button.textContent = kButtonLabels[key] || key;
        button.dataset.key = key;
        button.dataset.group = group;
        const press = () => pushKey([...key].length === 1 ? key.codePointAt(0) : key);
        button.addEventListener("pointerdown", (event) => {
          event.preventDefault(); // no focus, no double-tap zoom
          press();
        });
        // Enter or Space on a button reached with Tab.
        button.addEventListener("click", (event) => {
          if (event.detail === 0) press();
        });
        touchPad.append(button);
      }
    }
    touchy =
      params.has("touch") ||
      (matchMedia("(any-pointer: coarse)").matches && !matchMedia("(any-pointer: fine)").matches);
    showTouchButtons();
  }

  function showTouchButtons() {
    const group = lineInput ? "line" : asked ? "answers" : "keys";
    for (const button of touchPad.children) {
      button.hidden =
        button.dataset.group !== group || !(touchy || kAlwaysShown.has(button.dataset.key));
    }
    touchPad.hidden = !running || [...touchPad.children].every((button) => button.hidden);
    fitCanvas();
  }

  // ---- Picture ---------------------------------------------------------------------------

  let firstShownMs = null; // when the first picture or console page was shown
  let consolePages = 0; // console pages shown so far

  function shown() {
    if (firstShownMs === null) firstShownMs = performance.now();
  }

  // The canvas holds the picture at `blocks` times its size (runner.js draws it).
  let blocks = 1;

  // The picture fills the space left by the page, in proportion; the touch buttons stay in view
  // below it. hanoi's console comes first: its characters shrink
  // from 16 px until it fits the space on its own (a phone, upright or across), and the canvas
  // goes beside it or below it, wherever it comes out larger.
  function fitCanvas() {
    const ratio = window.devicePixelRatio || 1;
    const main = canvas.parentElement;
    const gap = 16;
    const beside = sideways.matches;
    body.classList.toggle("sideways", beside);
    // The room below the page's header and above the touch buttons, clear of a phone's notch
    // and rounded corners (the body's padding keeps the safe area).
    const room = () => {
      if (beside) fitTouchColumns();
      const top = main.getBoundingClientRect().top + window.scrollY;
      const buttons = touchPad.hidden || beside ? 0 : touchPad.offsetHeight + gap;
      const bottom = Math.max(gap, parseFloat(getComputedStyle(body).paddingBottom));
      return [main.clientWidth, window.innerHeight - top - bottom - buttons];
    };
    let [width, height] = room();
    const fit = (w, h) => Math.max(0.1, Math.min(w / kWidth, h / kHeight));
    let scale = fit(width, height);
    let below = false;
    if (!consoleView.hidden) {
      // The text's width and height go with the font's size; padding and scroll bar do not. A
      // console too wide for the screen widens a phone's page and with it the room: sized
      // once more, it fits the room that is left.
      for (let pass = 0; pass < 2; ++pass) {
        const font = parseFloat(getComputedStyle(consoleView).fontSize);
        const padding = parseFloat(getComputedStyle(consoleView).paddingTop) * 2;
        const fixedWidth = consoleView.offsetWidth - consoleView.clientWidth + padding;
        const textWidth = consoleView.offsetWidth - fixedWidth;
        const textHeight = consoleView.offsetHeight - padding;
        const size = Math.min(
          16,
          (font * (width - fixedWidth)) / textWidth,
          (font * (height - padding)) / textHeight,
        );
        consoleView.style.fontSize = `${Math.floor(size * 10) / 10}px`;
        [width, height] = room();
      }
      const beside = fit(width - consoleView.offsetWidth - gap, height);
      const under = fit(width, height - consoleView.offsetHeight - gap);
      below = under > beside;
      scale = Math.max(beside, under);
    }
    main.classList.toggle("stacked", below);
    // In device pixels the picture is scale * ratio times its size; the canvas holds the next
    // whole multiple (at most 4, enough for a 4K screen) and is shown at the size that fits, in
    // whole device pixels.
    const devicePixels = Math.floor(kWidth * scale * ratio);
    canvas.style.width = devicePixels / ratio + "px";
    canvas.style.height = Math.floor((devicePixels * kHeight) / kWidth) / ratio + "px";
    const wanted = Math.min(4, Math.max(1, Math.ceil(devicePixels / kWidth - 1e-9)));
    if (wanted !== blocks && runner !== null) {
      blocks = wanted;
      runner.postMessage({ blocks });
    }
  }
  window.addEventListener("resize", fitCanvas);

  // A phone held sideways: a screen wider than high and at most 500 px high. The header takes
  // one line, with its help behind a button, and the touch buttons go beside the picture
  // (style.css, body.sideways), in as many columns as the screen's height needs.
  const sideways = matchMedia("(orientation: landscape) and (max-height: 500px)");
  const header = document.querySelector("header");
  const helpButton = document.getElementById("help-button");
  helpButton.addEventListener("click", () => {
    helpButton.setAttribute("aria-expanded", String(header.classList.toggle("help-open")));
  });

  function fitTouchColumns() {
    const shown = [...touchPad.children].filter((button) => !button.hidden);
    if (touchPad.hidden || shown.length === 0) return;
    const rowGap = parseFloat(getComputedStyle(touchPad).rowGap) || 0;
    const row = shown[0].offsetHeight + rowGap;
    const height = window.innerHeight - touchPad.getBoundingClientRect().top - window.scrollY;
    const rows = Math.max(1, Math.floor((height + rowGap) / row));
    touchPad.style.setProperty("--columns", String(Math.ceil(shown.length / rows)));
  }
  // A window moved to a screen of another pixel ratio keeps its size, and no resize comes:
  // the query for the present ratio tells of the change. The picture is fitted anew, and the
  // next query watches the new ratio.
  function followPixelRatio() {
    const ratio = matchMedia(`(resolution: ${window.devicePixelRatio || 1}dppx)`);
    ratio.addEventListener(
      "change",
      () => {
        fitCanvas();
        followPixelRatio();
      },
      { once: true },
    );
  }
  followPixelRatio();

  // Fullscreen: the page fills the screen, its buttons with it; Esc, the browser's own way
  // back, also leaves it. Offered where the browser has it for the page (an iPad's Safari
  // before 16.4 names it webkit...; an iPhone's has it only for videos: no button there).
  const fullscreenButton = document.getElementById("fullscreen");
  const fullscreen = document.fullscreenEnabled
    ? {
        element: () => document.fullscreenElement,
        enter: () => document.documentElement.requestFullscreen(),
        exit: () => document.exitFullscreen(),
        change: "fullscreenchange",
      }
    : document.webkitFullscreenEnabled
      ? {
          element: () => document.webkitFullscreenElement,
          enter: () => document.documentElement.webkitRequestFullscreen(),
          exit: () => document.webkitExitFullscreen(),
          change: "webkitfullscreenchange",
        }
      : null;
  if (fullscreen) {
    fullscreenButton.hidden = false;
    fullscreenButton.addEventListener("click", () => {
      // Promises in some browsers, nothing in older ones; a refusal leaves the page as it is.
      const done = fullscreen.element() ? fullscreen.exit() : fullscreen.enter();
      if (done) done.catch(() => {});
      focusPicture();
    });
    document.addEventListener(fullscreen.change, () => {
      fullscreenButton.textContent = fullscreen.element() ? "Vollbild beenden" : "Vollbild";
    });
  }

  // ---- Console ---------------------------------------------------------------------------

  let consoleShown = false;
  let consolePage = ""; // the 25 rows shown last
  const cursor = document.createElement("span");
  cursor.className = "cursor";

  // The rows that scrolled off the page, up to the last kScrollbackRows, above it.
  const kScrollbackRows = 1000;
  const scrollback = document.createTextNode("");
  const keptRows = [];
  let partRow = ""; // the start of a row that comes in pieces

  function keepScrollback(text) {
    const rows = (partRow + text).split("\n");
    partRow = rows.pop();
    keptRows.push(...rows.map((row) => row.trimEnd()));
    if (keptRows.length > kScrollbackRows) keptRows.splice(0, keptRows.length - kScrollbackRows);
    scrollback.data = keptRows.map((row) => row + "\n").join("");
  }

  function dropScrollback() {
    keptRows.length = 0;
    scrollback.data = "";
  }

  function showConsole(text, row, column) {
    // Rows are 80 characters each, all in the Basic Multilingual Plane.
    const at = row * 81 + column;
    consolePage = text;
    cursor.textContent = text[at];
    consoleView.replaceChildren(scrollback, text.slice(0, at), cursor, text.slice(at + 1));
    // Shown the first time with its text, which gives it its size.
    if (!consoleShown) {
      consoleShown = true;
      consoleView.hidden = false;
      if (document.activeElement === body) focusPicture();
      fitCanvas();
    }
    announce("console", text.split("\n").map((row) => row.trim()).filter(Boolean));
    // New output shows the page, as on a terminal.
    consoleView.scrollTop = consoleView.scrollHeight;
    ++consolePages;
    shown();
  }

  // ---- Texts for screen readers -----------------------------------------------------------

  // The texts on the picture, a paragraph per line in reading order, in a region that only a
  // screen reader shows; the lines that are new since the last time go to the live region,
  // which the screen reader reads out when it is free. hanoi's console announces the same way.
  const shownLines = { texts: [], console: [] };

  function announce(source, lines) {
    const before = new Map();
    for (const line of shownLines[source]) before.set(line, (before.get(line) || 0) + 1);
    const added = lines.filter((line) => {
      const count = before.get(line) || 0;
      if (count > 0) before.set(line, count - 1);
      return count === 0;
    });
    shownLines[source] = lines;
    if (added.length > 0) news.replaceChildren(...added.map(paragraph));
  }

  function paragraph(text) {
    const line = document.createElement("p");
    line.textContent = text;
    return line;
  }

  function showTexts(text) {
    const lines = text.split("\n").filter(Boolean);
    textsView.replaceChildren(...lines.map(paragraph));
    announce("texts", lines);
  }

  // ---- Sound -----------------------------------------------------------------------------

  // The desktop's beep (platform/core/tone.h): 880 Hz for 80 ms at 0.3 of full
  // scale with 10 ms ramps at both ends, then 40 ms of quiet. Beeps queue one after another;
  // those beyond 1 s of queued sound are dropped.
  const kToneHz = 880;
  const kToneSeconds = 0.08;
  const kPauseSeconds = 0.04;
  const kRampSeconds = 0.01;
  const kLevel = 0.3;
  const kMaxQueuedSeconds = 1;

  // The sound runs only around beeps: a running AudioContext keeps an audio thread busy.
  let audio = null;
  let queueEnd = 0; // when the last queued beep and its pause are over, in the context's time
  let quiet = null; // suspends the context after the last beep

  // A page may make sound only once the user has used it, and an iPhone's or iPad's Safari
  // starts it only inside the handler of a touch, click or key: the first of them makes the
  // AudioContext and starts it (each one after that, until it runs). A beep before that is
  // dropped, not kept for later; so is one with the switch off.
  const kGestures = ["keydown", "pointerdown", "pointerup", "touchend", "click"];
  function startSound() {
    if (!soundSwitch.checked || !window.AudioContext) return;
    if (audio === null) audio = new AudioContext();
    audio.resume().then(
      () => {
        for (const type of kGestures) window.removeEventListener(type, startSound, true);
        if (queueEnd <= audio.currentTime) restLater(0);
      },
      () => {}, // not yet: the next gesture tries again
    );
  }
  for (const type of kGestures) window.addEventListener(type, startSound, true);

  // The context rests `ms` after the last sound.
  function restLater(ms) {
    clearTimeout(quiet);
    quiet = setTimeout(() => audio.suspend(), ms + 500);
  }

  function beep() {
    if (!soundSwitch.checked || audio === null) return;
    // Resting, or interrupted (a phone call on an iPhone).
    if (audio.state !== "running") audio.resume();
    const now = audio.currentTime;
    const start = Math.max(now, queueEnd);
    const end = start + kToneSeconds + kPauseSeconds;
    if (end - now > kMaxQueuedSeconds) return;
    queueEnd = end;
    const tone = audio.createOscillator();
    const level = audio.createGain();
    tone.frequency.value = kToneHz;
    level.gain.setValueAtTime(0, start);
    level.gain.linearRampToValueAtTime(kLevel, start + kRampSeconds);
    level.gain.setValueAtTime(kLevel, start + kToneSeconds - kRampSeconds);
    level.gain.linearRampToValueAtTime(0, start + kToneSeconds);
    tone.connect(level).connect(audio.destination);
    tone.start(start);
    tone.stop(start + kToneSeconds);
    restLater((end - now) * 1000);
  }

  // The Ton switch as the user left it (?mute switches it off for one visit only). Storage may
  // be refused (a browser's strictest privacy settings): then the switch is on at each visit.
  const kSoundSetting = "snake-hanoi-strahlbild.ton";
  function storedSound() {
    try {
      return localStorage.getItem(kSoundSetting) !== "aus";
    } catch {
      return true;
    }
  }
  function storeSound(on) {
    try {
      localStorage.setItem(kSoundSetting, on ? "an" : "aus");
    } catch {
      // kept for this visit only
    }
  }

  // ---- The program -----------------------------------------------------------------------

  function programEnded(status) {
    running = false;
    touchPad.hidden = true;
    document.getElementById("ended").hidden = false;
    document.getElementById("restart").focus();
    body.dataset.status = String(status);
  }

  // A program that does not load (its script or wasm missing, cut short, of another build or
  // refused by the browser) gets this message, with a button that loads the page anew, and
  // the reason in the developer console.
  const kLoadFailed = "Das Programm ließ sich nicht laden. Bitte die Seite neu laden.";
  let failed = false;
  function loadFailed(why) {
    if (failed) return;
    failed = true;
    running = false;
    if (runner instanceof Worker) runner.terminate();
    console.error(`${program}: ${why}`);
    const reload = document.createElement("button");
    reload.type = "button";
    reload.id = "reload";
    reload.textContent = "Neu laden";
    reload.addEventListener("click", reloadAfresh);
    const buttonLine = document.createElement("p");
    buttonLine.append(reload);
    message.replaceChildren(paragraph(kLoadFailed), buttonLine);
    message.hidden = false;
    showTouchButtons();
    reload.focus();
  }

  // The program's files past the browser's cache first, then the page: a server that sends no
  // Cache-Control leaves the browser copies it takes for fresh, and one of an older build
  // beside a newer one is what failed. With the app's service worker its kept copies answer,
  // which are of one build.
  function reloadAfresh() {
    const files = served ? [program + ".js", program + ".wasm"] : [];
    const fresh = (file) => fetch(file, { cache: "reload" }).then((got) => got.arrayBuffer());
    Promise.allSettled(files.map(fresh)).then(() => location.reload());
  }

  // A hidden or shown page ends a wait of the program's: the core then holds a program that
  // has only the window, or lets it go on.
  document.addEventListener("visibilitychange", () => {
    if (runner !== null) runner.postMessage({ hidden: document.hidden });
  });

  const title = document.title;
  function showHeld(held) {
    document.title = held ? `${title} - Angehalten` : title;
  }

  // ---- The page's address ----------------------------------------------------------------

  // The parameters the README documents, each with the values it takes and how the page's
  // message says so. The program sees only values that passed here.
  const kParameters = {
    clock: {
      takes: "erwartet eine Uhrzeit von 00:00:00 bis 23:59:59, z. B. clock=10:07:00",
      valid: (v) => /^([01][0-9]|2[0-3]):[0-5][0-9]:[0-5][0-9]$/.test(v),
    },
    speed: {
      takes: "erwartet eine Zahl von 0,001 bis 1000000, z. B. speed=2,5",
      valid: (v) => {
        const speed = Number(v.replace(",", "."));
        return /^[0-9]+([.,][0-9]+)?$/.test(v) && speed >= 0.001 && speed <= 1000000;
      },
    },
    mute: { takes: "steht ohne Wert, also nur mute", valid: (v) => v === "" },
    touch: { takes: "steht ohne Wert, also nur touch", valid: (v) => v === "" },
  };

  // One German sentence per parameter that is not as documented.
  function addressProblems() {
    const names = Object.keys(kParameters);
    const allowed = `${names.slice(0, -1).join(", ")} und ${names.at(-1)}`;
    const problems = [];
    const seen = new Set();
    for (const [name, value] of params) {
      if (seen.has(name)) {
        problems.push(`„${name}“ steht mehr als einmal in der Adresse.`);
        continue;
      }
      seen.add(name);
      const parameter = Object.hasOwn(kParameters, name) ? kParameters[name] : null;
      const given = value === "" ? name : `${name}=${value}`;
      if (parameter === null) {
        problems.push(`„${given}“ gibt es nicht; die Adresse kennt ${allowed}.`);
      } else if (!parameter.valid(value)) {
        problems.push(`„${given}“ geht nicht: ${name} ${parameter.takes}.`);
      }
    }
    return problems;
  }

  // The message instead of the program, with a link to the page without the bad parameters.
  function showAddressProblems(problems) {
    const lines = [
      "Die Adresse dieser Seite enthält einen Fehler, das Programm startet deshalb nicht:",
      ...problems,
    ].map((text) => {
      const line = document.createElement("p");
      line.textContent = text;
      return line;
    });
    const link = document.createElement("a");
    link.id = "good-address";
    link.href = program + ".html";
    link.textContent = "Mit den üblichen Einstellungen starten";
    const last = document.createElement("p");
    last.append(link);
    message.replaceChildren(...lines, last);
    message.hidden = false;
  }

  soundSwitch.checked = storedSound() && !params.has("mute");

  // What the runner tells the page.
  const fromRunner = {
    started: () => {
      running = true;
      showTouchButtons();
    },
    shown,
    // The canvas takes the keys when it comes, unless the user has put the focus elsewhere;
    // when it goes, the console takes them.
    canvas: ({ shown }) => {
      const hadKeys = document.activeElement === canvas;
      const keysFree = document.activeElement === body || document.activeElement === consoleView;
      canvas.hidden = !shown;
      if (!shown) showTexts("");
      if (shown) fitCanvas();
      if (shown ? keysFree : hadKeys) focusPicture();
    },
    texts: ({ text }) => showTexts(text),
    console: ({ text, row, column }) => showConsole(text, row, column),
    scrollback: ({ text }) => keepScrollback(text),
    dropScrollback,
    beep,
    held: ({ held }) => showHeld(held),
    lineInput: ({ on }) => {
      lineInput = on;
      showTouchButtons();
    },
    print: ({ text }) => console.log(text),
    printErr: ({ text }) => {
      if (failed) return;
      message.textContent = text;
      message.hidden = false;
    },
    ended: ({ status }) => programEnded(status),
    failed: ({ why }) => loadFailed(why),
    answer: ({ id, value }) => {
      answers.get(id)(value);
      answers.delete(id);
    },
  };

  // A question to the runner (see runner.js), answered in a message.
  const answers = new Map();
  let lastQuestion = 0;
  function ask(question, ms) {
    return new Promise((resolve) => {
      answers.set(++lastQuestion, resolve);
      runner.postMessage({ ask: question, id: lastQuestion, ms });
    });
  }

  // What the browser tests and the benchmark read; the runner's part comes in a promise.
  window.webShell = {
    // Waiting for a key with nothing left to show: the picture and text are final.
    idle: async () => running && (await ask("idle")),
    running: () => running,
    // Pictures and console pages shown so far.
    updates: async () => consolePages + (running ? await ask("presents") : 0),
    // The display's frames and the pictures presented over `ms`: { frames, presents }.
    frames: (ms) => ask("frames", ms),
    // The canvas as it holds the picture: { width, height, data } (RGBA bytes).
    canvasImage: () => ask("image"),
    // Milliseconds from the start of the page's navigation.
    firstShownMs: () => firstShownMs,
    // The console's page, without its scrollback.
    consoleText: () => consolePage,
  };

  document.getElementById("restart").addEventListener("click", () => location.reload());
  soundSwitch.addEventListener("change", () => storeSound(soundSwitch.checked));
  // Switched with the mouse or a finger, the keys go back to the program; with the keyboard
  // (Space) the focus stays where the user put it.
  soundSwitch.closest("label").addEventListener("click", (event) => {
    if (event.detail > 0) setTimeout(focusPicture);
  });
  makeTouchButtons();
  fitCanvas();

  const problems = addressProblems();
  if (problems.length > 0) {
    showAddressProblems(problems);
    return;
  }

  // Served over http(s), the program's script (the runner first, runner.js) runs in a worker
  // of its own, named with the page's query, and gets the canvas; opened from disk, where the
  // browser starts no worker from a file (or where a browser cannot hand a canvas to a
  // worker), it runs here, and the wasm comes inside a script of its own. A served page
  // fetches the wasm from here on and compiles it as it arrives (as a whole where the server
  // gives it another type than application/wasm), while the program's script loads. Any of
  // them that fails to load ends in the page's message (loadFailed); so does a script that
  // loads but does not run, cut short.
  function load(src, then) {
    const script = document.createElement("script");
    script.src = src;
    script.onload = then;
    script.onerror = () => loadFailed(`${src} did not load`);
    document.body.append(script);
  }
  function ranOnPage() {
    if (!window.runnerOnPage.taken) loadFailed(`${program}.js did not run`);
  }
  if (served && window.OffscreenCanvas && "transferControlToOffscreen" in canvas) {
    runner = new Worker(program + ".js", { name: location.search });
    runner.addEventListener("error", (event) =>
      loadFailed(event.message || `${program}.js did not load`),
    );
    const offscreen = canvas.transferControlToOffscreen();
    runner.postMessage({ canvas: offscreen }, [offscreen]);
  } else {
    const channel = new MessageChannel();
    runner = channel.port1;
    window.Module = {};
    window.runnerOnPage = { port: channel.port2, query: location.search, canvas };
    if (served) load(program + ".js", ranOnPage);
    else load(program + ".wasm.js", () => load(program + ".js", ranOnPage));
  }
  if (document.hidden) runner.postMessage({ hidden: true });
  if (served) {
    fetch(program + ".wasm")
      .then((response) => {
        if (!response.ok) throw new Error(`${response.url}: HTTP status ${response.status}`);
        return WebAssembly.compileStreaming(response.clone()).catch(() =>
          response.arrayBuffer().then((bytes) => WebAssembly.compile(bytes)),
        );
      })
      .then((module) => runner.postMessage({ wasm: module }), (error) => loadFailed(String(error)));
  }
  runner.onmessage = ({ data }) => fromRunner[data.what](data);
  fitCanvas();
})();
