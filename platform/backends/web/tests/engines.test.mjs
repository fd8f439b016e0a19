// engines.test.mjs - what makes the web edition, in firefox-esr or WebKitGTK (WEB_ENGINE) beside
// chromium's full set in pages.test.mjs: the canvas and console equal the headless mode for the
// same keys, also by the touch buttons, keys go to the program only while its picture has the
// focus and Tab moves on, a hidden page holds the program, the beeps queue as on the desktop
// and the Ton switch is kept, a bad address gets the German message, and served pages run
// offline after the first visit. No page may reach outside its folder. One browser for all
// cases.
//
// Environment (tests/run.sh sets it): as pages.test.mjs, and WEB_ENGINE (firefox or webkit).
import assert from "node:assert/strict";
import { after, before, describe, test } from "node:test";

import { assertHeldGameStandsStill, canvasPixels, pressEach, pressKeys, setHidden, settle } from "./browser.mjs";
import { assertDesktopBeeps, desktopBeep, kTouch, recordTones } from "./cases.mjs";
import { assertSamePixels, assertShowsHeadless } from "./compare.mjs";
import { launchFirefox, launchWebKit } from "./engines.mjs";
import { runHeadless } from "./headless.mjs";
import { kFolder, serve } from "./server.mjs";

const engine = process.env.WEB_ENGINE;
const launch = { firefox: launchFirefox, webkit: launchWebKit }[engine];
const site = process.env.WEB_SITE;
const clock = ["--clock", "10:07:00"];
let server;
let browser;

before(async () => {
  assert.ok(launch, `no engine ${engine}`);
  server = await serve(site);
  browser = await launch();
});

after(async () => {
  await browser?.close();
  await server?.close();
});

const title = (page) => page.evaluate(() => document.title);

async function waitFor(page, condition, what, timeoutMs = 20000) {
  const deadline = Date.now() + timeoutMs;
  while (!(await page.evaluate(condition))) {
    if (Date.now() > deadline) throw new Error(`waited in vain for ${what}`);
    await page.waitForTimeout(50);
  }
}

// Opens `name`.html with `query` from `served` (the test server unless given); resolves once
// the program runs, or with `started: false` once the page has loaded. The page's own icon is
// a data: address, which is no request.
async function open(name, query = "", { served = server, started = true } = {}) {
  const folder = served.url;
  const page = await browser.newPage((url) => url.startsWith(folder) || url.startsWith("data:"));
  // The server's log from here on is this page's.
  page.log = { served, from: served.requests.length };
  await page.goto(`${folder}${name}.html${query}`);
  if (started) await waitFor(page, () => window.webShell && window.webShell.running(), "the program");
  return page;
}

// The page's faults as its engine tells them, and the addresses outside the folder that reached
// the server since the page was opened (from the page, its worker or its service worker).
async function closeWithoutFaults(page) {
  assert.deepEqual(await page.faults(), [], "the page showed faults");
  const { served, from } = page.log;
  const outside = served.requests.slice(from).filter((path) => !path.startsWith(kFolder));
  assert.deepEqual(outside, [], "requests outside the folder");
  await page.close();
}

describe(`${engine}: canvas and console equal the headless mode for the same keys`, () => {
  const kCases = [
    { name: "snake", keys: "", compare: "canvas", what: "menu" },
    { name: "strahlbild", keys: "enter text:5 enter text:100 enter", compare: "canvas", what: "experiment at 5 kV / 100 V" },
    { name: "hanoi", keys: "", compare: "console", what: "menu" },
    { name: "hanoi", keys: "right f1 enter", compare: "console", what: "4-disc listing" },
    // Pause 50 is 2.5 s per move; the page runs 25 times faster.
    { name: "hanoi", keys: "enter", query: "&speed=25", compare: "canvas", what: "3-disc animated run" },
  ];
  for (const c of kCases) {
    test(`${c.name}: ${c.what} [${c.keys || "no keys"}]`, async () => {
      const expected = runHeadless(c.name, c.keys, clock);
      const page = await open(c.name, `?clock=10:07:00${c.query || ""}`);
      await settle(page);
      await pressEach(page, c.keys);
      await assertShowsHeadless(page, c.compare, expected, `${c.name} ${c.what} in ${engine}`);
      await closeWithoutFaults(page);
    });
  }

  // A real click of the mouse on each button (the drivers have no touch input that both
  // engines take); the button acts on pointerdown, which a finger and the mouse both give.
  for (const c of kTouch) {
    test(`${c.name}: the touch buttons the program asks for, pressed`, async () => {
      const expected = runHeadless(c.name, c.keys, clock);
      const page = await open(c.name, "?clock=10:07:00&touch");
      const shownKeys = () =>
        page.evaluate(() =>
          [...document.querySelectorAll("#touch button")]
            .filter((button) => button.getClientRects().length > 0)
            .map((button) => button.dataset.key)
            .join(" "),
        );
      for (const [shown, press] of c.steps) {
        await settle(page);
        assert.equal(await shownKeys(), shown, `before ${press ?? "the end"}`);
        if (press) await page.click(`#touch button[data-key="${press}"]:not([hidden])`);
      }
      await settle(page);
      await assertShowsHeadless(page, c.compare, expected, `${c.name} by touch in ${engine}`);
      await closeWithoutFaults(page);
    });
  }
});

describe(`${engine}: the page around the program`, () => {
  test("keys reach the program only while its picture has the focus; Tab moves on", async () => {
    const menu = runHeadless("snake", "", clock);
    const instructions = runHeadless("snake", "f2", clock);
    const page = await open("snake", "?clock=10:07:00");
    await settle(page);
    const focused = () => page.evaluate(() => document.activeElement.id);
    assert.equal(await focused(), "window", "the picture has the focus on load");
    // Back past the fullscreen button (where the engine offers fullscreen) to the Ton switch:
    // F2 there is the browser's, Space switches the sound.
    const passed = [];
    while (passed.length < 3 && passed.at(-1) !== "sound") {
      await page.keyboard.press("Shift+Tab");
      passed.push(await focused());
    }
    assert.ok(["sound", "fullscreen,sound"].includes(passed.join()), `Shift+Tab went to ${passed}`);
    await pressKeys(page, "f2 space");
    await settle(page);
    assert.equal(await page.evaluate(() => document.getElementById("sound").checked), false);
    assertSamePixels(await canvasPixels(page), menu.pixels, `snake menu, F2 on the Ton switch in ${engine}`);
    // On again: the switch is kept for the pages after this one.
    await pressKeys(page, "space");
    for (const _ of passed) await page.keyboard.press("Tab");
    assert.equal(await focused(), "window", "Tab back to the picture");
    await pressKeys(page, "f2");
    await settle(page);
    assertSamePixels(await canvasPixels(page), instructions.pixels, `snake instructions in ${engine}`);
    await closeWithoutFaults(page);
  });

  // The drivers cannot hide a page (headless firefox, and MiniBrowser on an Xvfb without a
  // window manager, never do): the page is told it is hidden as the browser would tell it.
  test("a hidden page holds the program, the title says so; the key that ends the hold is swallowed", async () => {
    const menu = runHeadless("snake", "", clock);
    const instructions = runHeadless("snake", "f2", clock);
    const page = await open("snake", "?clock=10:07:00");
    await settle(page);
    await setHidden(page, true);
    await waitFor(page, () => / - Angehalten$/.test(document.title), "the hold");
    await setHidden(page, false);
    await page.waitForTimeout(200);
    assert.match(await title(page), / - Angehalten$/, "shown again, the program waits for a key");
    await pressEach(page, "f2");
    assert.doesNotMatch(await title(page), /Angehalten/);
    assertSamePixels(await canvasPixels(page), menu.pixels, `snake menu after the hold in ${engine}`);
    await pressEach(page, "f2");
    assertSamePixels(await canvasPixels(page), instructions.pixels, `snake instructions in ${engine}`);
    await assertHeldGameStandsStill(page);
    assert.match(await title(page), / - Angehalten$/);
    await closeWithoutFaults(page);
  });

  // The tones are read from the page's audio graph: each one's frequency, start and envelope
  // in the AudioContext's time.
  test("the beeps queue like the desktop's; the Ton switch is kept across a reload", async () => {
    const page = await open("snake", "?clock=10:07:00");
    // Crashes a game straight up into the frame (the food's place follows the clock and stays
    // off the way); the tones it gave.
    const crash = async () => {
      await waitFor(page, () => window.webShell && window.webShell.running(), "the program");
      await page.evaluate(recordTones);
      await settle(page);
      await pressEach(page, "enter up");
      return page.evaluate(() => window.schedule());
    };
    const tones = await crash();
    assert.equal(tones.length, 7, "tones of a crash");
    assertDesktopBeeps(tones, `crash in ${engine}`);
    const starts = tones.map((tone) => tone.envelope[0][0]);
    for (let i = 1; i < starts.length; ++i) {
      const step = starts[i] - starts[i - 1];
      assert.ok(Math.abs(step - desktopBeep.tone - desktopBeep.pause) < 1e-6, `step ${step}`);
    }
    const sound = () => page.evaluate(() => document.getElementById("sound").checked);
    await page.click("#sound");
    await page.reload();
    assert.equal(await sound(), false, "switched off, then reloaded");
    assert.equal((await crash()).length, 0, "tones switched off");
    await page.click("#sound");
    await page.reload();
    assert.equal(await sound(), true, "switched on again, then reloaded");
    await closeWithoutFaults(page);
  });

  test("a bad address gets a German message, and the program is not loaded", async () => {
    const kBad = [
      ["?speed=0", "„speed=0“ geht nicht: speed erwartet eine Zahl von 0,001 bis 1000000"],
      ["?level=9", "„level=9“ gibt es nicht; die Adresse kennt clock, speed, mute und touch."],
    ];
    for (const [query, sentence] of kBad) {
      const page = await open("hanoi", query, { started: false });
      const shown = await page.evaluate(() => ({
        message: document.getElementById("message").innerText,
        loaded: document.querySelector('script[src^="hanoi."]') !== null,
        running: window.webShell.running(),
      }));
      assert.match(shown.message, /^Die Adresse dieser Seite enthält einen Fehler/, query);
      assert.ok(shown.message.includes(sentence), `${query}: ${shown.message}`);
      assert.equal(shown.loaded, false, `${query}: the program was loaded`);
      assert.equal(shown.running, false, `${query}: it runs`);
      await closeWithoutFaults(page);
    }
  });

  test("once the index was open, each page runs with the server gone", async () => {
    const own = await serve(site);
    const first = await open("index", "", { served: own, started: false });
    await first.evaluate(async () => {
      await navigator.serviceWorker.ready;
    });
    await closeWithoutFaults(first);
    await own.close();
    for (const [name, compare] of [["snake", "canvas"], ["hanoi", "console"], ["strahlbild", "canvas"]]) {
      const expected = runHeadless(name, "", clock);
      const page = await open(name, "?clock=10:07:00", { served: own });
      await settle(page);
      await assertShowsHeadless(page, compare, expected, `${name} offline in ${engine}`);
      await closeWithoutFaults(page);
    }
  });
});
