// bench-web.mjs - the web edition against its targets, printed as ratios (figure / target):
//
//   first  navigation to the first picture (snake, strahlbild) or console page (hanoi) from a
//          local server in chromium, firefox and WebKit, the median of 7 loads after a warm-up,
//          beside a page that only draws one 800 x 650 canvas (the baseline), measured in the
//          same run, each in the same tab          target <= 100 ms and <= baseline + 70 ms
//          (shown beside it, no target: the baseline drawn by a worker)
//   idle   CPU of all of chromium's processes while a program waits for a key, minus the same
//          for an about:blank tab in a second chromium measured side by side, 10 s
//                                                                      target <= 1 point
//   pace   snake's speed per level over at least 2 s of play           target 100 / 200 / 500
//          pixels per second +- 5 %
//   frames snake moving for 2 s: display frames with a new picture      target >= 59 of 60
//          and the page's main thread busy (the browser's count)       target <= 6 %
//   size   wasm + JS of each program, gzipped                          target <= 200 KB
//
// Usage (scripts/bench-web.sh sets the environment): node scripts/bench-web.mjs
// Environment: WEB_SITE (the pages), WEB_TEST_PREFIX (the tests' npm packages).
import { mkdtempSync, readdirSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { createRequire } from "node:module";
import { tmpdir } from "node:os";
import { join, resolve } from "node:path";
import { gzipSync } from "node:zlib";

import { frameFigures, kFlags } from "../platform/backends/web/tests/browser.mjs";
import { launchFirefox, launchWebKit } from "../platform/backends/web/tests/engines.mjs";
import { serve } from "../platform/backends/web/tests/server.mjs";

const require = createRequire(resolve(process.env.WEB_TEST_PREFIX, "package.json"));
const { chromium } = require("playwright-core");

const site = process.env.WEB_SITE;
// BENCH_ONLY=first (or idle, pace, frames, size; several with commas) measures only those;
// BENCH_ENGINES=firefox,webkit only those engines' first pictures.
const parts = process.env.BENCH_ONLY ? process.env.BENCH_ONLY.split(",") : null;
const only = process.env.BENCH_ENGINES ? process.env.BENCH_ENGINES.split(",") : null;
const wanted = (part) => !parts || parts.includes(part);
const sleep = (ms) => new Promise((done) => setTimeout(done, ms));
let missed = 0;

function verdict(ok) {
  if (!ok) ++missed;
  return ok ? "ok" : "MISSED";
}

function line(what, figure, target, ratio, ok) {
  console.log(`${what.padEnd(44)} ${figure.padStart(12)} / ${target}: ratio ${ratio.toFixed(3)} ${verdict(ok)}`);
}

// ---- A chromium of its own, with its processes found through its profile folder.

async function startBrowser() {
  const profile = mkdtempSync(join(tmpdir(), "bench-web-"));
  const context = await chromium.launchPersistentContext(profile, {
    executablePath: process.env.CHROMIUM || "/usr/bin/chromium",
    headless: true,
    args: kFlags,
    viewport: { width: 1280, height: 900 },
  });
  return { context, profile };
}

async function stopBrowser({ context, profile }) {
  await context.close();
  rmSync(profile, { recursive: true, force: true });
}

function processTable() {
  const table = new Map();
  for (const entry of readdirSync("/proc")) {
    if (!/^\d+$/.test(entry)) continue;
    try {
      const stat = readFileSync(`/proc/${entry}/stat`, "utf8");
      const fields = stat.slice(stat.lastIndexOf(")") + 2).split(" ");
      const cmdline = readFileSync(`/proc/${entry}/cmdline`, "utf8");
      table.set(Number(entry), {
        parent: Number(fields[1]),
        ticks: Number(fields[11]) + Number(fields[12]),
        cmdline,
      });
    } catch {
      // ended meanwhile
    }
  }
  return table;
}

// The CPU clock ticks between two process tables of the renderer processes of the chromium
// whose profile is `profile` (found below its browser process). Only processes in both count: one that
// ended in between would take all its ticks away, one that started would bring all its own.
function browserTicks(before, after, profile) {
  const table = after;
  const roots = [...table].filter(([, p]) => p.cmdline.includes(profile)).map(([pid]) => pid);
  const inside = new Set(roots);
  let grew = true;
  while (grew) {
    grew = false;
    for (const [pid, p] of table) {
      if (!inside.has(pid) && inside.has(p.parent)) {
        inside.add(pid);
        grew = true;
      }
    }
  }
  let ticks = 0;
  for (const pid of inside) {
    const { cmdline } = table.get(pid);
    if (!cmdline.includes("--type=renderer")) continue;
    if (before.has(pid) && before.get(pid).cmdline === cmdline)
      ticks += table.get(pid).ticks - before.get(pid).ticks;
  }
  return ticks;
}

async function settle(page) {
  for (let i = 0; i < 200; ++i) {
    if (await page.evaluate(() => window.webShell.idle())) return;
    await sleep(50);
  }
  throw new Error("the program did not come to rest");
}

// ---- first picture

// A page that only draws one 800 x 650 canvas, and notes when: what any page with a canvas
// costs the engine, measured beside the programs.
const kBaseline = `<!doctype html>
<meta charset="utf-8">
<title>baseline</title>
<canvas width="800" height="650"></canvas>
<script>
  const context = document.querySelector("canvas").getContext("2d", { alpha: false });
  const pixels = new ImageData(new Uint8ClampedArray(800 * 650 * 4).fill(255), 800, 650);
  context.putImageData(pixels, 0, 0);
  window.firstShownMs = performance.now();
</script>
`;

// The same, drawn by a worker on the canvas the page hands it: what the engine's start of a
// worker adds, the least a program of the edition (which draws in a worker) can take. Shown
// beside the baseline, not a target.
const kWorkerBaseline = `<!doctype html>
<meta charset="utf-8">
<title>baseline with a worker</title>
<canvas width="800" height="650"></canvas>
<script>
  const canvas = document.querySelector("canvas").transferControlToOffscreen();
  const worker = new Worker("baseline-worker.js");
  worker.postMessage(canvas, [canvas]);
  worker.onmessage = () => { window.firstShownMs = performance.now(); };
</script>
`;
const kWorkerScript = `onmessage = ({ data: canvas }) => {
  const context = canvas.getContext("2d", { alpha: false });
  const pixels = new ImageData(new Uint8ClampedArray(800 * 650 * 4).fill(255), 800, 650);
  context.putImageData(pixels, 0, 0);
  postMessage("shown");
};
`;

// The load on the machine as uptime gives it (1, 5 and 15 minutes): the figures beside it
// are those of a machine that may be busy.
function load() {
  return readFileSync("/proc/loadavg", "utf8").split(" ").slice(0, 3).join(" ");
}

const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];

// A chromium page as engines.mjs gives the others': goto, evaluate, close.
function chromiumPages(context) {
  return {
    async newPage() {
      const page = await context.newPage();
      return { goto: (url) => page.goto(url), evaluate: (fn, arg) => page.evaluate(fn, arg), close: () => page.close() };
    },
  };
}

// From the start of the navigation to the first picture (hanoi: its first console page), in
// each engine: the median of 7 loads after one of each to warm up (the offline copy kept,
// the browser's caches full), beside the baseline page measured in the same run. Each load
// comes in the same tab, from a blank page, as a user goes from one page to the next: in a new
// tab chromium builds its own address bar meanwhile, which takes the two cores from a page
// that is still loading.
async function measureFirstPicture(server, baselineFolder, engine, browser) {
  const page = await browser.newPage(() => true);
  const firstShown = async (url, shownMs) => {
    await page.goto("about:blank");
    await page.goto(url);
    let ms = null;
    for (let i = 0; i < 400 && ms === null; ++i) {
      ms = await page.evaluate(shownMs);
      if (ms === null) await sleep(25);
    }
    if (ms === null) throw new Error(`${engine}: ${url} showed nothing`);
    return ms;
  };
  const kinds = [
    ["baseline", `${baselineFolder}baseline.html`, () => window.firstShownMs ?? null],
    ["worker", `${baselineFolder}baseline-worker.html`, () => window.firstShownMs ?? null],
    ...["snake", "hanoi", "strahlbild"].map((name) => [
      name,
      `${server.url}${name}.html`,
      () => (window.webShell ? window.webShell.firstShownMs() : null),
    ]),
  ];
  const warmUp = await browser.newPage(() => true);
  await warmUp.goto(`${server.url}index.html`);
  await warmUp.evaluate(() => navigator.serviceWorker.ready.then(() => true));
  await warmUp.close();
  for (const [, url, shownMs] of kinds) await firstShown(url, shownMs);
  const times = Object.fromEntries(kinds.map(([name]) => [name, []]));
  // Interleaved, so that a busy moment of the machine falls on all alike.
  for (let i = 0; i < 7; ++i) {
    for (const [name, url, shownMs] of kinds) times[name].push(await firstShown(url, shownMs));
  }
  await page.close();
  const baseline = median(times.baseline);
  console.log(
    `first ${engine}: baseline page ${baseline.toFixed(1)} ms, drawn by a worker ` +
      `${median(times.worker).toFixed(1)} ms (load ${load()})`,
  );
  for (const [name] of kinds.slice(2)) {
    const ms = median(times[name]);
    const target = Math.min(100, baseline + 70);
    line(
      `first ${engine.padEnd(8)} ${name}: navigation to first picture`,
      `${ms.toFixed(1)} ms`,
      `${target.toFixed(0)} ms`,
      ms / target,
      ms <= target,
    );
  }
}

async function measureFirstPictures(server, busy) {
  const folder = mkdtempSync(join(tmpdir(), "bench-baseline-"));
  writeFileSync(join(folder, "baseline.html"), kBaseline);
  writeFileSync(join(folder, "baseline-worker.html"), kWorkerBaseline);
  writeFileSync(join(folder, "baseline-worker.js"), kWorkerScript);
  const baseline = await serve(folder);
  try {
    const engines = [
      ["chromium", async () => ({ ...chromiumPages(busy.context), close: async () => {} })],
      ["firefox", launchFirefox],
      ["webkit", launchWebKit],
    ];
    for (const [engine, start] of engines) {
      if (only && !only.includes(engine)) continue;
      const browser = await start();
      try {
        await measureFirstPicture(server, baseline.url, engine, browser);
      } finally {
        await browser.close();
      }
    }
  } finally {
    await baseline.close();
    rmSync(folder, { recursive: true, force: true });
  }
}

// ---- idle

const kClockTick = 100; // USER_HZ on Linux

async function measureIdle(server, blank, busy) {
  const blankPage = await blank.context.newPage();
  await blankPage.goto("about:blank");
  // The pages' first visit keeps the files for use offline (the service worker), which takes
  // a few seconds of work that is not the idle tab's: done before, with time to settle.
  const first = await busy.context.newPage();
  await first.goto(`${server.url}index.html`);
  await first.evaluate(() => navigator.serviceWorker.ready.then(() => true));
  await first.close();
  await sleep(3000);
  const cases = [
    ["snake", "menu", ""],
    ["strahlbild", "experiment", "enter text:5 enter text:100 enter"],
    ["hanoi", "menu", ""],
    ["hanoi", "summary of a listing", "f1 enter"],
  ];
  for (const [name, what, keys] of cases) {
    const page = await busy.context.newPage();
    await page.goto(`${server.url}${name}.html`);
    await page.waitForFunction(() => window.webShell && window.webShell.running());
    await settle(page);
    for (const key of keys.split(" ").filter(Boolean)) {
      if (key.startsWith("text:")) await page.keyboard.type(key.slice(5));
      else await page.keyboard.press({ enter: "Enter", f1: "F1" }[key]);
      await settle(page);
    }
    // A page just loaded still compiles its wasm's busy parts in the background for a while.
    await sleep(3000);
    const seconds = 10;
    const before = processTable();
    await sleep(seconds * 1000);
    const after = processTable();
    // The tabs' own processes (renderers, with the page's workers): the browser's other
    // processes serve both alike, and their own background work, which comes and goes by a
    // point or more in ten seconds, would drown the tab's.
    const share = (profile) => (100 * browserTicks(before, after, profile)) / kClockTick / seconds;
    const program = share(busy.profile);
    const idle = share(blank.profile);
    const points = program - idle;
    line(
      `idle  ${name}, ${what}: renderers ${program.toFixed(2)} % vs blank ${idle.toFixed(2)} %`,
      `${points.toFixed(2)} pt`,
      "1 pt",
      Math.max(0, points) / 1,
      points <= 1,
    );
    await page.close();
  }
  await blankPage.close();
}

// ---- pace

// Counts, at each picture presented, the pixels that turned from white to the snake's blue:
// every tick draws one new 5-pixel column (or row) at the head. Runs where the program runs:
// in the page's worker (the program's script).
function countFreshBlue() {
  const shell = self.Module.shell;
  const present = shell.present;
  let previous = null;
  self.paceLog = [];
  shell.present = (pixels, top, rows) => {
    const now = new Uint32Array(pixels.buffer, pixels.byteOffset, pixels.length / 4);
    if (previous !== null) {
      let fresh = 0;
      for (let i = 0; i < now.length; ++i) {
        if (now[i] === 0xffff0000 && previous[i] === 0xffffffff) ++fresh;
      }
      self.paceLog.push([performance.now(), fresh]);
      previous.set(now);
    } else {
      previous = now.slice();
    }
    present(pixels, top, rows);
  };
}

// Legs of a round in ticks, well inside the field: right, down, left, up, right.
const kLegs = [
  ["ArrowRight", 320],
  ["ArrowDown", 180],
  ["ArrowLeft", 480],
  ["ArrowUp", 180],
  ["ArrowRight", 300],
];

async function measurePace(server, browser) {
  for (const [level, speed] of [[1, 100], [2, 200], [3, 500]]) {
    const page = await browser.context.newPage();
    await page.goto(`${server.url}snake.html?clock=10:07:00`);
    await page.waitForFunction(() => window.webShell && window.webShell.running());
    await settle(page);
    await page.keyboard.press("F1");
    await settle(page);
    await page.keyboard.type(String(level));
    await settle(page);
    await page.keyboard.press("Enter");
    await settle(page);
    const runner = page.workers().find((worker) => worker.url().endsWith("/snake.js"));
    await runner.evaluate(countFreshBlue);
    // At least 2.5 s of play: as many legs as that takes at this level.
    let ticks = 0;
    const legs = [];
    for (const leg of kLegs) {
      legs.push(leg);
      ticks += leg[1];
      if (ticks / speed >= 2.5) break;
    }
    const start = Date.now();
    let due = 0;
    for (const [key, length] of legs) {
      await sleep(start + due - Date.now());
      await page.keyboard.press(key);
      due += (length / speed) * 1000;
    }
    await sleep(start + due - Date.now());
    const log = await runner.evaluate(() => self.paceLog);
    await page.close();
    // From the first frame that shows movement, a frame's worth of ticks later, to the end.
    const moving = log.findIndex(([, fresh]) => fresh > 0);
    const from = log[moving + 1];
    const to = log[log.length - 1];
    let fresh = 0;
    for (const [t, n] of log) if (t > from[0] && t <= to[0]) fresh += n;
    const seconds = (to[0] - from[0]) / 1000;
    const pace = fresh / 5 / seconds;
    const ratio = pace / speed;
    line(
      `pace  snake level ${level}: ${(fresh / 5).toFixed(0)} ticks in ${seconds.toFixed(2)} s`,
      `${pace.toFixed(1)} px/s`,
      `${speed} px/s`,
      ratio,
      ratio >= 0.95 && ratio <= 1.05 && seconds >= 2,
    );
  }
}

// ---- frames

// snake moving at level 1 (a step each 10 ms: something new at every display frame) for 2 s:
// the display frames that showed a new picture, and how busy the page's main thread was by
// the browser's own count of its tasks' time.
async function measureFrames(server, browser) {
  const page = await browser.context.newPage();
  await page.goto(`${server.url}snake.html?clock=10:07:00`);
  await page.waitForFunction(() => window.webShell && window.webShell.running());
  await settle(page);
  for (const key of ["F1", "1", "Enter"]) {
    await page.keyboard.press(key);
    await settle(page);
  }
  await page.keyboard.press("ArrowRight");
  await sleep(300);
  const { frames, pictures, busy } = await frameFigures(page);
  await page.close();
  const per60 = (60 * pictures) / frames;
  line(`frames  snake moving: ${pictures} pictures in ${frames} frames`, `${per60.toFixed(1)} / 60`,
    "59 / 60", per60 / 59, per60 >= 59);
  line("frames  snake moving: the page's main thread busy", `${busy.toFixed(1)} %`, "6 %",
    busy / 6, busy <= 6);
}

// ---- size

function measureSize() {
  for (const name of ["snake", "hanoi", "strahlbild"]) {
    const bytes = ["js", "wasm"]
      .map((ext) => gzipSync(readFileSync(join(site, `${name}.${ext}`)), { level: 9 }).length)
      .reduce((a, b) => a + b);
    const kb = bytes / 1024;
    line(`size  ${name}: wasm + JS gzipped`, `${kb.toFixed(1)} KB`, "200 KB", kb / 200, kb <= 200);
  }
}

const server = await serve(site);
const blank = await startBrowser();
const busy = await startBrowser();
try {
  if (wanted("size")) measureSize();
  if (wanted("idle")) await measureIdle(server, blank, busy);
  if (wanted("first")) await measureFirstPictures(server, busy);
  if (wanted("pace")) await measurePace(server, busy);
  if (wanted("frames")) await measureFrames(server, busy);
} finally {
  await stopBrowser(busy);
  await stopBrowser(blank);
  await server.close();
}
process.exit(missed > 0 ? 1 : 0);
