// input.js - the program's keys: the keyboard while the picture has the focus, and the touch
// buttons for the keys the program can ask for at the moment.
import { kKeyNames } from "./constants.js";
import * as texts from "./texts.js";

// The named keys the programs read (web_keys.cpp, through constants.js); only these and
// typed characters are taken from the browser. Tab is the page's: it moves the focus on.
const kProgramKeys = new Set(kKeyNames.filter((name) => name !== "Tab"));

// F1 and F2, which small keyboards lack, have buttons on any device.
const kAlwaysShown = new Set(["F1", "F2"]);

const words = (text) => (text || "").split(" ").filter(Boolean);

// The input of the page's `canvas` and `consoleView`, with the buttons in `touchPad`.
// `pushKey(key)` hands a key to the program (a name, or a typed character's code point), as
// long as `running()`; `touchOnAnyDevice` (?touch) shows all buttons everywhere; `fit` lays
// the page out anew when the buttons change. Returns { focusPicture, showTouchButtons,
// setLineInput }.
export function createInput({ canvas, consoleView, touchPad, pushKey, running, touchOnAnyDevice, fit }) {
  const body = document.body;
  // The buttons come in three groups that the page names: the program's keys (data-touch),
  // the keys of a typed line while the program reads one (data-touch-line), and the answers
  // to a key that asks a question (data-touch-answers, "F1:1,2,3": after F1 the program takes
  // one key, 1, 2 or 3). They show on a device that has only touch, or with ?touch.
  const answers = Object.fromEntries(words(body.dataset.touchAnswers).map((item) => item.split(":")));
  let touchy = false; // the buttons of every group show, not only F1 and F2
  let lineInput = false; // the program reads a typed line
  let asked = false; // the last key asked a question

  function press(key) {
    if (!running()) return;
    pushKey(key);
    const asks = Object.hasOwn(answers, key);
    if (asks || asked) {
      asked = asks;
      showTouchButtons();
    }
  }

  // The keyboard belongs to the program while its picture has the focus: the canvas, or
  // hanoi's console. Tab leaves it for the page's controls, as on any page.
  function onKeyDown(event) {
    if (!running() || event.isComposing) return;
    const altGraph = event.getModifierState && event.getModifierState("AltGraph");
    // Browser and system shortcuts (Ctrl+R, Alt+Left, ...) keep their meaning.
    if (event.metaKey || ((event.ctrlKey || event.altKey) && !altGraph)) return;
    const typed = [...event.key].length === 1;
    if (!typed && !kProgramKeys.has(event.key)) return;
    // On the console the Page keys scroll its scrollback; hanoi has no use for them there.
    if (event.currentTarget === consoleView && /^Page(Up|Down)$/.test(event.key)) return;
    // Esc is the program's, and the browser's too (it leaves fullscreen).
    if (event.key !== "Escape" && event.key !== "Esc") event.preventDefault();
    if (touchy && !touchOnAnyDevice) {
      touchy = false; // there is a keyboard after all
      showTouchButtons();
    }
    press(typed ? event.key.codePointAt(0) : event.key);
  }
  canvas.addEventListener("keydown", onKeyDown);
  consoleView.addEventListener("keydown", onKeyDown);

  // The picture that takes the keys: the canvas while it is shown, else the console. The page
  // stays where it is: the layout has the console in view.
  function focusPicture() {
    (canvas.hidden ? consoleView : canvas).focus({ preventScroll: true });
  }

  function makeTouchButtons() {
    const groups = [
      ["keys", words(body.dataset.touch)],
      ["line", words(body.dataset.touchLine)],
      ["answers", Object.values(answers).flatMap((keys) => keys.split(","))],
    ];
    for (const [group, keysOfGroup] of groups) {
      for (const key of keysOfGroup) {
        const button = document.createElement("button");
        button.type = "button";
        button.textContent = texts.kButtonLabels[key] || key;
        button.dataset.key = key;
        button.dataset.group = group;
        const pressed = () => press([...key].length === 1 ? key.codePointAt(0) : key);
        button.addEventListener("pointerdown", (event) => {
          event.preventDefault(); // no focus, no double-tap zoom
          pressed();
        });
        // Enter or Space on a button reached with Tab.
        button.addEventListener("click", (event) => {
          if (event.detail === 0) pressed();
        });
        touchPad.append(button);
      }
    }
    touchy =
      touchOnAnyDevice ||
      (matchMedia("(any-pointer: coarse)").matches && !matchMedia("(any-pointer: fine)").matches);
  }

  function showTouchButtons() {
    const group = lineInput ? "line" : asked ? "answers" : "keys";
    for (const button of touchPad.children) {
      button.hidden =
        button.dataset.group !== group || !(touchy || kAlwaysShown.has(button.dataset.key));
    }
    touchPad.hidden = !running() || [...touchPad.children].every((button) => button.hidden);
    fit();
  }

  function setLineInput(on) {
    lineInput = on;
    showTouchButtons();
  }

  makeTouchButtons();
  return { focusPicture, showTouchButtons, setLineInput };
}
