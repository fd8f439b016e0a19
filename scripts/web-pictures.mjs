// web-pictures.mjs - the README's pictures of the web edition: each program's page in chromium.
// scripts/web-pictures.sh runs it.
import { launch, pressKeys, settle } from "../platform/backends/web/tests/browser.mjs";
import { serve } from "../platform/backends/web/tests/server.mjs";

const sleep = (ms) => new Promise((done) => setTimeout(done, ms));

// Page, viewport, keys (as in a headless key script) and pauses in ms, the picture. In each
// viewport the page gives the program's picture its 800 x 650 pixels at their own size: the
// room below the header (one row at this width) and above the F1 / F2 buttons is 650 high, or
// beside hanoi's console (its characters at 16 px) 800 wide.
const kPictures = [
  ["snake.html?clock=10:07:00", [1000, 795], ["enter", "right", 600, "up", 450, "left", 300], "docs/web-snake.png"],
  ["hanoi.html?speed=5", [1646, 780], ["right", "right", "right", "enter", 6000], "docs/web-hanoi.png"],
  ["strahlbild.html", [1000, 747], ["enter", "text:5", "enter", "text:100", "enter", "right", "up", "up"], "docs/web-strahlbild.png"],
];

const server = await serve(process.env.WEB_SITE);
const browser = await launch();
try {
  for (const [url, [width, height], steps, file] of kPictures) {
    const page = await browser.newPage({ viewport: { width, height } });
    await page.goto(server.url + url);
    await page.waitForFunction(() => window.webShell && window.webShell.running());
    await settle(page);
    // A key followed by a pause starts something that runs: no waiting for rest after it.
    for (const [i, step] of steps.entries()) {
      if (typeof step === "number") {
        await sleep(step);
      } else {
        await pressKeys(page, step);
        if (typeof steps[i + 1] !== "number") await settle(page);
      }
    }
    // Other fonts give the header another height: then the viewport wants adjusting.
    const size = await page.evaluate(() => {
      const canvas = document.getElementById("window");
      return `${canvas.style.width} x ${canvas.style.height}`;
    });
    if (size !== "800px x 650px") throw new Error(`${file}: the picture is shown at ${size}, not 800 x 650`);
    await page.screenshot({ path: file });
    await page.close();
    console.log(file);
  }
} finally {
  await browser.close();
  await server.close();
}
