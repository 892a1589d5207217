// The browser build's figures (not a test: it prints, asserts nothing):
//   - the page's transferred size, each file compressed as a server would send it;
//   - time from navigation to the first home frame, in headless Chromium;
//   - the play scene's frame: the interval between animation frames and the
//     frame's own work on the page's thread (data-frame-ms), on SwiftShader,
//     and with the CPU throttled 4x as a low-end phone.
//
//   node tests/web/figures.mjs      (after cmake --build --preset web)
import { readFileSync } from "node:fs";
import { join } from "node:path";
import { brotliCompressSync, constants, gzipSync } from "node:zlib";

import { findChromium, launch, phone, serve, site, waitForAttribute } from "./harness.mjs";

const median = (xs) => {
  const s = [...xs].sort((a, b) => a - b);
  return s.length ? (s.length % 2 ? s[(s.length - 1) / 2] : (s[s.length / 2 - 1] + s[s.length / 2]) / 2) : NaN;
};
const kb = (n) => (n / 1024).toFixed(0).padStart(7) + " KiB";

const worker = readFileSync(join(site, "sw.js"), "utf8");
const files = JSON.parse(worker.match(/const FILES = (\[.*\]);/)[1]).filter((f) => f !== "./").concat(["sw.js"]);
let raw = 0, gz = 0, br = 0;
console.log("file                          raw         gzip -9     brotli 11");
for (const f of files) {
  const bytes = readFileSync(join(site, f));
  const g = gzipSync(bytes, { level: 9 }).length;
  const b = brotliCompressSync(bytes, { params: { [constants.BROTLI_PARAM_QUALITY]: 11 } }).length;
  raw += bytes.length; gz += g; br += b;
  console.log(f.padEnd(26) + kb(bytes.length) + kb(g) + kb(b));
}
console.log("total".padEnd(26) + kb(raw) + kb(gz) + kb(br));

const chromium = findChromium();
if (!chromium) {
  console.log("No Chromium: the timings need the Debian package 'chromium'.");
  process.exit(0);
}
const server = await serve();
const browser = await launch(chromium);

const homes = [];
for (let i = 0; i < 5; ++i) {
  const context = await phone(browser);
  const page = await context.newPage();
  await page.goto(server.url);
  await waitForAttribute(page, "scene", "v === 'Home'");
  homes.push(Number(await page.evaluate(() => document.documentElement.getAttribute("data-home-ms"))));
  await context.close();
}
console.log(`first home frame after navigation: median ${median(homes).toFixed(0)} ms of ${homes.map((h) => h.toFixed(0)).join(", ")}`);

async function playFrames(throttle) {
  const context = await phone(browser);
  const page = await context.newPage();
  const cdp = await context.newCDPSession(page);
  await page.goto(server.url + "?scene=1&autoplay=steer");
  await waitForAttribute(page, "time", "Number(v) > 3", 120000);
  if (throttle > 1) await cdp.send("Emulation.setCPUThrottlingRate", { rate: throttle });
  const sample = await page.evaluate(() => new Promise((done) => {
    const intervals = [], work = [];
    let last = 0;
    const end = performance.now() + 8000;
    function frame(now) {
      if (last) intervals.push(now - last);
      last = now;
      work.push(Number(document.documentElement.getAttribute("data-frame-ms")));
      if (now < end) requestAnimationFrame(frame); else done({ intervals, work });
    }
    requestAnimationFrame(frame);
  }));
  await context.close();
  return { interval: median(sample.intervals), work: median(sample.work), frames: sample.intervals.length };
}
for (const throttle of [1, 4]) {
  const f = await playFrames(throttle);
  console.log(`play scene, CPU x${throttle}: median frame interval ${f.interval.toFixed(1)} ms ` +
              `(${(1000 / f.interval).toFixed(0)} fps), frame work ${f.work.toFixed(1)} ms, ${f.frames} frames`);
}
await browser.close();
await server.close();
