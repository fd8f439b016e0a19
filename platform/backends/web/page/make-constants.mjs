// make-constants.mjs - writes constants.js, the constants that the page and the program's
// runner share with the C++ side, read from the C++ sources at build time: the picture's
// size, the beep's tone, pause and queue, and the names of the keys the programs read. A
// constant that is not found once fails the build.
//   node make-constants.mjs OUT.js picture.h tone.h web_keys.cpp
import { readFileSync, writeFileSync } from "node:fs";
import { basename } from "node:path";

const [out, pictureHeader, toneHeader, keysSource] = process.argv.slice(2);

function one(path, pattern, what) {
  const found = [...readFileSync(path, "utf8").matchAll(pattern)];
  if (found.length !== 1) {
    console.error(`make-constants: ${path}: ${what} found ${found.length} times, not once`);
    process.exit(1);
  }
  return found[0];
}
const integer = (path, name) => Number(one(path, new RegExp(`\\b${name} = (\\d+);`, "g"), name)[1]);

const constants = {
  kPictureWidth: integer(pictureHeader, "kWidth"),
  kPictureHeight: integer(pictureHeader, "kHeight"),
  kToneHz: integer(toneHeader, "kToneHz"),
  kToneMs: integer(toneHeader, "kToneMs"),
  kPauseMs: integer(toneHeader, "kPauseMs"),
  kMaxQueuedMs: integer(toneHeader, "kMaxQueuedMs"),
};
// The key names of the table in web_keys.cpp, in its order.
const table = one(keysSource, /kNames = \{([^;]*)\};/g, "the table kNames")[1];
const keyNames = [...table.matchAll(/KeyName\{"([^"]+)"/g)].map((match) => match[1]);
if (keyNames.length === 0) {
  console.error(`make-constants: ${keysSource}: no key names in kNames`);
  process.exit(1);
}

const lines = [
  `// constants.js - written by make-constants.mjs from ${basename(pictureHeader)}, ` +
    `${basename(toneHeader)} and ${basename(keysSource)}.`,
  ...Object.entries(constants).map(([name, value]) => `export const ${name} = ${value};`),
  `export const kKeyNames = ${JSON.stringify(keyNames)};`,
];
writeFileSync(out, lines.join("\n") + "\n");
