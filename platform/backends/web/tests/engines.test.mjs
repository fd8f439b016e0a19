// engines.test.mjs - what makes the web edition, in firefox-esr or WebKitGTK (WEB_ENGINE) beside
// chromium's full set in pages.test.mjs: the canvas and console equal the headless mode for the
// same keys, keys go to the program only while its picture has the focus, a bad address gets
// the German message, and served pages run offline after the first visit. No page may reach
// outside its folder. One browser for all cases.
//
// Environment (tests/run.sh sets it): as pages.test.mjs, and WEB_ENGINE (firefox or webkit).
import assert from "node:assert/strict";
import { after, before, describe, test } from "node:test";

import { canvasPixels, pressKeys, settle } from "./browser.mjs";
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
  ];
  for (const c of kCases) {
    test(`${c.name}: ${c.what} [${c.keys || "no keys"}]`, async () => {
      const expected = runHeadless(c.name, c.keys, clock);
      const page = await open(c.name, "?clock=10:07:00");
      await settle(page);
      for (const key of c.keys.split(" ").filter(Boolean)) {
        await pressKeys(page, key);
        await settle(page);
      }
      await assertShowsHeadless(page, c.compare, expected, `${engine} ${c.name} ${c.what}`);
      await closeWithoutFaults(page);
    });
  }
});

describe(`${engine}: the page around the program`, () => {
  test("keys reach the program only while its picture has the focus", async () => {
    const menu = runHeadless("snake", "", clock);
    const instructions = runHeadless("snake", "f2", clock);
    const page = await open("snake", "?clock=10:07:00");
    await settle(page);
    const focused = () => page.evaluate(() => document.activeElement.id);
    assert.equal(await focused(), "window", "the picture has the focus on load");
    await page.evaluate(() => document.getElementById("sound").focus());
    await pressKeys(page, "f2");
    await settle(page);
    assertSamePixels(await canvasPixels(page), menu.pixels, `${engine} snake menu, F2 on the Ton switch`);
    await page.evaluate(() => document.getElementById("window").focus());
    await pressKeys(page, "f2");
    await settle(page);
    assertSamePixels(await canvasPixels(page), instructions.pixels, `${engine} snake instructions`);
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
      await assertShowsHeadless(page, compare, expected, `${engine} ${name} offline`);
      await closeWithoutFaults(page);
    }
  });
});
