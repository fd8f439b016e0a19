// texts.js - the page's German texts, all in one place: what the page itself says (the
// programs bring their own).

// The touch buttons' labels; other keys are labelled with their own character.
export const kButtonLabels = {
  ArrowUp: "↑",
  ArrowDown: "↓",
  ArrowLeft: "←",
  ArrowRight: "→",
  Enter: "Enter",
  Escape: "Esc",
  Backspace: "⌫",
  PageUp: "Bild ↑",
  PageDown: "Bild ↓",
  Home: "Pos1",
  End: "Ende",
  F1: "F1",
  F2: "F2",
};

export const kFullscreen = "Vollbild";
export const kLeaveFullscreen = "Vollbild beenden";

// The title's ending while the program is held.
export const kHeld = " - Angehalten";

export const kLoadFailed = "Das Programm ließ sich nicht laden. Bitte die Seite neu laden.";
export const kReload = "Neu laden";

// A bad address: the first line, a sentence per problem, and the link to the usual settings.
export const kBadAddress =
  "Die Adresse dieser Seite enthält einen Fehler, das Programm startet deshalb nicht:";
export const kGoodAddress = "Mit den üblichen Einstellungen starten";
export const kTwice = (name) => `„${name}“ steht mehr als einmal in der Adresse.`;
export const kUnknown = (given, allowed) => `„${given}“ gibt es nicht; die Adresse kennt ${allowed}.`;
export const kNotAllowed = (given, name, takes) => `„${given}“ geht nicht: ${name} ${takes}.`;
export const kAnd = "und";
// What each parameter takes.
export const kTakes = {
  clock: "erwartet eine Uhrzeit von 00:00:00 bis 23:59:59, z. B. clock=10:07:00",
  speed: "erwartet eine Zahl von 0,001 bis 1000000, z. B. speed=2,5",
  mute: "steht ohne Wert, also nur mute",
  touch: "steht ohne Wert, also nur touch",
};
