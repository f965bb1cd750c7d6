// The page's figures for the README, by hand (not a test): its download
// size, compressed; the time from a load to the first screen on loopback;
// mission 1's frames a second; and the README's pictures of the menu and
// mission 1, taken in a phone's landscape viewport.
import { readFileSync } from "node:fs";
import { gzipSync } from "node:zlib";
import path from "node:path";
import { serve, profile, launch, open, waitForScene, widget, Fingers } from "./page.mjs";

const root = path.resolve(path.dirname(new URL(import.meta.url).pathname), "..", "..");
const web = path.join(root, "build", "web");
let total = 0;
for (const file of ["index.html", "commando.js", "commando.worker.js", "commando.wasm", "commando.data"])
  total += gzipSync(readFileSync(path.join(web, file)), { level: 9 }).length;
console.log(`download: ${(total / 1e6).toFixed(1)} MB compressed`);

const server = await serve();
const own = profile();
// A phone held sideways: 844 x 390 CSS pixels.
const browser = await launch(own.folder, 844, 390);
try {
  const started = Date.now();
  const { page } = await open(browser, server.address);
  await widget(page, "WelcomeGiftPage/PopUp/Claim", 90);
  console.log(`page load to the first screen: ${Date.now() - started} ms`);
  const fingers = new Fingers(page);
  // The first touch asks for full screen, as a new player's does.
  await fingers.askFullScreen();
  await fingers.tap("WelcomeGiftPage/PopUp/Claim");
  await waitForScene(page, "Menu");
  await fingers.tapIfShown("MenuAdPage/Close");
  await fingers.tapIfShown("SignInPrompt/Accept");
  await fingers.frames(60);
  await page.screenshot({ path: path.join(root, "docs", "screenshots", "web-menu.png") });
  await fingers.tap("Canvas/Play");
  await waitForScene(page, "WeaponSelection");
  await fingers.tap("Canvas/Continue");
  await waitForScene(page, "LevelSelection");
  await fingers.tap("Canvas/Missions/Mission1");
  await fingers.tap("Canvas/Play");
  await widget(page, "CanvasMain/HUD/Joystick", 90);
  await fingers.tapIfShown("CanvasMain/LevelHelp/Close");
  await fingers.frames(120);
  await page.screenshot({ path: path.join(root, "docs", "screenshots", "web-mission.png") });
  const fps = await page.evaluate(() => new Promise((resolve) => {
    let frames = 0;
    const start = performance.now();
    const step = () => (performance.now() - start >= 10000 ? resolve(frames / ((performance.now() - start) / 1000))
      : (++frames, requestAnimationFrame(step)));
    requestAnimationFrame(step);
  }));
  console.log(`mission 1, standing at its start: ${fps.toFixed(1)} frames a second over 10 s`);
} finally {
  await browser.close();
  server.stop();
  own.remove();
}
