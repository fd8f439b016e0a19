// messages.js - the messages between the page (shell.js and its modules) and the program's
// runner (runner.js), in a worker or on the page itself: each is an object whose `what` names
// it, with its fields beside. Both sides are built from this one list.

// Page -> runner.
export const ToRunner = Object.freeze({
  canvas: "canvas", // { canvas }: the OffscreenCanvas to draw on (in a worker)
  wasm: "wasm", // { module }: the program's compiled wasm (served pages)
  key: "key", // { key }: a key name, or the code point of a typed character
  hidden: "hidden", // { hidden }: the page was hidden or shown
  blocks: "blocks", // { blocks }: draw the picture at this whole multiple of its size
  ask: "ask", // { question, id, ms }: a question of the tests and benchmark, answered below
});

// Runner -> page.
export const ToPage = Object.freeze({
  started: "started", // the program runs
  shown: "shown", // the first picture is on the canvas
  canvas: "canvas", // { shown }: the graphics window opened or closed
  texts: "texts", // { text }: the texts on the picture, a line each
  console: "console", // { text, row, column }: the console's 25 rows and its cursor
  scrollback: "scrollback", // { text }: rows that scrolled off the console's top
  dropScrollback: "dropScrollback",
  beep: "beep",
  held: "held", // { held }: the program is held (the page was hidden) or goes on
  lineInput: "lineInput", // { on }: the program reads a typed line
  print: "print", // { text }: standard output
  printErr: "printErr", // { text }: standard error
  ended: "ended", // { status }: the program ended
  answer: "answer", // { id, value }: the answer to an `ask`
  failed: "failed", // { why }: the program did not load
});

// The questions of ToRunner.ask.
export const Question = Object.freeze({
  idle: "idle", // waiting for a key with nothing left to take
  presents: "presents", // pictures presented so far
  frames: "frames", // { frames, presents } over `ms`
  image: "image", // the canvas as it is: { width, height, data }
});
