// browser.mjs - Debian's chromium, headless, driven by playwright-core; and what the tests ask
// of a page of the web edition: keys, the settled state, the canvas, the console, and the
// faults it showed (page errors, console errors, requests outside its folder).
import assert from "node:assert/strict";
import { mkdtempSync, rmSync } from "node:fs";
import { createRequire } from "node:module";
import { tmpdir } from "node:os";
import { join, resolve } from "node:path";

// The tests' npm packages live in the build tree (tests/run.sh installs them there).
const require = createRequire(resolve(process.env.WEB_TEST_PREFIX, "package.json"));
const { chromium } = require("playwright-core");

// No outside network here: chromium's own background traffic is switched off.
export const kFlags = [
  "--no-sandbox",
  "--disable-gpu",
  "--disable-quic",
  "--no-first-run",
  "--disable-background-networking",
  "--disable-component-update",
  "--disable-sync",
];

export async function launch() {
  // playwright gives each launch a new, empty --user-data-dir.
  return chromium.launch({
    executablePath: process.env.CHROMIUM || "/usr/bin/chromium",
    headless: true,
    args: kFlags,
  });
}

// A chromium with a profile on disk, as a user's: the browser offers to install only outside
// a private window, which is what launch() gives. Resolves to { context, close }.
export async function launchWithProfile() {
  const profile = mkdtempSync(join(tmpdir(), "web-test-profile-"));
  const context = await chromium.launchPersistentContext(profile, {
    executablePath: process.env.CHROMIUM || "/usr/bin/chromium",
    headless: true,
    args: kFlags,
  });
  return {
    context,
    close: async () => {
      await context.close();
      rmSync(profile, { recursive: true, force: true });
    },
  };
}

// The faults of a page as they come (a page of playwright's or puppeteer's, which name these
// events alike): errors, failed requests, and requests outside the folder (`allowed(url)`).
export function watchFaults(page, allowed) {
  const faults = [];
  page.on("pageerror", (error) => faults.push(`page error: ${error.message}`));
  page.on("console", (message) => {
    if (message.type() === "error") faults.push(`console error: ${message.text()}`);
  });
  page.on("request", (request) => {
    if (!allowed(request.url())) faults.push(`request outside the folder: ${request.url()}`);
  });
  page.on("requestfailed", (request) => faults.push(`failed request: ${request.url()}`));
  return faults;
}

// Opens `url` in a new page of `browser` (or of a browser context), noting its faults; `allowed(url)` tells whether a
// request stays inside the page's folder. Resolves once the program runs (or, with
// `started: false`, once the page has loaded). `init` (a function, or [function, argument]) runs
// on the page before its own scripts.
export async function openPage(
  browser,
  url,
  allowed,
  { started = true, viewport = { width: 1280, height: 900 }, deviceScaleFactor = 1, init = null } = {},
) {
  const page = await browser.newPage({ viewport, deviceScaleFactor });
  if (init) await page.addInitScript(...[init].flat());
  const faults = watchFaults(page, allowed);
  await page.goto(url);
  if (started) await page.waitForFunction(() => window.webShell && window.webShell.running());
  return { page, faults };
}

// Waits until the program waits for a key with everything shown, and stays so.
export async function settle(page, timeoutMs = 20000) {
  const deadline = Date.now() + timeoutMs;
  let last = null;
  while (Date.now() < deadline) {
    const state = await page.evaluate(async () => ({
      idle: !window.webShell.running() || (await window.webShell.idle()),
      updates: await window.webShell.updates(),
    }));
    if (state.idle && last && last.idle && last.updates === state.updates) return;
    last = state;
    await page.waitForTimeout(60);
  }
  throw new Error("the program did not come to rest");
}

// Key items as the headless key script writes them, pressed on the page's keyboard.
const kKeyNames = {
  enter: "Enter", esc: "Escape", bs: "Backspace", tab: "Tab", pgup: "PageUp",
  pgdn: "PageDown", end: "End", home: "Home", left: "ArrowLeft", up: "ArrowUp",
  right: "ArrowRight", down: "ArrowDown", f1: "F1", f2: "F2", space: " ",
};

// The same items as the `key` values of the browser's keyboard events.
export function keyValues(script) {
  return script
    .split(" ")
    .filter(Boolean)
    .flatMap((item) => (item.startsWith("text:") ? [...item.slice(5)] : [kKeyNames[item] || item]));
}

export async function pressKeys(page, script) {
  for (const item of script.split(" ").filter(Boolean)) {
    if (item.startsWith("text:")) {
      await page.keyboard.type(item.slice(5));
    } else if (kKeyNames[item]) {
      await page.keyboard.press(kKeyNames[item]);
    } else if ([...item].length === 1) {
      await page.keyboard.type(item);
    } else {
      throw new Error(`no key for ${item}`);
    }
  }
}

// The canvas's picture as 800 x 650 RGBA pixels. The canvas holds it at a whole multiple of
// that size, each pixel a square block of one colour: anything else fails.
export async function canvasPixels(page) {
  const base64 = await page.evaluate(async () => {
    const canvas = await window.webShell.canvasImage();
    const k = canvas.width / 800;
    if (!Number.isInteger(k) || canvas.height !== 650 * k)
      throw new Error(`the canvas is ${canvas.width} x ${canvas.height}`);
    const all = new Uint32Array(canvas.data);
    const picture = new Uint32Array(800 * 650);
    for (let y = 0; y < 650; ++y) {
      for (let x = 0; x < 800; ++x) {
        const colour = all[y * k * canvas.width + x * k];
        for (let dy = 0; dy < k; ++dy) {
          for (let dx = 0; dx < k; ++dx) {
            if (all[(y * k + dy) * canvas.width + x * k + dx] !== colour)
              throw new Error(`the block of pixel ${x}, ${y} is not of one colour (${k} x ${k})`);
          }
        }
        picture[y * 800 + x] = colour;
      }
    }
    const bytes = new Uint8Array(picture.buffer);
    let text = "";
    for (let i = 0; i < bytes.length; i += 0x8000) {
      text += String.fromCharCode(...bytes.subarray(i, i + 0x8000));
    }
    return btoa(text);
  });
  return Buffer.from(base64, "base64");
}

export async function consoleText(page) {
  return page.evaluate(() => window.webShell.consoleText());
}

// Over `ms`: the display's frames, the pictures the program presented among them, and the
// share of the time the page's main thread was busy (in %), by the browser's own count of its
// tasks' time.
export async function frameFigures(page, ms = 2000) {
  const cdp = await page.context().newCDPSession(page);
  await cdp.send("Performance.enable");
  const taskSeconds = async () =>
    (await cdp.send("Performance.getMetrics")).metrics.find((m) => m.name === "TaskDuration").value;
  const before = await taskSeconds();
  const start = Date.now();
  const { frames, presents } = await page.evaluate((time) => window.webShell.frames(time), ms);
  const busy = (100 * ((await taskSeconds()) - before)) / ((Date.now() - start) / 1000);
  await cdp.detach();
  return { frames, pictures: presents, busy };
}

// Each key of the script when the program waits for one, as the headless run hands them out.
export async function pressEach(page, script) {
  for (const key of script.split(" ").filter(Boolean)) {
    await pressKeys(page, key);
    await settle(page);
  }
}

// A snake game under way (from its menu) stands still while the page is hidden; the page stays
// hidden. (A key leaves the instructions, and the menu takes it.)
export async function assertHeldGameStandsStill(page) {
  await pressEach(page, "enter");
  await pressKeys(page, "right");
  await page.waitForTimeout(200);
  await setHidden(page, true);
  await page.waitForTimeout(300);
  const early = await canvasPixels(page);
  await page.waitForTimeout(600);
  assert.ok(early.equals(await canvasPixels(page)), "the held game moved");
}

// Headless chromium never hides a page: this hides or shows it the way the browser would.
export async function setHidden(page, hidden) {
  await page.evaluate((value) => {
    Object.defineProperty(document, "hidden", { configurable: true, get: () => value });
    document.dispatchEvent(new Event("visibilitychange"));
  }, hidden);
}

// Whether the page's main thread runs a task within `ms` (a locked page never does).
export async function answers(page, ms = 2000) {
  const late = new Promise((done) => setTimeout(() => done(false), ms));
  const ran = page.evaluate(() => new Promise((done) => setTimeout(() => done(true), 0)));
  return Promise.race([ran, late]);
}

// The violations axe-core finds on the page as it is now, one line each: the rule, its impact
// and the elements.
export async function accessibilityViolations(page) {
  if (!(await page.evaluate(() => "axe" in window))) {
    await page.addScriptTag({ path: require.resolve("axe-core/axe.min.js") });
  }
  const violations = await page.evaluate(async () => (await window.axe.run()).violations);
  return violations.map(
    (v) => `${v.id} (${v.impact}): ${v.nodes.map((node) => node.target.join(" ")).join(", ")}`,
  );
}

// The screen readers' view of the picture: the lines of the texts region, and those the live
// region announced last.
export async function screenReaderTexts(page) {
  return page.evaluate(() => {
    const lines = (id) => [...document.getElementById(id).children].map((p) => p.textContent);
    return { texts: lines("texts"), news: lines("news") };
  });
}
