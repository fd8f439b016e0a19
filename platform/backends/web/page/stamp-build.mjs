// stamp-build.mjs - copies a program's script and wasm into the site, both marked with the
// build's id (a digest of the two as the linker wrote them): the script names it in place of
// runner.js's placeholder, the wasm carries it in a custom section. The runner takes only a
// wasm that carries its own id, so a script and a wasm of different builds (a mixed cache, a
// half-copied folder) never run together.
//   node stamp-build.mjs PROGRAM.js PROGRAM.wasm SITE
import { createHash } from "node:crypto";
import { readFileSync, writeFileSync } from "node:fs";
import { basename, join } from "node:path";

// runner.js's placeholder and the wasm section's name; runner.js reads the section.
const kPlaceholder = "@PROGRAM_BUILD@";
const kSection = "build";

function leb128(value) {
  const bytes = [];
  do {
    let byte = value & 0x7f;
    value >>>= 7;
    if (value !== 0) byte |= 0x80;
    bytes.push(byte);
  } while (value !== 0);
  return Buffer.from(bytes);
}

// A custom section (id 0): its name, then its contents. It may stand anywhere in a module; at
// the end it leaves the rest as it was.
function customSection(name, contents) {
  const body = Buffer.concat([leb128(Buffer.byteLength(name)), Buffer.from(name), contents]);
  return Buffer.concat([Buffer.from([0]), leb128(body.length), body]);
}

const [scriptPath, wasmPath, site] = process.argv.slice(2);
const script = readFileSync(scriptPath, "utf8");
const wasm = readFileSync(wasmPath);
const parts = script.split(kPlaceholder);
if (parts.length !== 2) {
  console.error(`${scriptPath}: the build's placeholder ${parts.length - 1} times, not once`);
  process.exit(1);
}
const id = createHash("sha256").update(script).update(wasm).digest("hex").slice(0, 16);

writeFileSync(join(site, basename(scriptPath)), parts.join(id));
writeFileSync(
  join(site, basename(wasmPath)),
  Buffer.concat([wasm, customSection(kSection, Buffer.from(id))]),
);
