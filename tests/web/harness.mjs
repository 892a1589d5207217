// What the browser tests share: a server for the build's page folder only,
// Debian's Chromium found on PATH, and a phone-sized context.
import { createServer } from "node:http";
import { existsSync, readFileSync, statSync } from "node:fs";
import { delimiter, extname, join, normalize, resolve, sep } from "node:path";
import { fileURLToPath } from "node:url";

export const repo = resolve(fileURLToPath(new URL("../..", import.meta.url)));
export const site = resolve(process.env.CHROMA_WEB_SITE || join(repo, "build/web/site"));
// Screenshots go beside the build, never into the sources.
export const shots = resolve(site, "..");

const types = {
  ".html": "text/html; charset=utf-8", ".js": "text/javascript; charset=utf-8",
  ".css": "text/css; charset=utf-8", ".wasm": "application/wasm", ".data": "application/octet-stream",
  ".png": "image/png", ".webmanifest": "application/manifest+json",
};

// Serves `root` on 127.0.0.1 at a free port. A path that would leave the
// folder, or names no file in it, is a 404.
export async function serve(root = site) {
  const server = createServer((request, response) => {
    let path = decodeURIComponent(new URL(request.url, "http://127.0.0.1").pathname);
    if (path.endsWith("/")) path += "index.html";
    const file = normalize(join(root, path));
    if (!file.startsWith(root + sep) || !existsSync(file) || !statSync(file).isFile()) {
      response.writeHead(404).end("not found");
      return;
    }
    response.writeHead(200, { "content-type": types[extname(file)] || "application/octet-stream", "cache-control": "no-cache" });
    response.end(readFileSync(file));
  });
  await new Promise((done) => server.listen(0, "127.0.0.1", done));
  return { url: `http://127.0.0.1:${server.address().port}/`, close: () => new Promise((done) => server.close(done)) };
}

// Debian's Chromium, or null (the tests then skip, saying why).
export function findChromium() {
  if (process.env.CHROMIUM && existsSync(process.env.CHROMIUM)) return process.env.CHROMIUM;
  for (const dir of (process.env.PATH || "").split(delimiter))
    for (const name of ["chromium", "chromium-browser"]) {
      const candidate = join(dir, name);
      if (existsSync(candidate)) return candidate;
    }
  return null;
}

export async function launch(executablePath) {
  const { chromium } = await import("playwright-core");
  const args = ["--headless", "--disable-gpu", "--disable-quic", "--no-first-run",
    "--disable-background-networking", "--disable-component-update", "--disable-sync",
    "--autoplay-policy=no-user-gesture-required"];
  if (process.getuid && process.getuid() === 0) args.push("--no-sandbox");
  return chromium.launch({ executablePath, args, headless: true });
}

// A phone: 390 x 844 CSS pixels at three device pixels each, with touch.
export function phone(browser, size = { width: 390, height: 844 }) {
  return browser.newContext({ viewport: size, deviceScaleFactor: 3, isMobile: true, hasTouch: true });
}

export function attribute(page, name) {
  return page.evaluate((n) => document.documentElement.getAttribute("data-" + n), name);
}

// Waits until `condition`, a JavaScript expression of the attribute's value
// `v` (null while unset), holds; e.g. "v === 'Home'".
export function waitForAttribute(page, name, condition, timeout = 60000) {
  return page.waitForFunction(
    ([n, c]) => new Function("v", "return " + c)(document.documentElement.getAttribute("data-" + n)),
    [name, condition], { timeout, polling: 50 });
}

// Where a point of the canvas, given as fractions of its width and height
// from the top left, is on the page.
export async function canvasPoint(page, fx, fy) {
  const box = await page.locator("canvas#canvas").boundingBox();
  return { x: box.x + box.width * fx, y: box.y + box.height * fy };
}

export const fileExists = existsSync;
