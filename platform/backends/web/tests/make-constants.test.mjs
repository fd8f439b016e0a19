// make-constants.test.mjs - the page's constants come from the C++ sources as they are, and a
// constant that is no longer there (renamed, moved) stops the build instead of reaching the
// page as undefined.
import assert from "node:assert/strict";
import { spawnSync } from "node:child_process";
import { mkdtempSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { test } from "node:test";
import { fileURLToPath } from "node:url";

const source = (path) => fileURLToPath(new URL(path, import.meta.url));
const kScript = source("../page/make-constants.mjs");
const kSources = {
  picture: source("../../../core/picture.h"),
  tone: source("../../../core/tone.h"),
  keys: source("../web_keys.cpp"),
};

// Runs make-constants.mjs on the sources with `change` made to the one named `which`.
function generate(which, change) {
  const dir = mkdtempSync(join(tmpdir(), "web-constants-"));
  try {
    const paths = Object.entries(kSources).map(([name, path]) => {
      if (name !== which) return path;
      const copy = join(dir, path.split("/").pop());
      writeFileSync(copy, change(readFileSync(path, "utf8")));
      return copy;
    });
    const out = join(dir, "constants.js");
    const run = spawnSync("node", [kScript, out, ...paths], { encoding: "utf8" });
    return { status: run.status, error: run.stderr, text: run.status === 0 ? readFileSync(out, "utf8") : "" };
  } finally {
    rmSync(dir, { recursive: true, force: true });
  }
}

test("the constants as the C++ sources have them", () => {
  const { status, text } = generate(null, null);
  assert.equal(status, 0);
  const tone = readFileSync(kSources.tone, "utf8");
  assert.match(text, new RegExp(`kToneMs = ${/kToneMs = (\d+);/.exec(tone)[1]};`));
  assert.match(text, /kPictureWidth = 800;/);
  assert.match(text, /kKeyNames = \["Enter",.*"F2"\]/);
});

test("a constant not found once stops the build, naming it", () => {
  const kChanges = [
    ["tone", (text) => text.replace("kToneMs", "kToneLengthMs"), /kToneMs found 0 times/],
    ["picture", (text) => text.replace("kWidth = 800;", "kWidth = 800;\nkWidth = 800;"), /kWidth found 2 times/],
    ["keys", (text) => text.replace("kNames", "kKeyTable"), /the table kNames found 0 times/],
    ["keys", (text) => text.replaceAll("KeyName{", "Named{"), /no key names/],
  ];
  for (const [which, change, error] of kChanges) {
    const run = generate(which, change);
    assert.equal(run.status, 1, `${which}: ${error}`);
    assert.match(run.error, error);
  }
});
