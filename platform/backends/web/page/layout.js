// layout.js - where the picture goes: the canvas fills the room the page leaves it, at the
// device's pixel ratio; hanoi's console fits the screen beside or above it; a phone held
// sideways gets a header of one line and the touch buttons beside the picture; the page goes
// fullscreen where the browser lets it.
import { kPictureHeight as kHeight, kPictureWidth as kWidth } from "./constants.js";
import * as texts from "./texts.js";

const kGap = 16;

// A phone held sideways: a screen wider than high and at most 500 px high. The header takes
// one line, with its help behind a button, and the touch buttons go beside the picture
// (style.css, body.sideways), in as many columns as the screen's height needs.
const kSideways = "(orientation: landscape) and (max-height: 500px)";

// The layout of the page's `canvas`, `consoleView` and `touchPad`; `wantBlocks(k)` is told the
// whole multiple of the picture's size that the canvas should hold. Returns { fit }, which
// lays the page out anew (after a change of what it shows).
export function createLayout({ canvas, consoleView, touchPad, wantBlocks }) {
  const body = document.body;
  const main = canvas.parentElement;
  const sideways = matchMedia(kSideways);

  function fitTouchColumns() {
    const shown = [...touchPad.children].filter((button) => !button.hidden);
    if (touchPad.hidden || shown.length === 0) return;
    const rowGap = parseFloat(getComputedStyle(touchPad).rowGap) || 0;
    const row = shown[0].offsetHeight + rowGap;
    const height = window.innerHeight - touchPad.getBoundingClientRect().top - window.scrollY;
    const rows = Math.max(1, Math.floor((height + rowGap) / row));
    touchPad.style.setProperty("--columns", String(Math.ceil(shown.length / rows)));
  }

  // The picture fills the space left by the page, in proportion; the touch buttons stay in
  // view below it (beside it on a phone held sideways). hanoi's console comes first: its
  // characters shrink from 16 px until it fits the space on its own (a phone, upright or
  // across), and the canvas goes beside it or below it, wherever it comes out larger.
  function fit() {
    const ratio = window.devicePixelRatio || 1;
    const beside = sideways.matches;
    body.classList.toggle("sideways", beside);
    // The room below the page's header and above the touch buttons, clear of a phone's notch
    // and rounded corners (the body's padding keeps the safe area).
    const room = () => {
      if (beside) fitTouchColumns();
      const top = main.getBoundingClientRect().top + window.scrollY;
      const buttons = touchPad.hidden || beside ? 0 : touchPad.offsetHeight + kGap;
      const bottom = Math.max(kGap, parseFloat(getComputedStyle(body).paddingBottom));
      return [main.clientWidth, window.innerHeight - top - bottom - buttons];
    };
    let [width, height] = room();
    const scaleFor = (w, h) => Math.max(0.1, Math.min(w / kWidth, h / kHeight));
    let scale = scaleFor(width, height);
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
      const besideConsole = scaleFor(width - consoleView.offsetWidth - kGap, height);
      const under = scaleFor(width, height - consoleView.offsetHeight - kGap);
      below = under > besideConsole;
      scale = Math.max(besideConsole, under);
    }
    main.classList.toggle("stacked", below);
    // In device pixels the picture is scale * ratio times its size; the canvas holds the next
    // whole multiple (at most 4, enough for a 4K screen) and is shown at the size that fits, in
    // whole device pixels.
    const devicePixels = Math.floor(kWidth * scale * ratio);
    canvas.style.width = devicePixels / ratio + "px";
    canvas.style.height = Math.floor((devicePixels * kHeight) / kWidth) / ratio + "px";
    wantBlocks(Math.min(4, Math.max(1, Math.ceil(devicePixels / kWidth - 1e-9))));
  }

  window.addEventListener("resize", fit);
  // A window moved to a screen of another pixel ratio keeps its size, and no resize comes:
  // the query for the present ratio tells of the change. The picture is fitted anew, and the
  // next query watches the new ratio.
  function followPixelRatio() {
    const ratio = matchMedia(`(resolution: ${window.devicePixelRatio || 1}dppx)`);
    ratio.addEventListener(
      "change",
      () => {
        fit();
        followPixelRatio();
      },
      { once: true },
    );
  }
  followPixelRatio();

  const header = document.querySelector("header");
  const helpButton = document.getElementById("help-button");
  helpButton.addEventListener("click", () => {
    helpButton.setAttribute("aria-expanded", String(header.classList.toggle("help-open")));
  });

  return { fit };
}

// Fullscreen: the page fills the screen, its buttons with it; Esc, the browser's own way
// back, also leaves it. Offered where the browser has it for the page (an iPad's Safari
// before 16.4 names it webkit...; an iPhone's has it only for videos: no button there).
// `focusPicture` gives the keys back to the picture after the button.
export function offerFullscreen(button, focusPicture) {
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
  if (!fullscreen) return;
  button.textContent = texts.kFullscreen;
  button.hidden = false;
  button.addEventListener("click", () => {
    // Promises in some browsers, nothing in older ones; a refusal leaves the page as it is.
    const done = fullscreen.element() ? fullscreen.exit() : fullscreen.enter();
    if (done) done.catch(() => {});
    focusPicture();
  });
  document.addEventListener(fullscreen.change, () => {
    button.textContent = fullscreen.element() ? texts.kLeaveFullscreen : texts.kFullscreen;
  });
}
