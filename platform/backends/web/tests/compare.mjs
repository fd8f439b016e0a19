// compare.mjs - a page's canvas and console against the host build's headless run, the same for
// every engine: the pixels equal, the console's last page the same text.
import assert from "node:assert/strict";
import { join } from "node:path";

import { canvasPixels, consoleText } from "./browser.mjs";
import { lastConsolePage, tidy, writePng } from "./headless.mjs";

// Pixel equality, with the first difference and both pictures kept when it fails.
export function assertSamePixels(actual, expected, label) {
  assert.equal(actual.length, expected.length);
  if (actual.equals(expected)) return;
  let differing = 0;
  let first = -1;
  for (let i = 0; i < actual.length; i += 4) {
    if (actual.readUInt32BE(i) !== expected.readUInt32BE(i)) {
      ++differing;
      if (first < 0) first = i / 4;
    }
  }
  const file = label.replace(/[^a-z0-9]+/gi, "-");
  const out = process.env.WEB_TEST_OUT;
  if (out) {
    writePng(join(out, `${file}-browser.png`), actual);
    writePng(join(out, `${file}-headless.png`), expected);
  }
  const x = first % 800;
  const y = Math.floor(first / 800);
  assert.fail(
    `${label}: ${differing} pixels differ, the first at x ${x}, row ${y} from the top: ` +
      `browser ${actual.readUInt32BE(first * 4).toString(16)}, ` +
      `headless ${expected.readUInt32BE(first * 4).toString(16)}` +
      (out ? ` (pictures in ${out})` : ""),
  );
}

// The run's elapsed time is real time in the browser: a listing that takes a few ms may still
// cross a second.
export function sameConsole(actual, expected) {
  const time = /Zeit \(h:m:s\): 0: 0: [01]$/m;
  return actual.replace(time, "Zeit") === expected.replace(time, "Zeit");
}

// Where the window shows the time an animated hanoi run took: real time in the browser, virtual
// time headless. The digits of "Zeit (h:m:s): 0: 0: 0" at x 200 + 14 cells, 20 rows from row 200.
export const kRunTime = { x: 340, y: 200, width: 70, height: 20 };

// The pixels with the rectangle blanked.
export function without(pixels, box) {
  const out = Buffer.from(pixels);
  for (let y = box.y; y < box.y + box.height; ++y) {
    out.fill(0, (y * 800 + box.x) * 4, (y * 800 + box.x + box.width) * 4);
  }
  return out;
}

// The page's canvas or console against the headless run.
export async function assertShowsHeadless(page, compare, expected, label) {
  if (compare === "canvas") {
    const actual = await canvasPixels(page);
    // hanoi's window is that of an animated run, which ends with its time.
    if (label.startsWith("hanoi")) {
      assertSamePixels(without(actual, kRunTime), without(expected.pixels, kRunTime), label);
    } else {
      assertSamePixels(actual, expected.pixels, label);
    }
  } else {
    const shown = tidy(await consoleText(page));
    const wanted = lastConsolePage(expected.text);
    assert.ok(sameConsole(shown, wanted), `${label}: console:\n${shown}\n--- headless:\n${wanted}`);
  }
}
