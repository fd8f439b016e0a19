// cases.mjs - cases and checks that the chromium suite (pages.test.mjs) and the other engines'
// (engines.test.mjs) share: the touch buttons of each program, and the beeps as the page's
// audio graph schedules them.
import assert from "node:assert/strict";
import { readFileSync } from "node:fs";

// Each program with ?touch, button by button: the keys of the buttons on show, then the one
// pressed; the picture or console at the end is the headless one for the same keys.
const kSnakeKeys = "ArrowUp ArrowLeft ArrowDown ArrowRight Enter Escape F1 F2";
const kHanoiKeys = "ArrowLeft ArrowRight + - F1 Enter Escape";
const kStrahlbildKeys = "ArrowLeft ArrowRight ArrowUp ArrowDown PageUp PageDown Home End Enter Escape";
const kLineKeys = "1 2 3 4 5 6 7 8 9 0 , - Backspace Enter";
export const kTouch = [
  {
    name: "snake",
    keys: "f1 3",
    compare: "canvas",
    steps: [[kSnakeKeys, "F1"], ["1 2 3", "3"], [kSnakeKeys]],
  },
  {
    name: "hanoi",
    keys: "right f1",
    compare: "console",
    steps: [[kHanoiKeys, "ArrowRight"], [kHanoiKeys, "F1"], [kHanoiKeys]],
  },
  {
    name: "strahlbild",
    keys: "enter text:5 enter text:100 enter right",
    compare: "canvas",
    steps: [
      [kStrahlbildKeys, "Enter"],
      ...[..."5", "Enter", ..."100", "Enter"].map((key) => [kLineKeys, key]),
      [kStrahlbildKeys, "ArrowRight"],
      [kStrahlbildKeys],
    ],
  },
];

// The beeps as the audio graph has them: each tone's start, frequency and envelope (points
// of time and gain), in the AudioContext's seconds. The nodes are held in maps, not marked:
// WebKit may drop a node's script object while the node lives on, and with it any mark.
export function recordTones() {
  window.tones = [];
  const points = new Map(); // AudioParam -> [[time, value], ...]
  const levels = new Map(); // OscillatorNode -> the node it feeds
  for (const method of ["setValueAtTime", "linearRampToValueAtTime"]) {
    const original = AudioParam.prototype[method];
    AudioParam.prototype[method] = function (value, time) {
      if (!points.has(this)) points.set(this, []);
      points.get(this).push([time, value]);
      return original.call(this, value, time);
    };
  }
  const { connect, start } = OscillatorNode.prototype;
  OscillatorNode.prototype.connect = function (target, ...rest) {
    levels.set(this, target);
    return connect.call(this, target, ...rest);
  };
  OscillatorNode.prototype.start = function (when) {
    window.tones.push(this);
    return start.call(this, when);
  };
  window.schedule = () =>
    window.tones.map((tone) => ({
      frequency: tone.frequency.value,
      envelope: points.get(levels.get(tone).gain),
      now: tone.context.currentTime,
    }));
}

// The desktop's beep, as the desktop backends make it.
export const desktopBeep = (() => {
  const source = readFileSync(new URL("../../../core/tone.h", import.meta.url), "utf8");
  const constant = (name) => Number(new RegExp(`${name} = (\\d+);`).exec(source)[1]);
  return { tone: constant("kToneMs") / 1000, pause: constant("kPauseMs") / 1000, hz: constant("kToneHz") };
})();

// Each tone's start and length, checked against the desktop's beep; none louder than full
// scale, none overlapping the one before.
export function assertDesktopBeeps(schedule, label) {
  const near = (a, b) => Math.abs(a - b) < 1e-6;
  let previousEnd = -Infinity;
  for (const [i, { frequency, envelope }] of schedule.entries()) {
    const times = envelope.map(([time]) => time);
    const start = times[0];
    const length = Math.max(...times) - start;
    const peak = Math.max(...envelope.map(([, gain]) => Math.abs(gain)));
    const what = `${label}: tone ${i + 1} of ${schedule.length}`;
    assert.equal(frequency, desktopBeep.hz, what);
    assert.ok(near(length, desktopBeep.tone), `${what} lasts ${length} s`);
    assert.ok(peak > 0 && peak <= 1, `${what} peaks at ${peak}`);
    assert.ok(start >= previousEnd + desktopBeep.pause - 1e-6, `${what} starts too early`);
    previousEnd = start + length;
  }
}
