// engines.mjs - the other two engines beside chromium: Debian's firefox-esr driven over WebDriver
// BiDi (puppeteer-core), and WebKitGTK's MiniBrowser driven by WebKitWebDriver (classic
// WebDriver, by the small client below) on an Xvfb screen of its own. Both give a page object
// with what browser.mjs's settle, pressKeys, canvasPixels and consoleText ask of a page:
// evaluate(fn, arg), keyboard.press / keyboard.type and waitForTimeout; and goto, reload,
// click(selector) (a real click of the mouse), faults, close. keyboard.press takes "Shift+Tab"
// as playwright does.
import { spawn } from "node:child_process";
import { createServer } from "node:net";
import { mkdtempSync, rmSync } from "node:fs";
import { createRequire } from "node:module";
import { tmpdir } from "node:os";
import { join, resolve } from "node:path";

import { watchFaults } from "./browser.mjs";

const require = createRequire(resolve(process.env.WEB_TEST_PREFIX, "package.json"));

export const kFirefox = process.env.FIREFOX || "/usr/bin/firefox-esr";
export const kWebKitDriver = process.env.WEBKIT_DRIVER || "/usr/bin/WebKitWebDriver";
// run.sh finds MiniBrowser in the architecture's library folder.
export const kMiniBrowser =
  process.env.MINIBROWSER || "/usr/lib/x86_64-linux-gnu/webkit2gtk-4.1/MiniBrowser";

const sleep = (ms) => new Promise((done) => setTimeout(done, ms));

// "Shift+Tab" as ["Shift"] and "Tab".
function splitModifiers(key) {
  const parts = key.length > 1 ? key.split("+") : [key];
  return [parts.slice(0, -1), parts.at(-1)];
}

// ---- Firefox ---------------------------------------------------------------------------------

// One firefox for all pages; `allowed(url)` tells whether a request stays inside the folder.
export async function launchFirefox() {
  const puppeteer = require("puppeteer-core");
  const browser = await puppeteer.launch({
    browser: "firefox",
    executablePath: kFirefox,
    headless: true,
    // No outside network here: firefox's own background traffic is switched off.
    extraPrefsFirefox: {
      "network.captive-portal-service.enabled": false,
      "network.connectivity-service.enabled": false,
      "browser.safebrowsing.update.enabled": false,
      "app.update.enabled": false,
      "extensions.update.enabled": false,
    },
  });
  return {
    async newPage(allowed) {
      const page = await browser.newPage();
      await page.setViewport({ width: 1280, height: 900 });
      const faults = watchFaults(page, allowed);
      return {
        goto: (url) => page.goto(url),
        reload: () => page.reload(),
        evaluate: (fn, arg) => page.evaluate(fn, arg),
        click: (selector) => page.click(selector),
        keyboard: {
          async press(key) {
            const [modifiers, last] = splitModifiers(key);
            for (const modifier of modifiers) await page.keyboard.down(modifier);
            await page.keyboard.press(last);
            for (const modifier of modifiers.reverse()) await page.keyboard.up(modifier);
          },
          type: (text) => page.keyboard.type(text),
        },
        waitForTimeout: sleep,
        faults: async () => faults,
        close: () => page.close(),
      };
    },
    close: () => browser.close(),
  };
}

// ---- WebKitGTK -------------------------------------------------------------------------------

// The keys of browser.mjs's key names as WebDriver's key codes.
const kWebDriverKeys = {
  Enter: "\uE007", Escape: "\uE00C", Backspace: "\uE003", Tab: "\uE004", PageUp: "\uE00E",
  PageDown: "\uE00F", End: "\uE010", Home: "\uE011", ArrowLeft: "\uE012", ArrowUp: "\uE013",
  ArrowRight: "\uE014", ArrowDown: "\uE015", F1: "\uE031", F2: "\uE032", Shift: "\uE008",
};

function freePort() {
  return new Promise((done, fail) => {
    const server = createServer();
    server.on("error", fail);
    server.listen(0, "127.0.0.1", () => {
      const { port } = server.address();
      server.close(() => done(port));
    });
  });
}

// An Xvfb on a display number of its own choosing; resolves to { display, stop }.
function startXvfb() {
  return new Promise((done, fail) => {
    const xvfb = spawn("Xvfb", ["-displayfd", "3", "-screen", "0", "1280x1024x24", "-nolisten", "tcp"], {
      stdio: ["ignore", "ignore", "ignore", "pipe"],
    });
    let text = "";
    xvfb.on("error", fail);
    xvfb.on("exit", (code) => fail(new Error(`Xvfb ended (${code})`)));
    xvfb.stdio[3].on("data", (chunk) => {
      text += chunk;
      if (text.includes("\n")) done({ display: `:${text.trim()}`, stop: () => xvfb.kill() });
    });
  });
}

// One MiniBrowser (one WebDriver session) for all pages, each page opened in its one window.
export async function launchWebKit() {
  const xvfb = await startXvfb();
  const port = await freePort();
  const profile = mkdtempSync(join(tmpdir(), "web-test-webkit-"));
  const driver = spawn(kWebKitDriver, [`--port=${port}`], {
    stdio: ["ignore", "ignore", "inherit"],
    env: { ...process.env, DISPLAY: xvfb.display, HOME: profile, XDG_CACHE_HOME: profile,
      XDG_DATA_HOME: profile, WEBKIT_DISABLE_COMPOSITING_MODE: "1" },
  });
  const base = `http://127.0.0.1:${port}`;
  const call = async (method, path, body) => {
    const response = await fetch(`${base}${path}`, {
      method,
      headers: { "Content-Type": "application/json" },
      body: body === undefined ? undefined : JSON.stringify(body),
    });
    const { value } = await response.json();
    if (!response.ok) throw new Error(`WebDriver ${path}: ${value.error}: ${value.message}`);
    return value;
  };
  let session;
  try {
    for (let tries = 0; ; ++tries) {
      try {
        await call("GET", "/status");
        break;
      } catch (error) {
        if (tries > 100) throw error;
        await sleep(100);
      }
    }
    session = await call("POST", "/session", {
      capabilities: {
        alwaysMatch: {
          "webkitgtk:browserOptions": { binary: kMiniBrowser, args: ["--automation"] },
        },
      },
    });
  } catch (error) {
    driver.kill();
    xvfb.stop();
    rmSync(profile, { recursive: true, force: true });
    throw error;
  }
  const at = `/session/${session.sessionId}`;
  await call("POST", `${at}/timeouts`, { script: 60000, pageLoad: 30000 });
  await call("POST", `${at}/window/rect`, { width: 1280, height: 900 });

  const keys = (values) =>
    call("POST", `${at}/actions`, {
      actions: [{
        type: "key",
        id: "keyboard",
        actions: values.flatMap((value) => [{ type: "keyDown", value }, { type: "keyUp", value }]),
      }],
    });
  const keyName = (key) => kWebDriverKeys[key] || key;
  const pressWith = (modifiers, key) =>
    call("POST", `${at}/actions`, {
      actions: [{
        type: "key",
        id: "keyboard",
        actions: [
          ...modifiers.map((m) => ({ type: "keyDown", value: keyName(m) })),
          { type: "keyDown", value: keyName(key) },
          { type: "keyUp", value: keyName(key) },
          ...modifiers.reverse().map((m) => ({ type: "keyUp", value: keyName(m) })),
        ],
      }],
    });
  const kElement = "element-6066-11e4-a52e-4f735466cecf";
  const evaluate = async (fn, arg) => {
    const result = await call("POST", `${at}/execute/async`, {
      script: `const done = arguments[arguments.length - 1];
        Promise.resolve().then(() => (${fn})(arguments[0])).then(
          (value) => done({ value: value === undefined ? null : value }),
          (error) => done({ error: String((error && error.stack) || error) }));`,
      args: [arg === undefined ? null : arg],
    });
    if (result.error) throw new Error(result.error);
    return result.value;
  };
  return {
    // WebDriver tells nothing of a page's requests and errors: `allowed` is asked of the
    // resources the page loaded as the browser lists them, and the page must not show an error.
    async newPage(allowed) {
      return {
        goto: (url) => call("POST", `${at}/url`, { url }),
        reload: () => call("POST", `${at}/refresh`, {}),
        evaluate,
        async click(selector) {
          const element = await call("POST", `${at}/element`, { using: "css selector", value: selector });
          await call("POST", `${at}/element/${element[kElement]}/click`, {});
        },
        keyboard: {
          press: (key) => pressWith(...splitModifiers(key)),
          type: (text) => keys([...text]),
        },
        waitForTimeout: sleep,
        async faults() {
          const loaded = await evaluate(() => [
            location.href,
            ...performance.getEntriesByType("resource").map((entry) => entry.name),
          ]);
          return loaded.filter((url) => !allowed(url)).map((url) => `request outside the folder: ${url}`);
        },
        close: async () => {},
      };
    },
    async close() {
      try {
        await call("DELETE", at);
      } finally {
        driver.kill();
        xvfb.stop();
        rmSync(profile, { recursive: true, force: true });
      }
    },
  };
}
