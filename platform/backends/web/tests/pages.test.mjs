// pages.test.mjs - the pages of the web edition in chromium, against the host build's headless
// mode: for the same keys the canvas has the same 800 x 650 pixels and the console the same
// text. Each page must run without a page error, a console error or a request outside its
// folder.
//
// Environment (tests/run.sh sets it): WEB_SITE (the pages), HOST_BUILD_DIR (the headless
// programs), WEB_TEST_PREFIX (the npm packages), WEB_TEST_OUT (pictures of failed comparisons).
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import { createHash } from "node:crypto";
import {
  copyFileSync,
  cpSync,
  mkdtempSync,
  readdirSync,
  readFileSync,
  rmSync,
  utimesSync,
  writeFileSync,
} from "node:fs";
import { tmpdir } from "node:os";
import { after, before, describe, test } from "node:test";
import { join } from "node:path";
import { fileURLToPath, pathToFileURL } from "node:url";

import {
  accessibilityViolations,
  answers,
  assertHeldGameStandsStill,
  canvasPixels,
  consoleText,
  frameFigures,
  launch,
  openPage,
  keyValues,
  launchWithProfile,
  pressEach,
  pressKeys,
  screenReaderTexts,
  setHidden,
  settle,
} from "./browser.mjs";
import { assertDesktopBeeps, desktopBeep, kTouch, recordTones } from "./cases.mjs";
import { assertSamePixels, assertShowsHeadless, sameConsole } from "./compare.mjs";
import { lastConsolePage, runHeadless, tidy } from "./headless.mjs";
import { serve } from "./server.mjs";

const site = process.env.WEB_SITE;
let server;
let browser;

before(async () => {
  server = await serve(site);
  browser = await launch();
});

after(async () => {
  await browser?.close();
  await server?.close();
});

async function open(name, query = "", options = {}) {
  return openPage(
    browser,
    `${server.url}${name}.html${query}`,
    (url) => url.startsWith(server.url),
    options,
  );
}

function assertNoFaults(faults) {
  assert.deepEqual(faults, [], "the page showed faults");
}

// snake with a game under way, steered right.
async function openGame() {
  const opened = await open("snake");
  await settle(opened.page);
  await pressKeys(opened.page, "enter");
  await settle(opened.page);
  await pressKeys(opened.page, "right");
  await opened.page.waitForTimeout(200);
  return opened;
}

// Each case: a program, the keys (as a headless key script), what is compared (the canvas or the console page) and more of the page's query.
const kCases = [
  { name: "snake", keys: "", compare: "canvas", what: "menu" },
  { name: "snake", keys: "f2", compare: "canvas", what: "instructions page" },
  { name: "snake", keys: "f1 f1", compare: "canvas", what: "speed level changed twice" },
  { name: "snake", keys: "f2 f1", compare: "canvas", what: "a key leaves the instructions, the menu takes it" },
  { name: "strahlbild", keys: "", compare: "canvas", what: "title page" },
  { name: "strahlbild", keys: "enter", compare: "canvas", what: "settings page" },
  {
    name: "strahlbild",
    keys: "enter text:5 enter text:100 enter",
    compare: "canvas",
    what: "experiment at 5 kV / 100 V",
  },
  {
    name: "strahlbild",
    keys: "enter text:5 enter text:100 enter right right up pgup home down end left",
    compare: "canvas",
    what: "experiment after change keys",
  },
  {
    name: "strahlbild",
    keys: "enter text:2,x bs 5 enter text:-300 enter",
    compare: "canvas",
    what: "typed comma, backspace and a minus sign",
  },
  {
    name: "strahlbild",
    keys: "enter text:abc enter text:0 enter",
    compare: "canvas",
    what: "voltages that are refused",
  },
  { name: "hanoi", keys: "", compare: "console", what: "menu" },
  {
    name: "hanoi",
    keys: "right right left + + - f1 f1 f1",
    compare: "console",
    what: "menu after setting keys",
  },
  { name: "hanoi", keys: "left left left", compare: "console", what: "disc count wraps round" },
  { name: "hanoi", keys: "right f1 enter", compare: "console", what: "4-disc listing" },
  { name: "hanoi", keys: "right right f1 enter", compare: "console", what: "5-disc listing, scrolled" },
  // Pause 50 is 2.5 s per move; the page runs 25 times faster.
  { name: "hanoi", keys: "enter", query: "&speed=25", compare: "canvas", what: "3-disc animated run" },
];

describe("canvas and console equal the headless mode for the same keys", () => {
  for (const c of kCases) {
    test(`${c.name}: ${c.what} [${c.keys || "no keys"}]`, async () => {
      const script = c.keys;
      const expected = runHeadless(c.name, script, ["--clock", "10:07:00"]);
      const { page, faults } = await open(c.name, `?clock=10:07:00${c.query || ""}`);
      await settle(page);
      await pressEach(page, script);
      await assertShowsHeadless(page, c.compare, expected, `${c.name} ${c.what}`);
      assertNoFaults(faults);
      await page.close();
    });
  }
});

// A browser that cannot hand a canvas to a worker (Safari before 16.4 has no OffscreenCanvas)
// runs the program on the page itself, served as from disk. Taken away before the page loads,
// the API is missing as it is there; the same cases, by key and by touch, show the same.
describe("without OffscreenCanvas the program runs on the page, the same", () => {
  const withoutOffscreenCanvas = () => {
    delete window.OffscreenCanvas;
    delete HTMLCanvasElement.prototype.transferControlToOffscreen;
  };
  const touched = kTouch.map((c) => ({
    ...c,
    what: "touch buttons",
    query: "&touch",
    presses: c.steps.map(([, press]) => press).filter(Boolean),
  }));
  for (const c of [...kCases, ...touched]) {
    test(`${c.name}: ${c.what} [${c.keys || "no keys"}]`, async () => {
      const expected = runHeadless(c.name, c.keys, ["--clock", "10:07:00"]);
      const { page, faults } = await open(c.name, `?clock=10:07:00${c.query || ""}`, {
        init: withoutOffscreenCanvas,
      });
      await settle(page);
      if (c.presses) {
        for (const press of c.presses) {
          await page.locator(`#touch button[data-key="${press}"]:visible`).dispatchEvent("pointerdown");
          await settle(page);
        }
      } else {
        await pressEach(page, c.keys);
      }
      assert.deepEqual(page.workers(), [], "the program runs in a worker");
      await assertShowsHeadless(page, c.compare, expected, `${c.name} ${c.what} on the page`);
      assertNoFaults(faults);
      await page.close();
    });
  }

  test("snake: a hidden page holds a game; the key that ends the hold is swallowed", async () => {
    const menu = runHeadless("snake", "", ["--clock", "10:07:00"]);
    const { page, faults } = await open("snake", "?clock=10:07:00", { init: withoutOffscreenCanvas });
    await settle(page);
    await setHidden(page, true);
    await setHidden(page, false);
    await settle(page);
    assert.match(await page.title(), / - Angehalten$/);
    await pressEach(page, "f2");
    assertSamePixels(await canvasPixels(page), menu.pixels, "snake menu after the hold, on the page");
    await assertHeldGameStandsStill(page);
    assertNoFaults(faults);
    await page.close();
  });
});

describe("the page around the program", () => {
  test("Esc in the menu ends the program; the page offers a restart", async () => {
    const { page, faults } = await open("snake");
    await settle(page);
    await page.keyboard.press("Escape");
    const ended = page.locator("#ended");
    await ended.waitFor({ state: "visible" });
    assert.equal((await ended.textContent()).trim(), "Programm beendet – neu starten");
    assert.equal(await page.evaluate(() => document.body.dataset.status), "0");
    await page.click("#restart");
    await page.waitForFunction(() => window.webShell && window.webShell.running());
    await settle(page);
    assert.equal(await page.locator("#ended").isVisible(), false);
    assertNoFaults(faults);
    await page.close();
  });

  test("F1, F2, the arrows and Page keys do not reach the browser while a program runs", async () => {
    const { page, faults } = await open("strahlbild");
    await settle(page);
    await page.evaluate(() => {
      window.seen = [];
      window.addEventListener("keydown", (e) => window.seen.push([e.key, e.defaultPrevented]));
    });
    const keys = ["F1", "F2", "ArrowDown", "ArrowUp", "PageDown", "Home", "Backspace", "F5"];
    for (const key of keys) await page.keyboard.press(key);
    const seen = await page.evaluate(() => window.seen);
    // F5 (reload) is no program key and keeps its meaning; the page stays as it was.
    assert.deepEqual(
      seen,
      keys.map((key) => [key, key !== "F5"]),
    );
    assertNoFaults(faults);
    await page.close();
  });

  test("keys reach the program only while its picture has the focus; Tab moves on, Esc never traps", async () => {
    const clock = ["--clock", "10:07:00"];
    const menu = runHeadless("snake", "", clock);
    const instructions = runHeadless("snake", "f2", clock);
    const { page, faults } = await open("snake", "?clock=10:07:00");
    await settle(page);
    const focused = () => page.evaluate(() => document.activeElement.id || document.activeElement.tagName);
    assert.equal(await focused(), "window", "the picture has the focus on load");
    const ring = await page.evaluate(() => getComputedStyle(document.activeElement).outlineWidth);
    assert.ok(parseFloat(ring) >= 2, `focus ring ${ring}`);

    // Back past the fullscreen button to the Ton switch: F2 there is the browser's, Space
    // switches the sound.
    await page.keyboard.press("Shift+Tab");
    assert.equal(await focused(), "fullscreen");
    await page.keyboard.press("Shift+Tab");
    assert.equal(await focused(), "sound");
    await page.keyboard.press("F2");
    await page.keyboard.press(" ");
    await settle(page);
    assert.equal(await page.isChecked("#sound"), false);
    assertSamePixels(await canvasPixels(page), menu.pixels, "snake menu, F2 on the Ton switch");
    // Clicked, the switch gives the keys back to the picture.
    await page.click("#sound");
    assert.equal(await page.isChecked("#sound"), true);
    await page.waitForFunction(() => document.activeElement.id === "window");
    await page.keyboard.press("F2");
    await settle(page);
    assertSamePixels(await canvasPixels(page), instructions.pixels, "snake instructions");
    // Any key leaves the instructions and the menu takes it: Esc ends the program (the window
    // closes), and the focus goes to the restart, from where Tab goes on as everywhere.
    await page.keyboard.press("Escape");
    await page.locator("#ended").waitFor({ state: "visible" });
    assert.equal(await focused(), "restart");
    await page.keyboard.press("Shift+Tab");
    assert.equal(await focused(), "fullscreen");
    assertNoFaults(faults);
    await page.close();
  });

  test("hanoi: the console keeps its scrollback, PageUp / PageDown scroll it", async () => {
    // A listing of 5 discs: 31 moves and the summary, more than a page.
    const script = "right right f1 enter";
    const expected = runHeadless("hanoi", script, ["--clock", "10:07:00"]);
    const { page, faults } = await open("hanoi", "?clock=10:07:00");
    await settle(page);
    await pressEach(page, script);
    const view = () =>
      page.evaluate(() => {
        const console = document.getElementById("console");
        return {
          text: console.textContent,
          top: console.scrollTop,
          bottom: console.scrollHeight - console.clientHeight,
          focused: document.activeElement === console,
        };
      });
    const listed = await view();
    assert.ok(listed.focused, "the console has the focus");
    assert.ok(sameConsole(tidy(listed.text), lastConsolePage(expected.text, Infinity)), listed.text);
    assert.ok(listed.bottom > 0 && listed.top === listed.bottom, "the page is in view");
    // Up to the first move and down again; the program, waiting for a key, takes neither.
    const scrolledTo = (where) =>
      page.waitForFunction((top) => {
        const console = document.getElementById("console");
        return console.scrollTop === (top ?? console.scrollHeight - console.clientHeight);
      }, where);
    for (let i = 0; i < 3; ++i) await page.keyboard.press("PageUp");
    await scrolledTo(0);
    for (let i = 0; i < 3; ++i) await page.keyboard.press("PageDown");
    await scrolledTo(null);
    assert.equal((await view()).text, listed.text);
    // A key ends the summary; the menu's clear page starts a new scrollback.
    await pressKeys(page, "a");
    await settle(page);
    const menu = await view();
    assert.match(menu.text, /^ *Der Turm von Hanoi/);
    assert.equal(menu.bottom, 0);
    assertNoFaults(faults);
    await page.close();
  });

  // Screens of phones, tablets, laptops, a projector and a 4K monitor at their pixel ratios:
  // the picture takes at least 90 % of the width or of the height left for it, all of the page
  // stays on the screen, and the canvas holds the menu at a whole multiple of its size, each
  // pixel a block of one colour (every stroke as wide as the others), which the browser only
  // scales down. Resized, the page fits the picture again.
  test("the picture fills any screen, sharp, at the device's pixel ratio", async () => {
    const expected = runHeadless("snake", "", ["--clock", "10:07:00"]);
    const screens = [
      [360, 640, 3],
      [640, 360, 3],
      [844, 390, 3],
      [768, 1024, 2],
      [1366, 768, 1],
      [1920, 1080, 1.25],
      [3840, 2160, 1],
    ];
    for (const [width, height, ratio] of screens) {
      const label = `${width} x ${height} at ${ratio}x`;
      const { page, faults } = await open("snake", "?clock=10:07:00", {
        viewport: { width, height },
        deviceScaleFactor: ratio,
      });
      await settle(page);
      const shown = await page.evaluate(async () => {
        const canvas = document.getElementById("window");
        const image = await window.webShell.canvasImage();
        const box = canvas.getBoundingClientRect();
        const touch = document.getElementById("touch");
        const buttons = touch.hidden ? 0 : touch.offsetHeight + 16;
        return {
          box: { left: box.left, right: box.right, top: box.top, bottom: box.bottom },
          room: [canvas.parentElement.clientWidth, innerHeight - box.top - 16 - buttons],
          touchBottom: touch.hidden ? 0 : touch.getBoundingClientRect().bottom,
          page: [document.documentElement.scrollWidth, document.documentElement.scrollHeight],
          backing: [image.width, image.height],
        };
      });
      const [roomWidth, roomHeight] = shown.room;
      const [w, h] = [shown.box.right - shown.box.left, shown.box.bottom - shown.box.top];
      assert.ok(w >= 0.9 * roomWidth || h >= 0.9 * roomHeight, `${label}: ${w} x ${h} in ${roomWidth} x ${roomHeight}`);
      assert.ok(Math.abs(w / h - 800 / 650) < 0.01, `${label}: ${w} x ${h}`);
      assert.ok(shown.page[0] <= width && shown.page[1] <= height, `${label}: the page is ${shown.page}`);
      assert.ok(shown.touchBottom <= height, `${label}: the touch buttons end at ${shown.touchBottom}`);
      // Never scaled up by the browser: the canvas has at least the device pixels it is shown at.
      assert.ok(shown.backing[0] >= Math.floor(w * ratio), `${label}: canvas ${shown.backing}`);
      await assertShowsHeadless(page, "canvas", expected, `snake ${label}`);
      assertNoFaults(faults);
      await page.close();
    }
    // A page made smaller and larger again fits the picture anew, still at whole multiples.
    const { page, faults } = await open("snake", "?clock=10:07:00");
    await settle(page);
    for (const [width, height] of [[500, 700], [1700, 1530]]) {
      await page.setViewportSize({ width, height });
      await page.waitForFunction((w) => window.innerWidth === w, width);
      await page.evaluate(() => new Promise((done) => requestAnimationFrame(done)));
      await settle(page);
      const box = await page.evaluate(() => document.getElementById("window").getBoundingClientRect().right);
      assert.ok(box <= width, `${width} x ${height}: the picture ends at ${box}`);
      await assertShowsHeadless(page, "canvas", expected, `snake resized to ${width} x ${height}`);
    }
    assertNoFaults(faults);
    await page.close();
  });

  // A window moved to a denser screen keeps its size in CSS pixels; only the pixel ratio
  // changes. The canvas follows it at once: k times the picture, k the next whole multiple of
  // the device pixels it is shown at (at most 4), each pixel a block of one colour. In chromium
  // an emulated ratio reaches the page's media queries only when they are next evaluated (a real
  // change of screen has them evaluated at once); switching the media type there and back does
  // that, without a resize.
  test("a window moved to a screen of another pixel ratio draws the picture anew for it", async () => {
    const expected = runHeadless("snake", "", ["--clock", "10:07:00"]);
    const { page, faults } = await open("snake", "?clock=10:07:00");
    await settle(page);
    const cdp = await page.context().newCDPSession(page);
    for (const ratio of [1, 2, 4]) {
      const label = `1280 x 900 at ${ratio}x`;
      await cdp.send("Emulation.setDeviceMetricsOverride", {
        width: 1280,
        height: 900,
        deviceScaleFactor: ratio,
        mobile: false,
      });
      await page.waitForFunction((r) => window.devicePixelRatio === r, ratio);
      await cdp.send("Emulation.setEmulatedMedia", { media: "print" });
      await cdp.send("Emulation.setEmulatedMedia", { media: "" });
      await page.evaluate(() => new Promise((done) => requestAnimationFrame(done)));
      await settle(page);
      const shown = await page.evaluate(async () => {
        const image = await window.webShell.canvasImage();
        const box = document.getElementById("window").getBoundingClientRect();
        return { width: box.width, height: box.height, backing: [image.width, image.height] };
      });
      const devicePixels = Math.round(shown.width * ratio);
      const k = Math.min(4, Math.ceil(devicePixels / 800 - 1e-9));
      assert.deepEqual(shown.backing, [800 * k, 650 * k], `${label}: shown at ${devicePixels} device pixels`);
      assert.ok(Math.abs(shown.width * ratio - devicePixels) < 1e-6, `${label}: ${shown.width} px wide`);
      assert.ok(Math.abs(shown.width / shown.height - 800 / 650) < 0.01, `${label}: ${shown.width} x ${shown.height}`);
      await assertShowsHeadless(page, "canvas", expected, `snake ${label}`);
    }
    await cdp.detach();
    assertNoFaults(faults);
    await page.close();
  });

  for (const c of kTouch) {
    test(`${c.name}: touch buttons for the keys the program asks for at the moment`, async () => {
      const expected = runHeadless(c.name, c.keys, ["--clock", "10:07:00"]);
      const { page, faults } = await open(c.name, "?clock=10:07:00&touch");
      const shownKeys = () =>
        page.locator("#touch button:visible").evaluateAll((buttons) =>
          buttons.map((button) => button.dataset.key).join(" "),
        );
      for (const [shown, press] of c.steps) {
        await settle(page);
        assert.equal(await shownKeys(), shown, `before ${press ?? "the end"}`);
        if (press) await page.locator(`#touch button[data-key="${press}"]:visible`).dispatchEvent("pointerdown");
      }
      await assertShowsHeadless(page, c.compare, expected, `${c.name} by touch`);
      assertNoFaults(faults);
      await page.close();
    });
  }

  test("without ?touch on a device with a keyboard only F1 and F2 have buttons", async () => {
    for (const [name, shown] of [["snake", ["F1", "F2"]], ["hanoi", ["F1"]], ["strahlbild", []]]) {
      const { page, faults } = await open(name);
      await settle(page);
      const keys = await page.locator("#touch button:visible").evaluateAll((buttons) =>
        buttons.map((button) => button.dataset.key),
      );
      assert.deepEqual(keys, shown, name);
      assert.equal(await page.locator("#touch").isVisible(), shown.length > 0, name);
      assertNoFaults(faults);
      await page.close();
    }
  });

  // A phone held sideways: the header in one line (its help behind a button), the touch buttons
  // beside the picture, the picture at least 60 % of the screen's height, nothing off the
  // screen; hanoi's console in characters of 9 px or more. Each program in the state where it
  // shows the most buttons, reached by touch.
  test("a phone held sideways: header in one line, buttons beside the picture", async () => {
    const kStates = [
      { name: "snake", presses: [], picture: "window" },
      { name: "strahlbild", presses: ["Enter"], picture: "window" },
      { name: "hanoi", presses: [], picture: "console" },
    ];
    for (const [width, height] of [[640, 360], [844, 390]]) {
      for (const { name, presses, picture } of kStates) {
        const label = `${name} at ${width} x ${height}`;
        const page = await browser.newPage({ viewport: { width, height }, deviceScaleFactor: 3, isMobile: true, hasTouch: true });
        await page.goto(`${server.url}${name}.html?clock=10:07:00`);
        await page.waitForFunction(() => window.webShell && window.webShell.running());
        await settle(page);
        for (const press of presses) {
          await page.locator(`#touch button[data-key="${press}"]:visible`).dispatchEvent("pointerdown");
          await settle(page);
        }
        const shown = await page.evaluate((id) => {
          const box = (element) => element.getBoundingClientRect().toJSON();
          const view = document.getElementById(id);
          return {
            header: box(document.querySelector("header")),
            picture: box(view),
            font: parseFloat(getComputedStyle(view).fontSize),
            buttons: [...document.querySelectorAll("#touch button")]
              .filter((button) => button.getClientRects().length > 0)
              .map(box),
            page: [document.documentElement.scrollWidth, document.documentElement.scrollHeight],
          };
        }, picture);
        assert.ok(shown.header.height <= 0.15 * height, `${label}: the header is ${shown.header.height} px high`);
        assert.ok(shown.picture.height >= 0.6 * height, `${label}: the picture is ${shown.picture.height} px high`);
        assert.ok(shown.buttons.length >= 7, `${label}: ${shown.buttons.length} buttons`);
        for (const button of shown.buttons) {
          assert.ok(button.left >= shown.picture.right, `${label}: a button at ${button.left} under the picture`);
          assert.ok(button.right <= width && button.bottom <= height, `${label}: a button off the screen`);
        }
        assert.deepEqual(shown.page, [width, height], `${label}: the page scrolls`);
        if (picture === "console") assert.ok(shown.font >= 9, `${label}: the console's font is ${shown.font} px`);
        // The help comes over the page and goes again.
        const help = page.locator("#help");
        assert.equal(await help.isVisible(), false, `${label}: the help shows`);
        await page.tap("#help-button");
        assert.equal(await help.isVisible(), true, `${label}: the help does not show`);
        const helpBox = await help.boundingBox();
        assert.ok(helpBox.y + helpBox.height <= height, `${label}: the help ends off the screen`);
        assert.equal(await page.getAttribute("#help-button", "aria-expanded"), "true");
        await page.tap("#help-button");
        assert.equal(await help.isVisible(), false, `${label}: the help stays`);
        await page.close();
      }
    }
  });

  test("hanoi on a phone: the console stays on screen upright and across, also in a run", async () => {
    for (const [width, height] of [[360, 640], [640, 360], [768, 1024], [1024, 768]]) {
      const page = await browser.newPage({
        viewport: { width, height },
        deviceScaleFactor: 2,
        isMobile: true,
        hasTouch: true,
      });
      const faults = [];
      page.on("pageerror", (error) => faults.push(`page error: ${error.message}`));
      await page.goto(`${server.url}hanoi.html?speed=1000`);
      await page.waitForFunction(() => window.webShell && window.webShell.running());
      await settle(page);
      const onScreen = (what) =>
        page.evaluate(() => {
          const box = document.getElementById("console").getBoundingClientRect();
          return box.top >= 0 && box.left >= 0 && box.bottom <= innerHeight && box.right <= innerWidth;
        }).then((inside) => assert.ok(inside, `${width} x ${height}, ${what}: the console is off-screen`));
      await onScreen("menu");
      // An animated run of 3 discs.
      await page.locator('#touch button[data-key="Enter"]').dispatchEvent("pointerdown");
      await page.locator("#window").waitFor({ state: "visible" });
      await onScreen("run");
      assert.deepEqual(faults, []);
      await page.close();
    }
  });

  test("the beeps queue one after another like the desktop's, at most 1 s of them", async () => {
    // The food's place follows the clock: a fixed one keeps it off the way up.
    const beeps = runHeadless("snake", "enter up", ["--clock", "10:07:00"])
      .log.split("\n")
      .filter((l) => l === "beep");
    assert.equal(beeps.length, 7);
    const page = await browser.newPage();
    await page.addInitScript(recordTones);
    await page.goto(`${server.url}snake.html?clock=10:07:00`);
    await page.waitForFunction(() => window.webShell && window.webShell.running());
    await settle(page);
    // Straight up into the frame.
    await pressKeys(page, "enter");
    await settle(page);
    await pressKeys(page, "up");
    await settle(page);
    const crash = await page.evaluate(() => window.schedule());
    assert.equal(crash.length, beeps.length);
    assertDesktopBeeps(crash, "crash");
    // Given faster than they play, they follow each other with exactly the pause between.
    const starts = crash.map((tone) => tone.envelope[0][0]);
    for (let i = 1; i < starts.length; ++i) {
      const step = starts[i] - starts[i - 1];
      assert.ok(Math.abs(step - desktopBeep.tone - desktopBeep.pause) < 1e-6, `step ${step}`);
    }

    // Once they have played, a burst starts at once; beyond 1 s of sound the rest is dropped.
    await page.waitForTimeout(1500);
    // The program beeps in its worker; the page plays what it hears of it.
    const from = await page.evaluate(() => window.tones.length);
    const runner = page.workers().find((worker) => worker.url().endsWith("/snake.js"));
    await runner.evaluate(() => {
      for (let i = 0; i < 20; ++i) self.Module.shell.beep();
    });
    await page.waitForTimeout(200);
    const burst = await page.evaluate((n) => window.schedule().slice(n), from);
    const perBeep = desktopBeep.tone + desktopBeep.pause;
    assert.equal(burst.length, Math.floor(1 / perBeep));
    assertDesktopBeeps(burst, "burst");
    assert.ok(burst[0].envelope[0][0] - burst[0].now < 0.02, "the burst started late");
    await page.close();
  });

  test("the Ton switch is kept for the next visit; ?mute silences one visit", async () => {
    const page = await browser.newPage();
    await page.addInitScript(recordTones);
    // Crashes a game straight into the frame; the number of tones it gave.
    const crash = async () => {
      await page.waitForFunction(() => window.webShell && window.webShell.running());
      await settle(page);
      const before = await page.evaluate(() => window.tones.length);
      await pressEach(page, "enter up");
      return (await page.evaluate(() => window.tones.length)) - before;
    };
    await page.goto(`${server.url}snake.html?mute`);
    assert.equal(await page.isChecked("#sound"), false);
    assert.equal(await crash(), 0, "tones with ?mute");
    await page.goto(`${server.url}snake.html`);
    assert.equal(await page.isChecked("#sound"), true, "?mute was kept");
    await page.click("#sound");
    await page.reload();
    assert.equal(await page.isChecked("#sound"), false, "switched off, then reloaded");
    assert.equal(await crash(), 0, "tones switched off");
    await page.click("#sound");
    await page.reload();
    assert.equal(await page.isChecked("#sound"), true, "switched on again, then reloaded");
    assert.equal(await crash(), 7, "tones switched on");
    await page.close();
  });

  test("a hidden page holds a game until a key after it is shown again; the title says so", async () => {
    const { page, faults } = await openGame();
    await setHidden(page, true);
    await page.waitForTimeout(300);
    const early = await canvasPixels(page);
    await page.waitForTimeout(700);
    const late = await canvasPixels(page);
    assert.ok(early.equals(late), "the held game moved");
    assert.match(await page.title(), / - Angehalten$/);
    // Shown again, the game waits for a key, which only ends the hold.
    await setHidden(page, false);
    await page.waitForTimeout(300);
    assert.match(await page.title(), / - Angehalten$/);
    assert.ok((await canvasPixels(page)).equals(late), "the game went on before a key");
    await page.keyboard.press("x");
    await page.waitForTimeout(300);
    assert.doesNotMatch(await page.title(), /Angehalten/);
    assert.ok(!(await canvasPixels(page)).equals(late), "the game did not go on");
    assertNoFaults(faults);
    await page.close();
  });

  // A value the README does not document, or a parameter it does not name, keeps the program
  // from starting: the page says which parameter and what it takes, and links to the page with
  // the usual settings.
  test("a bad address gets a German message and a link to the usual settings", async () => {
    const kBad = [
      ["?speed=0", ["„speed=0“ geht nicht: speed erwartet eine Zahl von 0,001 bis 1000000"]],
      ["?speed=1e3", ["„speed=1e3“ geht nicht"]],
      ["?mute=no", ["„mute=no“ geht nicht: mute steht ohne Wert, also nur mute."]],
      ["?touch=1", ["„touch=1“ geht nicht: touch steht ohne Wert"]],
      ["?clock=24:00:00", ["clock erwartet eine Uhrzeit von 00:00:00 bis 23:59:59"]],
      ["?level=9", ["„level=9“ gibt es nicht; die Adresse kennt clock, speed, mute und touch."]],
      ["?speed=2&speed=3", ["„speed“ steht mehr als einmal in der Adresse."]],
      ["?mute&level&speed=x", ["„level“ gibt es nicht", "„speed=x“ geht nicht"]],
    ];
    for (const [query, sentences] of kBad) {
      const { page, faults } = await open("hanoi", query, { started: false });
      const message = await page.locator("#message").innerText();
      assert.match(message, /^Die Adresse dieser Seite enthält einen Fehler/, query);
      for (const sentence of sentences) assert.ok(message.includes(sentence), `${query}: ${message}`);
      const loaded = await page.evaluate(() => document.querySelector('script[src^="hanoi."]'));
      assert.equal(loaded, null, `${query}: the program was loaded`);
      assert.equal(await page.evaluate(() => window.webShell.running()), false, `${query}: it runs`);
      assert.equal(page.workers().length, 0, `${query}: the program's worker was started`);
      assertNoFaults(faults);
      if (query !== kBad.at(-1)[0]) {
        await page.close();
        continue;
      }
      await page.click("#good-address");
      await page.waitForFunction(() => window.webShell && window.webShell.running());
      assert.equal(page.url(), `${server.url}hanoi.html`);
      await settle(page);
      assert.equal(await page.locator("#message").isVisible(), false);
      assertNoFaults(faults);
      await page.close();
    }
  });

  test("the index lists the three programs with their pictures and words", async () => {
    const { page, faults } = await openIndex();
    const links = await page.locator("a.card").evaluateAll((cards) =>
      cards.map((card) => [card.getAttribute("href"), card.querySelector("img").naturalWidth]),
    );
    assert.deepEqual(links, [
      ["snake.html", 800],
      ["hanoi.html", 800],
      ["strahlbild.html", 800],
    ]);
    // The tube by the README's word.
    assert.match(await page.locator('a[href="strahlbild.html"]').innerText(), /Kathodenstrahlröhre/);
    assertNoFaults(faults);
    await page.close();
  });
});

// What iPads and iPhones do otherwise, as far as chromium can show it: Safari starts sound only
// inside the handler of a touch or key, may offer no fullscreen for a page, puts a 180 px
// icon on the home screen, draws under the notch of a phone held sideways, and zooms or
// scrolls under a finger unless the page says no.
describe("on iPads and iPhones", () => {
  // Every AudioContext the page makes, with the tones of recordTones.
  function recordContexts() {
    const Original = window.AudioContext;
    window.contexts = [];
    window.AudioContext = class extends Original {
      constructor(...rest) {
        super(...rest);
        window.contexts.push(this);
      }
    };
  }

  const kGestures = [
    { what: "a key", give: (page) => page.keyboard.press("Shift") },
    { what: "a touch", give: (page) => page.tap("#window") },
  ];
  for (const { what, give } of kGestures) {
    test(`sound starts with the first gesture (${what}); a beep before it is dropped`, async () => {
      const page = await browser.newPage({ hasTouch: true });
      await page.addInitScript(recordTones);
      await page.addInitScript(recordContexts);
      await page.goto(`${server.url}snake.html?clock=10:07:00`);
      await page.waitForFunction(() => window.webShell && window.webShell.running());
      await settle(page);
      const runner = page.workers().find((worker) => worker.url().endsWith("/snake.js"));
      const beep = () => runner.evaluate(() => self.Module.shell.beep());
      await beep();
      await beep();
      await page.waitForTimeout(200);
      const sound = () =>
        page.evaluate(() => ({ contexts: window.contexts.map((c) => c.state), tones: window.tones.length }));
      assert.deepEqual(await sound(), { contexts: [], tones: 0 }, "before the first gesture");
      await give(page);
      await page.waitForFunction(() => window.contexts[0]?.state === "running");
      await page.waitForTimeout(200);
      assert.equal((await sound()).tones, 0, "the beeps before the gesture came later");
      await beep();
      await page.waitForTimeout(200);
      const [tone] = await page.evaluate(() => window.schedule());
      assertDesktopBeeps([tone], `the beep after ${what}`);
      assert.ok(tone.envelope[0][0] - tone.now < 0.02, "the beep came late");
      // Then the context rests: no audio thread for a page that is quiet.
      await page.waitForFunction(() => window.contexts[0].state === "suspended", null, { timeout: 3000 });
      assert.equal(await page.evaluate(() => window.contexts.length), 1);
      await page.close();
    });
  }

  // Fullscreen for the page as the browser offers it: unprefixed, only as webkit... (an iPad's
  // Safari before 16.4), or not at all (an iPhone's).
  const kFullscreen = [
    { what: "for the page", enabled: true, webkit: true, shown: true },
    { what: "only prefixed", enabled: false, webkit: true, shown: true },
    { what: "not at all", enabled: false, webkit: false, shown: false },
  ];
  for (const { what, enabled, webkit, shown } of kFullscreen) {
    test(`the Vollbild button where the browser has fullscreen ${what}`, async () => {
      const offer = ([enabled, webkit]) => {
        Object.defineProperty(Document.prototype, "fullscreenEnabled", { get: () => enabled });
        Object.defineProperty(Document.prototype, "webkitFullscreenEnabled", { get: () => webkit });
      };
      const { page, faults } = await open("snake", "", { init: [offer, [enabled, webkit]] });
      await settle(page);
      assert.equal(await page.locator("#fullscreen").isVisible(), shown);
      if (shown) {
        // The button's word follows the browser's event, which may come after the change.
        const says = (word) =>
          page.waitForFunction((w) => document.getElementById("fullscreen").textContent === w, word);
        await page.click("#fullscreen");
        await page.waitForFunction(() => document.fullscreenElement === document.documentElement);
        await says("Vollbild beenden");
        await page.click("#fullscreen");
        await page.waitForFunction(() => document.fullscreenElement === null);
        await says("Vollbild");
      } else {
        await page.keyboard.press("Shift+Tab");
        assert.equal(await page.evaluate(() => document.activeElement.id), "sound");
      }
      assertNoFaults(faults);
      await page.close();
    });
  }

  test("each page names its home-screen icon (180 px) and title", async () => {
    const kPages = [
      ["index", "icon-snake-180.png", "Snake & Co."],
      ["snake", "icon-snake-180.png", "snake"],
      ["hanoi", "icon-hanoi-180.png", "hanoi"],
      ["strahlbild", "icon-strahlbild-180.png", "strahlbild"],
    ];
    for (const [name, icon, title] of kPages) {
      const { page, faults } = await open(name, "", { started: name !== "index" });
      const named = await page.evaluate(async () => {
        const link = document.querySelector('link[rel="apple-touch-icon"]');
        const image = new Image();
        image.src = link.href;
        await image.decode();
        return {
          icon: link.getAttribute("href"),
          size: [image.naturalWidth, image.naturalHeight],
          title: document.querySelector('meta[name="apple-mobile-web-app-title"]').content,
          viewport: document.querySelector('meta[name="viewport"]').content,
        };
      });
      assert.deepEqual(named, { icon, size: [180, 180], title, viewport: named.viewport }, name);
      assert.match(named.viewport, /viewport-fit=cover/, name);
      assertNoFaults(faults);
      await page.close();
    }
  });

  // A phone held sideways with a notch on the left and the home bar below (an iPhone's safe
  // area): the picture, its buttons and the page's header stay clear of them.
  test("held sideways, the page keeps to the safe area", async () => {
    const insets = { top: 0, left: 47, right: 47, bottom: 21 };
    const [width, height] = [844, 390];
    for (const name of ["snake", "hanoi"]) {
      const page = await browser.newPage({ viewport: { width, height }, deviceScaleFactor: 3, isMobile: true, hasTouch: true });
      const cdp = await page.context().newCDPSession(page);
      await cdp.send("Emulation.setSafeAreaInsetsOverride", { insets });
      await page.goto(`${server.url}${name}.html`);
      await page.waitForFunction(() => window.webShell && window.webShell.running());
      await settle(page);
      const outside = await page.evaluate(({ insets, width, height }) => {
        const shown = [...document.querySelectorAll("header > *, canvas, #console, #touch button")].filter(
          (element) => element.getClientRects().length > 0,
        );
        return shown
          .map((element) => [element.id || element.tagName, element.getBoundingClientRect()])
          .filter(([, box]) =>
            box.left < insets.left || box.right > width - insets.right || box.bottom > height - insets.bottom)
          .map(([what, box]) => `${what} at ${box.left}..${box.right} x ${box.top}..${box.bottom}`);
      }, { insets, width, height });
      assert.deepEqual(outside, [], `${name}: outside the safe area`);
      await page.close();
    }
  });

  // The browser takes a finger for scrolling or zooming with a pointercancel to the page; on
  // the picture and the buttons it must not, whichever way the finger moves. The page's text
  // beside them scrolls (a pointercancel there shows the check works).
  test("a finger on the picture or a button neither scrolls nor zooms the page", async () => {
    const page = await browser.newPage({ viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, isMobile: true, hasTouch: true });
    await page.goto(`${server.url}snake.html?touch`);
    await page.waitForFunction(() => window.webShell && window.webShell.running());
    await settle(page);
    await page.evaluate(() => {
      window.seen = [];
      for (const type of ["pointercancel", "pointerup"]) window.addEventListener(type, (e) => window.seen.push(type), true);
    });
    const cdp = await page.context().newCDPSession(page);
    const swipe = async (selector, dx, dy) => {
      const box = await page.locator(selector).first().boundingBox();
      const [x, y] = [box.x + box.width / 2, box.y + box.height / 2];
      await cdp.send("Input.dispatchTouchEvent", { type: "touchStart", touchPoints: [{ x, y }] });
      for (let i = 1; i <= 10; ++i) {
        await cdp.send("Input.dispatchTouchEvent", { type: "touchMove", touchPoints: [{ x: x + dx * i, y: y + dy * i }] });
      }
      await cdp.send("Input.dispatchTouchEvent", { type: "touchEnd", touchPoints: [] });
      await page.waitForTimeout(50);
      return page.evaluate(() => window.seen.splice(0).join(" "));
    };
    for (const selector of ["#window", '#touch button[data-key="ArrowUp"]', '#touch button[data-key="ArrowLeft"]']) {
      for (const [dx, dy] of [[0, -8], [0, 8], [8, 0]]) {
        assert.equal(await swipe(selector, dx, dy), "pointerup", `${selector} moved by ${dx}, ${dy}`);
      }
    }
    assert.equal(await swipe("header .help", 0, -8), "pointercancel", "the page's text");
    assert.deepEqual(await page.evaluate(() => [scrollX, scrollY, visualViewport.scale]), [0, 0, 1]);
    await page.close();
  });
});

describe("for screen readers", () => {
  // Each page in the states that show other parts of it: touch buttons, the console, a typed
  // line, the end of the program.
  const kStates = [
    { name: "snake", keys: "" },
    { name: "snake", query: "?touch", keys: "f1" },
    { name: "snake", keys: "esc" },
    { name: "hanoi", keys: "" },
    // An animated run, 25 times faster: the console and the window side by side.
    { name: "hanoi", query: "?touch&speed=25", keys: "enter" },
    { name: "strahlbild", query: "?touch", keys: "enter" },
    { name: "strahlbild", keys: "enter text:5 enter text:100 enter" },
  ];

  test("axe-core finds no violation on the index page and the programs' pages", async () => {
    const found = [];
    const index = await openIndex();
    found.push(...(await accessibilityViolations(index.page)).map((v) => `index: ${v}`));
    assertNoFaults(index.faults);
    await index.page.close();
    for (const { name, query = "", keys } of kStates) {
      const { page, faults } = await open(name, query);
      await settle(page);
      await pressEach(page, keys);
      const state = `${name}${query} [${keys || "no keys"}]`;
      found.push(...(await accessibilityViolations(page)).map((v) => `${state}: ${v}`));
      assertNoFaults(faults);
      await page.close();
    }
    assert.deepEqual(found, []);
  });

  test("the hidden region holds the picture's texts in reading order; the live region announces what is new", async () => {
    const { page, faults } = await open("snake");
    await settle(page);
    let shown = await screenReaderTexts(page);
    const menu = ["Geschwindigkeit:[F1] akt: 2", "Anleitung: [F2]", "Start: [ENTER]", "Beenden: [ESC]"];
    assert.deepEqual(shown.texts.slice(1), menu, "the menu, top to bottom, without the underline");
    assert.deepEqual(shown.news, shown.texts, "at the start all of it is new");
    // Hidden from the eye, and named by the picture that has the keys.
    const box = await page.locator("#texts").boundingBox();
    assert.ok(box.width <= 1 && box.height <= 1, `the region is ${box.width} x ${box.height}`);
    assert.equal(await page.locator("#window").getAttribute("aria-describedby"), "texts");
    await pressEach(page, "f1");
    // The question stands in the same line, over the level.
    assert.deepEqual((await screenReaderTexts(page)).news, ["Geschwindigkeit:[F1] akt:[1/2/3]:"]);
    await pressEach(page, "3");
    shown = await screenReaderTexts(page);
    assert.deepEqual(shown.news, ["Geschwindigkeit:[F1] akt: 3"]);
    assert.deepEqual(shown.texts.slice(1), ["Geschwindigkeit:[F1] akt: 3", ...menu.slice(1)]);
    // In the game the menu's lines are blanked; what the game offers instead is announced.
    await pressEach(page, "enter");
    shown = await screenReaderTexts(page);
    assert.ok(!shown.texts.includes("Start: [ENTER]"), shown.texts.join(" | "));
    assert.deepEqual(shown.news, ["Pause: [ENTER]"]);
    assertNoFaults(faults);
    await page.close();

    // strahlbild's prompt, and the answer as it is typed.
    const strahlbild = await open("strahlbild");
    await settle(strahlbild.page);
    await pressEach(strahlbild.page, "enter");
    shown = await screenReaderTexts(strahlbild.page);
    assert.equal(shown.texts.at(-1), "Beschleunigungsspannung der Katode (kV):");
    await pressEach(strahlbild.page, "text:5");
    shown = await screenReaderTexts(strahlbild.page);
    assert.deepEqual(shown.news, ["Beschleunigungsspannung der Katode (kV): 5"]);
    assertNoFaults(strahlbild.faults);
    await strahlbild.page.close();

    // hanoi's console is real text; a changed row is announced, and only that.
    const hanoi = await open("hanoi");
    await settle(hanoi.page);
    await pressEach(hanoi.page, "right");
    assert.deepEqual((await screenReaderTexts(hanoi.page)).news, ["<    4   >"]);
    assert.equal(await hanoi.page.locator("#console").getAttribute("role"), "region");
    assertNoFaults(hanoi.faults);
    await hanoi.page.close();
  });
});

async function openIndex() {
  const page = await browser.newPage();
  const faults = [];
  page.on("pageerror", (error) => faults.push(`page error: ${error.message}`));
  page.on("console", (m) => m.type() === "error" && faults.push(`console error: ${m.text()}`));
  page.on("request", (r) => {
    if (!r.url().startsWith(server.url)) faults.push(`request outside the folder: ${r.url()}`);
  });
  await page.goto(`${server.url}index.html`);
  await page.waitForFunction(() => [...document.images].every((image) => image.complete));
  return { page, faults };
}

// A page whose main thread does not come back shows nothing more and takes no key, also not
// when it is shown again. Keys and hiding come in the orders a user makes: a key in the same
// task as the hiding (a tab switch while steering), keys while hidden, then the page shown.
describe("the page never locks up", () => {
  // Presses the first key and hides the page in one task, the other keys while it is hidden,
  // then shows it; false when the page stopped answering on the way.
  async function keysAroundHiding(page, keys) {
    const done = page.evaluate(async (values) => {
      const press = (key) =>
        document.activeElement.dispatchEvent(new KeyboardEvent("keydown", { key, cancelable: true, bubbles: true }));
      const hide = (hidden) => {
        Object.defineProperty(document, "hidden", { configurable: true, get: () => hidden });
        document.dispatchEvent(new Event("visibilitychange"));
      };
      const later = (ms) => new Promise((next) => setTimeout(next, ms));
      press(values[0]);
      hide(true);
      for (const key of values.slice(1)) {
        await later(50);
        press(key);
      }
      await later(300);
      hide(false);
      return true;
    }, keys);
    const late = new Promise((done) => setTimeout(() => done(false), 5000));
    return Promise.race([done, late]);
  }

  // Each waiting state of the three programs: the keys that lead there, the keys around the
  // hiding, the keys after, and what is compared with the headless run of the keys that reach
  // the program. A program that has only the window is held from the hiding on, until a key
  // after it is shown: the keys while hidden, and that key, only end the hold.
  const kWaits = [
    { name: "snake", before: "", around: "f2", after: "", compare: "canvas", what: "menu" },
    { name: "snake", before: "f2", around: "f1", after: "", compare: "canvas", what: "instructions" },
    { name: "snake", before: "f1", around: "f1", after: "", compare: "canvas", what: "speed level" },
    { name: "hanoi", before: "", around: "right right", after: "", compare: "console", what: "menu" },
    { name: "hanoi", before: "right f1", around: "enter", after: "", compare: "console", what: "listing" },
    {
      name: "hanoi",
      before: "",
      around: "enter",
      after: "",
      compare: "canvas",
      query: "&speed=25",
      what: "animated run",
    },
    { name: "strahlbild", before: "", around: "enter", after: "", compare: "canvas", what: "title" },
    {
      name: "strahlbild",
      before: "enter text:5",
      around: "enter 1 0",
      after: "text:0 enter",
      compare: "canvas",
      what: "voltage input",
    },
    {
      name: "strahlbild",
      before: "enter text:5 enter text:100 enter",
      around: "right up",
      after: "end",
      compare: "canvas",
      what: "experiment",
    },
  ];

  for (const c of kWaits) {
    test(`${c.name}: hidden and shown in the ${c.what} [${c.around}]`, async () => {
      const held = c.name !== "hanoi";
      const reached = held ? c.around.split(" ")[0] : c.around;
      const script = [c.before, reached, c.after].filter(Boolean).join(" ");
      const expected = runHeadless(c.name, script, ["--clock", "10:07:00"]);
      const { page, faults } = await open(c.name, `?clock=10:07:00${c.query || ""}`);
      await settle(page);
      await pressEach(page, c.before);
      assert.ok(await keysAroundHiding(page, keyValues(c.around)), "the page stopped answering");
      await settle(page);
      assert.equal(/ - Angehalten$/.test(await page.title()), held, "held after it was shown");
      if (held) {
        await pressKeys(page, "x");
        await settle(page);
      }
      await pressEach(page, c.after);
      await assertShowsHeadless(page, c.compare, expected, `${c.name} ${c.what}`);
      assertNoFaults(faults);
      await page.close();
    });
  }

  test("snake: a game held by hiding, with keys on the way, goes on when shown", async () => {
    const { page, faults } = await openGame();
    assert.ok(
      await keysAroundHiding(page, ["ArrowRight", "ArrowUp", "ArrowRight", "ArrowDown"]),
      "the page stopped answering",
    );
    assert.ok(await answers(page), "the page stopped answering after it was shown");
    await page.keyboard.press("x");
    await page.waitForTimeout(100);
    const before = await canvasPixels(page);
    await page.waitForTimeout(300);
    assert.ok(!(await canvasPixels(page)).equals(before), "the game did not go on");
    assert.doesNotMatch(await page.title(), /Angehalten/);
    assertNoFaults(faults);
    await page.close();
  });

  test("hanoi: a run at any speed lets the page draw and takes Esc at once", async (t) => {
    const { page, faults } = await open("hanoi", "?speed=1000000");
    await settle(page);
    // 10 discs, animated.
    for (let i = 0; i < 7; ++i) await pressKeys(page, "right");
    await settle(page);
    await page.evaluate(async () => {
      window.longestTask = 0;
      new PerformanceObserver((list) => {
        for (const entry of list.getEntries()) {
          window.longestTask = Math.max(window.longestTask, entry.duration);
        }
      }).observe({ type: "longtask" });
      window.escAt = null;
      window.addEventListener("keydown", (e) => {
        if (e.key === "Escape") window.escAt = e.timeStamp;
      });
      // When the run's summary reached the page.
      window.endedAt = null;
      const view = document.getElementById("console");
      new MutationObserver(() => {
        if (window.endedAt === null && /Z\u00fcge/.test(view.textContent)) {
          window.endedAt = performance.now();
        }
      }).observe(view, { childList: true, subtree: true, characterData: true });
      window.framesAt = await window.webShell.updates();
    });
    // A key in a task of its own: the browser's input, or a key sent in this call's task, would
    // wait for the run that it starts.
    const press = (key) =>
      page.evaluate((value) => {
        setTimeout(() =>
          document.activeElement.dispatchEvent(
            new KeyboardEvent("keydown", { key: value, cancelable: true, bubbles: true }),
          ),
        );
      }, key);
    await press("Enter");
    await page.waitForTimeout(1000);
    assert.ok(await answers(page, 200), "the page did not answer during the run");
    const frames = await page.evaluate(async () => (await window.webShell.updates()) - window.framesAt);
    assert.ok(frames >= 10, `only ${frames} pictures in the run's first second`);
    await press("Escape");
    await page.waitForFunction(() => window.endedAt !== null, null, { timeout: 5000 });
    const run = await page.evaluate(() => ({
      reaction: window.endedAt - window.escAt,
      longestTask: window.longestTask,
      moves: Number(/(\d+) Z\u00fcge/.exec(window.webShell.consoleText())[1]),
    }));
    t.diagnostic(
      `${frames} pictures in the first second, Esc after ${run.reaction.toFixed(1)} ms, ` +
        `longest task ${run.longestTask} ms`,
    );
    assert.ok(run.moves < 1023, `the run ended by itself (${run.moves} moves), not by Esc`);
    assert.ok(run.reaction <= 100, `Esc took ${run.reaction.toFixed(1)} ms`);
    // The run hands the page back every frame; a busy machine may still stretch one task.
    assert.ok(run.longestTask < 250, `the page was blocked for ${run.longestTask} ms`);
    // A key after the run goes back to the menu.
    await settle(page);
    await pressKeys(page, "a");
    await settle(page);
    assert.match(tidy(await consoleText(page)), /Start +\[Enter\]/);
    assertNoFaults(faults);
    await page.close();
  });
});

describe("smooth and light", () => {
  // The program runs and draws in a worker: the page's own thread has next to nothing to do
  // while snake moves at level 1, a step every 10 ms, something new at every display frame.
  // The targets (59 of 60 frames, at most 6 % busy) are bench-web's, measured on a quiet
  // machine; here, beside other tests, a broken presentation is caught: a picture that stops
  // following the snake, or a main thread that draws. The best of three windows of 2 s counts.
  test("snake moving: most display frames show a new picture, the page's main thread is not busy", async (t) => {
    const { page, faults } = await open("snake", "?clock=10:07:00");
    await settle(page);
    await pressKeys(page, "f1 1 enter");
    await settle(page);
    const windows = [];
    const good = (w) => w.per60 >= 40 && w.busy <= 25;
    // A leg of 2 s (200 steps) each way keeps the snake inside the field.
    for (const way of ["right", "down", "left"]) {
      await pressKeys(page, way);
      await page.waitForTimeout(100);
      const { frames, pictures, busy } = await frameFigures(page);
      windows.push({ per60: (60 * pictures) / frames, busy });
      if (good(windows.at(-1))) break;
    }
    t.diagnostic(windows.map((w) => `${w.per60.toFixed(1)} / 60 frames, ${w.busy.toFixed(1)} % busy`).join("; "));
    assert.ok(windows.some(good), "no window met both figures");
    assertNoFaults(faults);
    await page.close();
  });
});

describe("an installable app, usable offline when served", () => {
  test("the manifest names the app, its start page and icons; chromium finds it installable", async () => {
    const chromium = await launchWithProfile();
    const { page, faults } = await openPage(chromium.context, `${server.url}index.html`, (url) =>
      url.startsWith(server.url), { started: false });
    const manifest = await page.evaluate(async () => {
      const link = document.querySelector('link[rel="manifest"]');
      return { href: link.href, ...(await (await fetch(link.href)).json()) };
    });
    assert.equal(manifest.href, `${server.url}manifest.webmanifest`);
    assert.equal(manifest.start_url, "index.html");
    assert.equal(manifest.lang, "de");
    const icons = [...manifest.icons, ...manifest.shortcuts.flatMap((s) => s.icons)];
    for (const icon of icons) {
      const size = await page.evaluate(async (src) => {
        const image = new Image();
        image.src = src;
        await image.decode();
        return `${image.naturalWidth}x${image.naturalHeight}`;
      }, icon.src);
      assert.equal(size, icon.sizes, icon.src);
    }
    assert.deepEqual(manifest.shortcuts.map((s) => s.url), ["snake.html", "hanoi.html", "strahlbild.html"]);
    const cdp = await page.context().newCDPSession(page);
    const { installabilityErrors } = await cdp.send("Page.getInstallabilityErrors");
    assert.deepEqual(installabilityErrors, []);
    assertNoFaults(faults);
    await chromium.close();
  });

  test("once the index was open, each page runs with the server gone", async () => {
    const own = await serve(site);
    const context = await browser.newContext();
    const first = await context.newPage();
    await first.goto(`${own.url}index.html`);
    await first.evaluate(async () => {
      await navigator.serviceWorker.ready;
    });
    await own.close();
    // The folder's own address too.
    await first.goto(own.url);
    assert.equal(await first.locator("a.card").count(), 3);
    for (const [name, compare] of [["snake", "canvas"], ["hanoi", "console"], ["strahlbild", "canvas"]]) {
      const expected = runHeadless(name, "", ["--clock", "10:07:00"]);
      const { page, faults } = await openPage(
        context,
        `${own.url}${name}.html?clock=10:07:00`,
        (url) => url.startsWith(own.url),
      );
      await settle(page);
      await assertShowsHeadless(page, compare, expected, `${name} offline`);
      assertNoFaults(faults);
    }
    await context.close();
  });
});

describe("opened from disk (file://)", () => {
  for (const [name, keys] of [
    ["snake", "f2"],
    ["strahlbild", "enter text:5 enter text:100 enter"],
  ]) {
    test(`${name} runs without a server`, async () => {
      const folder = pathToFileURL(site).href + "/";
      const expected = runHeadless(name, keys, ["--clock", "10:07:00"]);
      const { page, faults } = await openPage(
        browser,
        `${folder}${name}.html?clock=10:07:00`,
        (url) => url.startsWith(folder),
      );
      await settle(page);
      await pressKeys(page, keys);
      await settle(page);
      assertSamePixels(await canvasPixels(page), expected.pixels, `${name} from disk`);
      // The manifest and the service worker are for served pages only.
      assert.equal(await page.locator('link[rel="manifest"]').count(), 0);
      assert.equal(await page.evaluate(() => navigator.serviceWorker?.controller ?? null), null);
      assertNoFaults(faults);
      await page.close();
    });
  }
});

// ---- Copies of the pages that a test changes ----------------------------------------------

const kPageTools = fileURLToPath(new URL("../page/", import.meta.url));
const kLoadFailed = "Das Programm ließ sich nicht laden. Bitte die Seite neu laden.";
const kYearMs = 365 * 24 * 3600 * 1000;

// A copy of the pages in a folder of its own, removed after the test.
function copyOfSite(t) {
  const folder = mkdtempSync(join(tmpdir(), "web-site-"));
  cpSync(site, folder, { recursive: true });
  t.after(() => rmSync(folder, { recursive: true, force: true }));
  return folder;
}

// Dates the files (all of the folder's unless named), as a copy that keeps dates leaves them.
function dateFiles(folder, date, names = readdirSync(folder)) {
  for (const name of names) utimesSync(join(folder, name), date, date);
}

// The page's message that the program did not load, with its reload button.
async function assertLoadFailed(page, label) {
  await page.locator("#reload").waitFor({ timeout: 10000 });
  assert.equal(await page.locator("#message p").first().innerText(), kLoadFailed, label);
  assert.equal(await page.locator("#reload").innerText(), "Neu laden", label);
  assert.equal(await page.evaluate(() => document.activeElement.id), "reload", label);
  assert.equal(await page.evaluate(() => window.webShell.running()), false, label);
}

describe("an update of a folder served without Cache-Control", () => {
  // The next build as it is copied into the folder, dated now: its snake is hanoi's program (a
  // script and a wasm other than the last build's, which run only together), and a service
  // worker that keeps the new files. Its kept files by name, each with its SHA-256.
  function copyNextBuild(folder) {
    for (const end of [".js", ".wasm", ".wasm.js"]) {
      copyFileSync(join(folder, `hanoi${end}`), join(folder, `snake${end}`));
    }
    const worker = readFileSync(join(folder, "service-worker.js"), "utf8");
    const kept = JSON.parse(/, (\[[^\]]*\])\);\s*$/.exec(worker)[1]);
    execFileSync("node", [join(kPageTools, "make-service-worker.mjs"), folder, ...kept]);
    dateFiles(folder, new Date(), ["snake.js", "snake.wasm", "snake.wasm.js", "service-worker.js"]);
    const sha256 = (file) => createHash("sha256").update(readFileSync(join(folder, file))).digest("hex");
    return Object.fromEntries(kept.map((file) => [file, sha256(file)]));
  }

  // The offline copies on the page's origin: per store its files by name, each with its SHA-256.
  function keptCopies(page) {
    return page.evaluate(async () => {
      const hex = (buffer) =>
        [...new Uint8Array(buffer)].map((byte) => byte.toString(16).padStart(2, "0")).join("");
      const stores = {};
      for (const name of await caches.keys()) {
        const cache = await caches.open(name);
        stores[name] = {};
        for (const request of await cache.keys()) {
          const body = await (await cache.match(request)).arrayBuffer();
          const file = new URL(request.url).pathname.split("/").pop();
          stores[name][file] = hex(await crypto.subtle.digest("SHA-256", body));
        }
      }
      return stores;
    });
  }

  // The last build's files with old dates, as a copied folder has them; the browser takes a
  // copy of such a file for fresh for weeks. A file of recent date is looked at again.
  const kDatings = [
    { what: "all a year old", recent: [] },
    { what: "the script a year old, the wasm of a moment ago", recent: ["snake.wasm"] },
  ];

  for (const { what, recent } of kDatings) {
    test(`closed and reopened, the next build runs whole from the offline copy (last build's files: ${what})`, async (t) => {
      const folder = copyOfSite(t);
      dateFiles(folder, new Date(Date.now() - kYearMs));
      dateFiles(folder, new Date(Date.now() - 10000), recent);
      const own = await serve(folder, { dated: true });
      t.after(() => own.close());
      const context = await browser.newContext();
      t.after(() => context.close());
      const inFolder = (url) => url.startsWith(own.url);

      // The first visit keeps the last build; reloaded, the page comes from the offline copy.
      const first = await openPage(context, `${own.url}snake.html`, inFolder);
      await first.page.evaluate(() => navigator.serviceWorker.ready);
      await first.page.reload();
      await first.page.waitForFunction(() => window.webShell && window.webShell.running());
      // The next build is copied in; a reload finds its service worker, which keeps the new
      // files and waits for the last build's pages to close.
      const files = copyNextBuild(folder);
      await first.page.reload();
      const installed = await first.page.evaluate(async () => {
        const registration = await navigator.serviceWorker.getRegistration();
        await registration.update();
        const worker = registration.installing ?? registration.waiting;
        while (worker?.state === "installing") {
          await new Promise((done) => worker.addEventListener("statechange", done, { once: true }));
        }
        return worker?.state ?? "no new worker";
      });
      assert.equal(installed, "installed");
      assertNoFaults(first.faults);
      await first.page.close();

      // With no page of the folder open the new worker takes over, as a page of the same
      // origin outside the folder sees.
      const outside = await context.newPage();
      const elsewhere = own.url.replace(/web\/$/, "elsewhere.html");
      await outside.route(elsewhere, (route) => route.fulfill({ contentType: "text/html", body: "" }));
      await outside.goto(elsewhere);
      const takenOver = () =>
        outside.evaluate(async (scope) => {
          const registration = await navigator.serviceWorker.getRegistration(scope);
          return registration.waiting === null && registration.active?.state === "activated";
        }, own.url);
      for (let i = 0; i < 100 && !(await takenOver()); ++i) await outside.waitForTimeout(50);
      await outside.close();

      const expected = runHeadless("hanoi", "", ["--clock", "10:07:00"]);
      const { page, faults } = await openPage(context, `${own.url}snake.html?clock=10:07:00`, inFolder);
      await settle(page);
      await assertShowsHeadless(page, "console", expected, "the next build's snake (hanoi's program)");
      assert.ok(await page.evaluate(() => navigator.serviceWorker.controller !== null), "not from the offline copy");
      assert.deepEqual(Object.values(await keptCopies(page)), [files], "the offline copy is not the next build");
      assertNoFaults(faults);
    });
  }

  // Over plain http from another machine there is no service worker; the browser's own cache
  // gives the last build's script, which it takes for fresh, beside the next build's wasm.
  // Whether a browser asks again for a file is its own choice (Chromium does at times), so the
  // server gives that pair itself: the next build with the last build's script. The button must
  // then load the next build whole, past the browser's copy of the old script.
  test("without the service worker a script and wasm of two builds get the message; its button loads the next build", async (t) => {
    const folder = copyOfSite(t);
    const yearAgo = new Date(Date.now() - kYearMs);
    dateFiles(folder, yearAgo);
    const lastScript = readFileSync(join(folder, "snake.js"));
    copyNextBuild(folder);
    writeFileSync(join(folder, "snake.js"), lastScript);
    dateFiles(folder, yearAgo, ["snake.js"]);
    const own = await serve(folder, { dated: true });
    t.after(() => own.close());
    const context = await browser.newContext({ serviceWorkers: "block" });
    t.after(() => context.close());
    const inFolder = (url) => url.startsWith(own.url);
    const { page } = await openPage(context, `${own.url}snake.html?clock=10:07:00`, inFolder, {
      started: false,
    });
    await assertLoadFailed(page, "two builds");
    copyFileSync(join(folder, "hanoi.js"), join(folder, "snake.js"));  // the rest of the update
    dateFiles(folder, new Date(), ["snake.js"]);
    const reloaded = page.waitForEvent("load");
    await page.click("#reload");
    await reloaded;
    await page.waitForFunction(() => window.webShell && window.webShell.running());
    await settle(page);
    const expected = runHeadless("hanoi", "", ["--clock", "10:07:00"]);
    await assertShowsHeadless(page, "console", expected, "after the reload button");
  });
});

describe("a program that does not load gets a German message and a reload button", () => {
  // The folder's snake.wasm.js made anew from its snake.wasm.
  function embedWasm(folder) {
    const wasm = join(folder, "snake.wasm");
    execFileSync("node", [join(kPageTools, "embed-wasm.mjs"), wasm, `${wasm}.js`]);
  }

  function cutShort(file) {
    const bytes = readFileSync(file);
    writeFileSync(file, bytes.subarray(0, bytes.length >> 1));
  }

  // A module that compiles and names the build of the wasm at `path`, but imports a function
  // no program gives: it does not instantiate.
  function unlinkable(path) {
    const sections = WebAssembly.Module.customSections(new WebAssembly.Module(readFileSync(path)), "build");
    const build = sections.length > 0 ? [...new Uint8Array(sections[0])] : [];
    const name = (text) => [text.length, ...Buffer.from(text)];
    const section = (id, bytes) => [id, bytes.length, ...bytes]; // each under 128 bytes
    return Buffer.from([
      ...[0x00, 0x61, 0x73, 0x6d, 0x01, 0x00, 0x00, 0x00],
      ...section(1, [1, 0x60, 0, 0]), // one type: no parameters, no results
      ...section(2, [1, ...name("env"), ...name("missing"), 0, 0]), // a function of that type
      ...section(0, [...name("build"), ...build]),
    ]);
  }

  // Each fault as a change to a copy of the pages, and the cause the developer console names
  // (served or from disk). Served, the page fetches the wasm and compiles it, and the
  // program's worker instantiates it; from disk the wasm comes inside a script
  // (snake.wasm.js) and the program runs on the page.
  const kFaults = [
    {
      fault: "the script is missing",
      change: (folder) => rmSync(join(folder, "snake.js")),
      cause: /snake: snake\.js did not load/,
    },
    {
      fault: "the script is cut short",
      change: (folder) => cutShort(join(folder, "snake.js")),
      cause: /snake: (Uncaught SyntaxError|snake\.js did not run)/,
    },
    {
      fault: "the wasm is missing",
      change: (folder) => {
        rmSync(join(folder, "snake.wasm"));
        rmSync(join(folder, "snake.wasm.js"));
      },
      cause: /snake: (Error: \S+snake\.wasm: HTTP status 404|snake\.wasm\.js did not load)/,
    },
    {
      fault: "the wasm is cut short and does not compile",
      change: (folder) => {
        cutShort(join(folder, "snake.wasm"));
        embedWasm(folder);
      },
      cause: /snake: CompileError/,
    },
    {
      fault: "the wasm is another program's (of another build)",
      change: (folder) => {
        copyFileSync(join(folder, "hanoi.wasm"), join(folder, "snake.wasm"));
        embedWasm(folder);
      },
      cause: /snake: Error: the wasm is of build \w+, the script of \w+/,
    },
    {
      fault: "the wasm does not instantiate",
      change: (folder) => {
        writeFileSync(join(folder, "snake.wasm"), unlinkable(join(folder, "snake.wasm")));
        embedWasm(folder);
      },
      cause: /snake: \w+Error: WebAssembly\.instantiate\(\)/,
    },
  ];

  for (const { fault, change, cause } of kFaults) {
    for (const served of [true, false]) {
      test(`${served ? "served" : "from disk"}: ${fault}`, async (t) => {
        const folder = copyOfSite(t);
        change(folder);
        let url = `${pathToFileURL(folder).href}/snake.html`;
        if (served) {
          const own = await serve(folder);
          t.after(() => own.close());
          url = `${own.url}snake.html`;
        }
        const { page, faults } = await openPage(browser, url, () => true, { started: false });
        await assertLoadFailed(page, fault);
        assert.match(faults.join("\n"), cause);
        // Nothing starts later either.
        await page.waitForTimeout(300);
        assert.equal(await page.evaluate(() => window.webShell.running()), false);
        assert.equal(await page.locator("#window").isVisible(), false);
        await page.close();
      });
    }
  }
});
