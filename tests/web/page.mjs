// The browser's build under Debian's Chromium, driven through its DevTools
// protocol: the server, the browser and the page as a player meets them.
import { spawn, execFileSync } from "node:child_process";
import { mkdtempSync, rmSync, readFileSync, statSync } from "node:fs";
import http from "node:http";
import { tmpdir } from "node:os";
import path from "node:path";
import puppeteer from "puppeteer-core";

const root = path.resolve(path.dirname(new URL(import.meta.url).pathname), "..", "..");

// The server of `make web-run`, on a free port of the loopback.
export async function serve() {
  const server = spawn(path.join(root, "scripts", "web-serve"), ["--port", "0", "--quiet"], {
    stdio: ["ignore", "pipe", "inherit"],
  });
  const address = await new Promise((resolve, reject) => {
    server.stdout.on("data", (chunk) => {
      const found = /http:\/\/\S+/.exec(String(chunk));
      if (found) resolve(found[0]);
    });
    server.on("exit", (code) => reject(new Error(`web-serve ended with ${code}`)));
  });
  return { address, stop: () => server.kill() };
}

// Another origin serving the remote configuration as a server of the game's
// publisher would, each folder its own way: `open/` lets any page read its
// files, `closed/` does not say so, `large/` answers a common file one byte
// past the page's limit for a text, and `silent/` never answers. `asked`
// gathers the paths asked for.
export async function serveRemote(textBytes) {
  const remote = path.join(root, "assets", "remote");
  const asked = [];
  const open = { "Access-Control-Allow-Origin": "*", "Cross-Origin-Resource-Policy": "cross-origin" };
  const server = http.createServer((request, response) => {
    const url = new URL(request.url, "http://remote");
    asked.push(url.pathname);
    const [, folder, ...rest] = url.pathname.split("/");
    if (folder === "silent") return;
    if (folder === "large") {
      response.writeHead(200, { ...open, "Content-Type": "text/xml" });
      response.end("<".padEnd(textBytes + 1, " "));
      return;
    }
    const file = path.join(remote, ...rest);
    if (!file.startsWith(remote + path.sep) || !statSync(file, { throwIfNoEntry: false })?.isFile()) {
      response.writeHead(404, folder === "open" ? open : {});
      response.end();
      return;
    }
    response.writeHead(200, folder === "open" ? open : {});
    response.end(readFileSync(file));
  });
  await new Promise((resolve) => server.listen(0, "127.0.0.1", resolve));
  const sockets = new Set();
  server.on("connection", (socket) => sockets.add(socket));
  return {
    address: `http://127.0.0.1:${server.address().port}/`,
    asked,
    stop: () => {
      for (const socket of sockets) socket.destroy();
      server.close();
    },
  };
}

function chromium() {
  if (process.env.CHROMIUM) return process.env.CHROMIUM;
  return execFileSync("sh", ["-c", "command -v chromium"], { encoding: "utf8" }).trim();
}

// A browser with a profile of its own, kept across launches until `remove`.
export function profile() {
  const folder = mkdtempSync(path.join(tmpdir(), "commando-web-"));
  return { folder, remove: () => rmSync(folder, { recursive: true, force: true }) };
}

export async function launch(profileFolder, width = 1280, height = 720) {
  const args = [
    "--headless=new", "--use-angle=swiftshader", "--enable-unsafe-swiftshader",
    "--no-first-run", "--disable-background-networking", "--disable-component-update",
    "--disable-sync", "--disable-quic", "--autoplay-policy=no-user-gesture-required",
    `--window-size=${width},${height}`,
  ];
  // Chromium refuses to start as root with its sandbox on; users are not root.
  if (process.getuid?.() === 0) args.push("--no-sandbox");
  return puppeteer.launch({
    executablePath: chromium(),
    headless: true,
    userDataDir: profileFolder,
    args,
    defaultViewport: { width, height, hasTouch: true },
    protocolTimeout: 600000,
  });
}

// The page with the game: the game's standard output gathered in `lines`,
// its log and the page's errors in `log`.
export async function open(browser, url) {
  const page = await browser.newPage();
  const lines = [];
  const log = [];
  page.on("console", (message) => (message.type() === "log" ? lines : log).push(message.text()));
  page.on("pageerror", (error) => log.push(`page error: ${error.message} ${error.stack ?? ""}`));
  await page.goto(url, { waitUntil: "load" });
  return { page, lines, log };
}

export async function probe(page, question) {
  return page.evaluate((q) => {
    if (typeof Module === "undefined" || !Module.calledRun) return "none";
    const text = Module.allocateUTF8(q);
    const answer = Module.UTF8ToString(Module._commando_probe(text));
    Module._free(text);
    return answer;
  }, question);
}

export async function waitFor(what, test, seconds = 60) {
  const end = Date.now() + seconds * 1000;
  for (;;) {
    const value = await test();
    if (value) return value;
    if (Date.now() > end) throw new Error(`waited ${seconds} s for ${what}`);
    await new Promise((resolve) => setTimeout(resolve, 100));
  }
}

export async function waitForScene(page, name, seconds = 60) {
  let scene = "none";
  return waitFor(`scene ${name}`, async () => {
    scene = await probe(page, "scene");
    return (typeof name === "string" ? scene === name : name.test(scene)) && scene;
  }, seconds).catch((error) => {
    throw new Error(`${error.message}; the screen up is ${scene}`);
  });
}

// Where a canvas point (1280 x 720 units from the top-left) falls on the
// page: the game letterboxes its canvas inside the page's.
export async function pageAt(page, canvasX, canvasY) {
  const { width, height } = await page.evaluate(() => ({
    width: document.getElementById("canvas").clientWidth,
    height: document.getElementById("canvas").clientHeight,
  }));
  const scale = Math.min(width / 1280, height / 720);
  const left = (width - Math.round(1280 * scale)) / 2;
  const top = (height - Math.round(720 * scale)) / 2;
  return { x: left + canvasX * scale, y: top + canvasY * scale };
}

// A widget shown and at rest: pop-ups grow and slide in before they take a press.
export async function widget(page, widgetPath, seconds = 30) {
  let last = null;
  return waitFor(`${widgetPath} shown`, async () => {
    const answer = await probe(page, widgetPath);
    const found = answer === "none" ? null : JSON.parse(answer);
    const still = found?.shown && last && found.x === last.x && found.y === last.y;
    last = found;
    if (!still) await page.evaluate(() => new Promise((resolve) => requestAnimationFrame(resolve)));
    return still && found;
  }, seconds);
}

// Fingers through the DevTools protocol, as a touch screen gives them.
export class Fingers {
  constructor(page) {
    this.page = page;
    this.down = new Map();
  }
  async session() {
    this.client ??= await this.page.createCDPSession();
    return this.client;
  }
  // Each event names the one finger it is about, as the protocol reads it:
  // the others rest where they are.
  async send(type, id) {
    const at = this.down.get(id);
    await (await this.session()).send("Input.dispatchTouchEvent", { type, touchPoints: [{ x: at.x, y: at.y, id }] });
  }
  async press(id, canvasX, canvasY) {
    this.down.set(id, await pageAt(this.page, canvasX, canvasY));
    await this.send("touchStart", id);
  }
  async move(id, canvasX, canvasY) {
    this.down.set(id, await pageAt(this.page, canvasX, canvasY));
    await this.send("touchMove", id);
  }
  async lift(id) {
    await this.send("touchEnd", id);
    this.down.delete(id);
  }
  async frames(count) {
    await this.page.evaluate((n) => new Promise((resolve) => {
      const step = () => (--n <= 0 ? resolve() : requestAnimationFrame(step));
      requestAnimationFrame(step);
    }), count);
  }
  // Until the canvas has kept its size on the page for ten frames: full
  // screen, once the browser grants it, changes it.
  async settle() {
    let last = "";
    for (let still = 0; still < 10;) {
      const size = await this.page.evaluate(() => {
        const canvas = document.getElementById("canvas");
        return `${canvas.clientWidth}x${canvas.clientHeight}x${canvas.width}x${canvas.height}`;
      });
      still = size === last ? still + 1 : 0;
      last = size;
      await this.frames(1);
    }
  }
  // A tap on a widget's centre, held for a few frames.
  async tap(widgetPath) {
    await this.settle();
    const at = await widget(this.page, widgetPath);
    await this.press(0, at.x, at.y);
    await this.frames(3);
    await this.lift(0);
    await this.frames(3);
  }
  // A widget that may come up (an offer, a sign-in question) is answered when it does.
  async tapIfShown(widgetPath, seconds = 3) {
    try {
      await widget(this.page, widgetPath, seconds);
    } catch {
      return;
    }
    await this.tap(widgetPath);
  }
  // A new player starts full screen, which the browser grants only to a touch:
  // taps on the gift's panel, where there is nothing to press, until it does.
  // Whether it did.
  async askFullScreen() {
    const fullScreen = () => this.page.evaluate(() => Boolean(document.fullscreenElement));
    for (let tries = 0; tries < 5 && !(await fullScreen()); ++tries) {
      await this.press(0, 640, 360);
      await this.frames(3);
      await this.lift(0);
      await this.frames(10);
    }
    return fullScreen();
  }
}

// How many different colours a screenshot of the page holds, on a grid.
export async function colours(page) {
  const png = await page.screenshot({ encoding: "base64" });
  return page.evaluate(async (data) => {
    const picture = await createImageBitmap(await (await fetch(`data:image/png;base64,${data}`)).blob());
    const canvas = new OffscreenCanvas(picture.width, picture.height);
    const context = canvas.getContext("2d");
    context.drawImage(picture, 0, 0);
    const pixels = context.getImageData(0, 0, picture.width, picture.height).data;
    const seen = new Set();
    for (let y = 0; y < picture.height; y += 7)
      for (let x = 0; x < picture.width; x += 7) {
        const i = (y * picture.width + x) * 4;
        seen.add((pixels[i] << 16) | (pixels[i + 1] << 8) | pixels[i + 2]);
      }
    return seen.size;
  }, png);
}
