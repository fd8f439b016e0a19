// embed-wasm.mjs - writes a script that hands a program's wasm to the page inside the script
// itself, for pages opened from disk, where the browser fetches nothing.
//   node embed-wasm.mjs PROGRAM.wasm OUT.js
import { readFileSync, writeFileSync } from "node:fs";

const [wasm, out] = process.argv.slice(2);
const base64 = readFileSync(wasm).toString("base64");
writeFileSync(
  out,
  `Module.wasmBinary = Uint8Array.from(atob("${base64}"), (c) => c.charCodeAt(0));\n`,
);
