// The browser build played as a phone would: headless Chromium at 390 x 844
// CSS pixels, device scale factor 3, touch. The game reports what it shows on
// <html> (data-scene, data-ball-x, data-coins, data-time); the test taps and
// drags through the Chrome DevTools Protocol's touch events, so the page gets
// real touchstart/move/end events.
//
// Build first: cmake --preset web && cmake --build --preset web
import { after, before, describe, test } from "node:test";
import assert from "node:assert/strict";
import { join } from "node:path";

import {
  attribute, canvasPoint, fileExists, findChromium, launch, phone, serve, shots, site, waitForAttribute,
} from "./harness.mjs";

const chromium = findChromium();
const skip = chromium ? false : "Chromium is not installed (Debian package 'chromium'): the browser tests need it";
if (skip) console.log("# SKIP browser tests: " + skip);

// The Play button of the first song's card on the home screen, as fractions
// of the canvas (its place in the home layout).
const kFirstSongPlay = [0.876, 0.432];

async function touchDrag(page, from, to, steps = 12) {
  const cdp = await page.context().newCDPSession(page);
  const point = (p) => [{ x: p.x, y: p.y, id: 1, radiusX: 4, radiusY: 4, force: 1 }];
  await cdp.send("Input.dispatchTouchEvent", { type: "touchStart", touchPoints: point(from) });
  for (let i = 1; i <= steps; ++i) {
    const at = { x: from.x + ((to.x - from.x) * i) / steps, y: from.y + ((to.y - from.y) * i) / steps };
    await cdp.send("Input.dispatchTouchEvent", { type: "touchMove", touchPoints: point(at) });
    await page.waitForTimeout(40);
  }
  // Held still at the end for a moment, so the last moves land in frames of their own.
  await page.waitForTimeout(300);
  await cdp.send("Input.dispatchTouchEvent", { type: "touchEnd", touchPoints: [] });
  await cdp.detach();
}

async function openHome(page, query = "") {
  await page.goto(server.url + query);
  await waitForAttribute(page, "scene", "v === 'Home'");
}

async function playFirstSong(page) {
  const [fx, fy] = kFirstSongPlay;
  const play = await canvasPoint(page, fx, fy);
  await page.touchscreen.tap(play.x, play.y);
  await waitForAttribute(page, "scene", "v === '1'");
}

let server;
let browser;

describe("the page on a phone", { skip }, () => {
  before(async () => {
    assert.ok(fileExists(join(site, "index.html")), `no web build in ${site}: cmake --preset web && cmake --build --preset web`);
    server = await serve();
    browser = await launch(chromium);
  });
  after(async () => {
    await browser?.close();
    await server?.close();
  });

  test("loads, fills the phone sharply and shows the home screen", async () => {
    const context = await phone(browser);
    const page = await context.newPage();
    const errors = [];
    page.on("pageerror", (e) => errors.push(String(e)));
    await openHome(page);
    const canvas = await page.evaluate(() => {
      const c = document.querySelector("canvas#canvas");
      const r = c.getBoundingClientRect();
      return { width: c.width, height: c.height, cssWidth: r.width, cssHeight: r.height };
    });
    // The whole phone, in device pixels.
    assert.deepEqual(canvas, { width: 1170, height: 2532, cssWidth: 390, cssHeight: 844 });
    assert.ok(Number(await attribute(page, "home-ms")) > 0);
    await page.waitForTimeout(1500);
    await page.screenshot({ path: join(shots, "web-home.png") });
    assert.deepEqual(errors, []);
    await context.close();
  });

  test("a tap plays the first song and a touch drag steers the ball", async () => {
    const context = await phone(browser);
    const page = await context.newPage();
    await openHome(page);
    await playFirstSong(page);
    // The run waits for its first tap.
    await page.waitForTimeout(1500);
    const middle = await canvasPoint(page, 0.5, 0.7);
    await page.touchscreen.tap(middle.x, middle.y);
    await page.waitForTimeout(300);
    const before = Number(await attribute(page, "ball-x"));
    await touchDrag(page, middle, await canvasPoint(page, 0.8, 0.7));
    const right = Number(await attribute(page, "ball-x"));
    assert.ok(right > before + 0.5, `a drag to the right moved the ball from ${before} to ${right}`);
    await touchDrag(page, await canvasPoint(page, 0.8, 0.7), await canvasPoint(page, 0.3, 0.7));
    const left = Number(await attribute(page, "ball-x"));
    assert.ok(left < right - 0.5, `a drag to the left moved the ball from ${right} to ${left}`);
    await page.screenshot({ path: join(shots, "web-run.png") });
    await context.close();
  });

  test("a hidden page stops the game and its sound; shown again both go on", async () => {
    const context = await phone(browser);
    const page = await context.newPage();
    await page.goto(server.url + "?scene=1&autoplay=steer");
    await waitForAttribute(page, "scene", "v === '1'");
    await waitForAttribute(page, "time", "Number(v) > 2");
    const audio = () => page.evaluate(() => Object.values(AL.contexts).map((c) => c.audioCtx.state).join());
    assert.equal(await audio(), "running");
    const setHidden = (hidden) => page.evaluate((h) => {
      Object.defineProperty(document, "hidden", { value: h, configurable: true });
      Object.defineProperty(document, "visibilityState", { value: h ? "hidden" : "visible", configurable: true });
      document.dispatchEvent(new Event("visibilitychange"));
    }, hidden);
    await setHidden(true);
    const stopped = Number(await attribute(page, "time"));
    await page.waitForTimeout(1000);
    assert.equal(Number(await attribute(page, "time")), stopped);
    assert.equal(await audio(), "suspended");
    await setHidden(false);
    await waitForAttribute(page, "time", `Number(v) > ${stopped + 0.5}`);
    await page.waitForFunction(() => Object.values(AL.contexts).every((c) => c.audioCtx.state === "running"));
    await context.close();
  });

  test("a reload keeps the coins earned", async () => {
    const context = await phone(browser);
    const page = await context.newPage();
    await page.goto(server.url + "?scene=1&autoplay=steer&save=coins-test");
    await waitForAttribute(page, "coins", "Number(v) >= 3");
    const earned = Number(await attribute(page, "coins"));
    await openHome(page, "?save=coins-test");
    assert.equal(Number(await attribute(page, "coins")), earned);
    // Another save name starts from nothing: the coins came from the save, not the page.
    await openHome(page, "?save=another-player");
    assert.equal(Number(await attribute(page, "coins")), 0);
    await context.close();
  });

  test("after one visit the game opens and plays offline", async () => {
    const context = await phone(browser);
    const page = await context.newPage();
    await openHome(page);
    await page.waitForFunction(() => navigator.serviceWorker.controller !== null, null, { timeout: 60000 });
    await context.setOffline(true);
    await openHome(page);
    // A return visit opens the daily reward over the home screen; Escape closes it.
    await page.waitForTimeout(1000);
    await page.keyboard.press("Escape");
    await page.waitForTimeout(800);
    await playFirstSong(page);
    const time = Number(await attribute(page, "time"));
    await waitForAttribute(page, "time", `Number(v) > ${time + 1}`);
    await context.close();
  });

  test("without WebGL the page says so in plain words", async () => {
    const context = await phone(browser);
    await context.addInitScript(() => {
      HTMLCanvasElement.prototype.getContext = () => null;
    });
    const page = await context.newPage();
    await page.goto(server.url);
    await waitForAttribute(page, "webgl", "v === 'missing'");
    const text = await page.locator("#message").innerText();
    assert.match(text, /WebGL/);
    assert.equal(await page.locator("#message").isVisible(), true);
    await context.close();
  });
});
