// The game in headless Chromium, as a player meets it on a phone: the menu
// and a mission drawn, fingers from the welcome gift into mission 1, saves
// that outlive a reload and a browser's restart, and a driver script played
// in the page printing the lines it prints headless.
import { test, before, after } from "node:test";
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import path from "node:path";
import {
  serve, serveRemote, profile, launch, open, probe, waitFor, waitForScene, widget, Fingers, colours,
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

// A new player's first touches ask for full screen; then the gift's Claim.
async function claimGift(fingers) {
  const page = fingers.page;
  await widget(page, "WelcomeGiftPage/PopUp/Claim", 90);
  assert.ok(await fingers.askFullScreen(), "the browser was never asked for full screen");
  await fingers.tap("WelcomeGiftPage/PopUp/Claim");
  await waitForScene(page, "Menu");
}

// From the menu into mission 1, by taps, as a new player goes.
async function startMission1(fingers) {
  const page = fingers.page;
  await fingers.tapIfShown("MenuAdPage/Close");
  await fingers.tapIfShown("SignInPrompt/Accept");
  await fingers.tap("Canvas/Play");
  await waitForScene(page, "WeaponSelection");
  await fingers.tap("Canvas/Continue");
  await waitForScene(page, "LevelSelection");
  await fingers.tap("Canvas/Missions/Mission1");
  await fingers.tap("Canvas/Play");
  await waitForScene(page, /^Theme/, 90);
  await widget(page, "CanvasMain/HUD/Joystick", 60);
  await fingers.tapIfShown("CanvasMain/LevelHelp/Close");
  await fingers.frames(30);
}

test("fingers claim the gift and start mission 1, whose thumbs walk and look at once", async () => {
  const browser = await launch(saves.folder);
  try {
    const { page, log } = await open(browser, server.address);
    const fingers = new Fingers(page);
    await widget(page, "WelcomeGiftPage/PopUp/Claim", 90);
    await fingers.frames(30);
    assert.ok((await colours(page)) > 20, "the welcome gift is a blank page");
    await claimGift(fingers);
    await fingers.frames(30);
    assert.ok((await colours(page)) > 20, "the menu is a blank page");
    await startMission1(fingers);
    assert.ok((await colours(page)) > 20, "the mission is a blank page");

    // The left thumb pushes the stick half way ahead (its centre 160, 570;
    // a full push 80 away) while the right drags on the look pad, which
    // turns the view to the right.
    const heading = async () => Number(await probe(page, "heading Player"));
    const start = await heading();
    await fingers.press(1, 160, 570);
    await fingers.move(1, 160, 530);
    await fingers.press(2, 900, 360);
    for (let x = 905; x <= 960; x += 5) {
      await fingers.move(2, x, 360);
      await fingers.frames(1);
    }
    await fingers.lift(2);
    await fingers.frames(3);
    const turned = ((await heading()) - start + 540) % 360 - 180;
    assert.ok(turned > 5, `a drag to the right turned the view ${turned} degrees`);
    assert.equal(await probe(page, "axis Joystick Vertical"), "0.500");
    assert.equal(await probe(page, "axis Joystick Horizontal"), "0.000");
    await fingers.lift(1);
    await fingers.frames(3);
    assert.equal(await probe(page, "axis Joystick Vertical"), "0.000");
    assert.deepEqual(log.filter((line) => line.startsWith("page error")), []);
  } finally {
    await browser.close();
  }
});

test("mission 1 won by touch: a walk on the stick and the thumb held on the fire button", async () => {
  const own = profile();
  const browser = await launch(own.folder);
  try {
    const { page, log } = await open(browser, server.address);
    const fingers = new Fingers(page);
    await claimGift(fingers);
    await startMission1(fingers);
    // Mission 1's scout stands ahead of the start: walk on towards it, the
    // view unturned by the walking thumb, then fire until it falls.
    await fingers.press(1, 160, 570);
    await fingers.move(1, 160, 490);
    await fingers.frames(30);
    assert.equal(await probe(page, "axis Joystick Vertical"), "1.000");
    assert.deepEqual([await probe(page, "axis Touchpad Horizontal"), await probe(page, "axis Touchpad Vertical")],
      ["0.000", "0.000"], "the walking thumb turned the view");
    await fingers.lift(1);
    const fire = await widget(page, "CanvasMain/HUD/Fire");
    await fingers.press(3, fire.x, fire.y);
    await waitForScene(page, "LevelComplete", 60);
    await fingers.lift(3);
    assert.equal(await probe(page, "pref LevelsUnlocked"), "2");
    await fingers.frames(30);
    assert.ok((await colours(page)) > 20, "the results are a blank page");
    assert.deepEqual(log.filter((line) => line.startsWith("page error")), []);
  } finally {
    await browser.close();
    own.remove();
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

test("the remote configuration comes through the browser's fetch, and one it may not read leaves the packed one", async () => {
  // The limits of the page's own settings (web/commando.toml).
  const textBytes = 2097152;
  const remote = await serveRemote(textBytes);
  const cases = [
    { folder: "open", failure: null },
    { folder: "closed", failure: "refused by the browser" },
    { folder: "large", failure: `body larger than ${textBytes} bytes` },
    { folder: "silent", failure: "no answer from the server in 10 s" },
  ];
  try {
    for (const { folder, failure } of cases) {
      // A new player each time, whom the welcome gift greets.
      const own = profile();
      const browser = await launch(own.folder);
      try {
        const base = `${remote.address}${folder}/`;
        const { page, log } = await open(browser, `${server.address}?remote=${encodeURIComponent(base)}`);
        const common = `${base}allcomman.xml`;
        if (failure) {
          const line = await waitFor(`the failure of ${folder}/`, () =>
            log.find((text) => text.includes("Download failed") && text.includes(common)), 60);
          assert.ok(line.includes(failure), `${folder}/: ${line}`);
        } else {
          await waitFor("the menu's picture asked for", () =>
            remote.asked.some((asked) => asked.startsWith("/open/pictures/")), 60);
          assert.ok(remote.asked.includes("/open/allcomman.xml"), remote.asked.join(" "));
          assert.ok(remote.asked.some((asked) => asked.startsWith("/open/categoryxmls/")), remote.asked.join(" "));
        }
        // The game goes on whichever way the download went.
        await widget(page, "WelcomeGiftPage/PopUp/Claim", 90);
        await new Fingers(page).frames(30);
        const failed = log.filter((text) => text.includes("Download failed") && text.includes(base));
        if (failure) assert.ok(failed.every((text) => text.includes(failure)), failed.join("\n"));
        else assert.deepEqual(failed, []);
      } finally {
        await browser.close();
        own.remove();
      }
    }
  } finally {
    remote.stop();
  }
});

test("the page can be installed, and once loaded it starts without a network", async () => {
  const own = profile();
  const local = await serve();
  const browser = await launch(own.folder);
  try {
    const { page } = await open(browser, local.address);
    await widget(page, "WelcomeGiftPage/PopUp/Claim", 90);
    const client = await page.createCDPSession();
    const { installabilityErrors } = await client.send("Page.getInstallabilityErrors");
    assert.deepEqual(installabilityErrors, []);
    const manifest = await page.evaluate(async () => (await fetch("manifest.webmanifest")).json());
    assert.ok(manifest.icons.length > 0);
    await page.evaluate(() => navigator.serviceWorker.ready);
    // No network at all: the browser offline, and the server gone.
    local.stop();
    await page.setOfflineMode(true);
    await page.reload({ waitUntil: "load" });
    await waitForScene(page, "Menu", 90);
    await new Fingers(page).frames(30);
    assert.ok((await colours(page)) > 20, "the menu offline is blank");
  } finally {
    await browser.close();
    local.stop();
    own.remove();
  }
});

test("a second tab says the game is open in another, leaves the saves alone, and plays once that one closes", async () => {
  const own = profile();
  const browser = await launch(own.folder);
  try {
    const first = await open(browser, server.address);
    await claimGift(new Fingers(first.page));
    const second = await open(browser, server.address);
    const status = () => second.page.evaluate(() => document.getElementById("status").textContent);
    await waitFor("the second tab's word", async () => (await status()).includes("open in another tab"), 30);
    await new Fingers(second.page).frames(60);
    assert.equal(await second.page.evaluate(() => typeof Module.FS), "undefined", "the second tab started a game");
    assert.equal(await probe(first.page, "pref TotalMoney"), "500");
    await first.page.close();
    await waitForScene(second.page, "Menu", 90);
    assert.equal(await status(), "");
    assert.equal(await probe(second.page, "pref TotalMoney"), "500");
  } finally {
    await browser.close();
    own.remove();
  }
});
