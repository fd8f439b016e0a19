// headless.mjs - the same program and keys in the host build's headless mode: the oracle the
// pages are compared with.
import { execFileSync } from "node:child_process";
import { mkdtempSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { createRequire } from "node:module";
import { tmpdir } from "node:os";
import { join, resolve } from "node:path";

const require = createRequire(resolve(process.env.WEB_TEST_PREFIX, "package.json"));
const { PNG } = require("pngjs");

function programPath(name) {
  return join(process.env.HOST_BUILD_DIR, name, name);
}

// Runs `name` headless with the key script; its screenshot as RGBA, its console text and its
// window's text log.
export function runHeadless(name, script, extra = []) {
  const dir = mkdtempSync(join(tmpdir(), "web-test-"));
  try {
    const shot = join(dir, "shot.png");
    const log = join(dir, "text.log");
    const text = execFileSync(
      programPath(name),
      ["--headless", "--keys", script, "--screenshot", shot, "--text-log", log, ...extra],
      { encoding: "utf8" },
    );
    const png = PNG.sync.read(readFileSync(shot));
    return { pixels: png.data, text, log: readFileSync(log, "utf8") };
  } finally {
    rmSync(dir, { recursive: true, force: true });
  }
}

// The console page the headless text ends on: what follows its last clear (\f), in rows of
// at most 80 characters, the last `count` rows, trailing blanks cut.
export function lastConsolePage(text, count = 25) {
  const page = text.slice(text.lastIndexOf("\f") + 1);
  const rows = [];
  for (const line of page.split("\n")) {
    const chars = [...line];
    do rows.push(chars.splice(0, 80).join(""));
    while (chars.length > 0);
  }
  return tidy(rows.slice(-count).join("\n"));
}

// Trailing blanks of each row and empty rows at the end cut.
export function tidy(text) {
  return text.split("\n").map((row) => row.trimEnd()).join("\n").replace(/\n+$/, "");
}

export function writePng(path, rgba) {
  const png = new PNG({ width: 800, height: 650 });
  rgba.copy(png.data);
  writeFileSync(path, PNG.sync.write(png));
}
