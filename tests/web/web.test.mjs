// The game in headless Chromium, as a player meets it on a phone: the menu
// and a mission drawn, fingers from the welcome gift into mission 1, saves
// that outlive a reload and a browser's restart, and a driver script played
// in the page printing the lines it prints headless.
import { test, before, after } from "node:test";
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import path from "node:path";
import {
  serve, profile, launch, open, probe, waitFor, waitForScene, widget, Fingers, colours,
} from "./page.mjs";

const root = path.resolve(path.dirname(new URL(import.meta.url).pathname), "..", "..");
let server;
let saves;

before(async () => {
  server = await serve();
  saves = profile();
});
after(() => {
  server?.stop();
  saves?.remove();
});

// A widget that may come up (an offer, a sign-in question) is answered when it does.
async function tapIfShown(fingers, widgetPath, seconds = 3) {
  try {
    await widget(fingers.page, widgetPath, seconds);
  } catch {
    return;
  }
  await fingers.tap(widgetPath);
}

test("fingers claim the gift and start mission 1, whose thumbs walk and look at once", async () => {
  const browser = await launch(saves.folder);
  try {
    const { page, log } = await open(browser, server.address);
    const fingers = new Fingers(page);
    await widget(page, "WelcomeGiftPage/PopUp/Claim", 90);
    await fingers.frames(30);
    assert.ok((await colours(page)) > 20, "the welcome gift is a blank page");
    // A new player starts full screen, which the browser grants only to a
    // touch: taps on the gift's panel, where there is nothing to press, until it does.
    const fullScreen = () => page.evaluate(() => Boolean(document.fullscreenElement));
    for (let tries = 0; tries < 5 && !(await fullScreen()); ++tries) {
      await fingers.press(0, 640, 360);
      await fingers.frames(3);
      await fingers.lift(0);
      await fingers.frames(10);
    }
    assert.ok(await fullScreen(), "the browser was never asked for full screen");
    await fingers.tap("WelcomeGiftPage/PopUp/Claim");
    await waitForScene(page, "Menu");
    await tapIfShown(fingers, "MenuAdPage/Close");
    await tapIfShown(fingers, "SignInPrompt/Accept");
    await fingers.frames(30);
    assert.ok((await colours(page)) > 20, "the menu is a blank page");
    await fingers.tap("Canvas/Play");
    await waitForScene(page, "WeaponSelection");
    await fingers.tap("Canvas/Continue");
    await waitForScene(page, "LevelSelection");
    await fingers.tap("Canvas/Missions/Mission1");
    await fingers.tap("Canvas/Play");
    await waitForScene(page, /^Theme/, 90);
    await widget(page, "CanvasMain/HUD/Joystick", 60);
    await tapIfShown(fingers, "CanvasMain/LevelHelp/Close");
    await fingers.frames(30);
    assert.ok((await colours(page)) > 20, "the mission is a blank page");

    // The left thumb pushes the stick half way ahead (its centre 160, 570;
    // a full push 80 away) while the right drags on the look pad.
    await fingers.press(1, 160, 570);
    await fingers.press(2, 900, 360);
    await fingers.move(1, 160, 530);
    await fingers.move(2, 960, 360);
    await fingers.frames(3);
    assert.equal(await probe(page, "axis Joystick Vertical"), "0.500");
    assert.equal(await probe(page, "axis Joystick Horizontal"), "0.000");
    await fingers.lift(2);
    await fingers.lift(1);
    await fingers.frames(3);
    assert.equal(await probe(page, "axis Joystick Vertical"), "0.000");
    assert.deepEqual(log.filter((line) => line.startsWith("page error")), []);
  } finally {
    await browser.close();
  }
});

test("a reload and a browser's restart keep the claimed gift", async () => {
  for (const how of ["reload", "restart"]) {
    const browser = await launch(saves.folder);
    try {
      const { page } = await open(browser, server.address);
      if (how === "reload") await page.reload({ waitUntil: "load" });
      const started = Date.now();
      await waitForScene(page, "Menu", 90);
      console.log(`# ${how}: the menu ${Date.now() - started} ms after the page loaded`);
      await new Fingers(page).frames(30);
      const gift = await probe(page, "WelcomeGiftPage/PopUp/Claim");
      assert.ok(gift === "none" || !JSON.parse(gift).shown, `after a ${how} the gift is offered again`);
    } finally {
      await browser.close();
    }
  }
});

test("a script played in the page prints the lines it prints headless", async () => {
  const script = "mission1-joystick";
  const native = process.env.COMMANDO_NATIVE ?? path.join(root, "build", "dev", "commando");
  const expected = execFileSync(native, ["--headless", "--data", saves.folder + "-script",
    "--script", path.join(root, "tests", "e2e", `${script}.play`)], { encoding: "utf8" })
    .trimEnd().split("\n");
  const own = profile();
  const browser = await launch(own.folder);
  try {
    const { lines } = await open(browser, `${server.address}?script=${script}`);
    await waitFor("the script's end", () => lines.some((line) => line.startsWith("commando exited")), 300);
    const played = lines.filter((line) => !line.startsWith("commando exited"));
    assert.deepEqual(played, expected);
    assert.ok(lines.includes("commando exited with status 0"), lines.join("\n"));
  } finally {
    await browser.close();
    own.remove();
  }
});
