// The page around the game: checks that the browser can draw it, shows the
// load's progress, hands the canvas to the game and registers the service
// worker that keeps the whole build for offline play.
//
// The game reports on <html> (data-loading, data-scene, data-error ...); this
// script only reads those, so what the game does never depends on the page.
(function () {
  "use strict";
  const root = document.documentElement;
  const loading = document.getElementById("loading");
  const fill = document.getElementById("loading-fill");
  const message = document.getElementById("message");

  function say(text) {
    message.textContent = text;
    message.hidden = false;
    loading.classList.add("done");
  }

  function hasWebGl() {
    try {
      const probe = document.createElement("canvas");
      return !!(probe.getContext("webgl2") || probe.getContext("webgl"));
    } catch (e) {
      return false;
    }
  }

  if ("serviceWorker" in navigator && location.protocol !== "file:") {
    navigator.serviceWorker.register("sw.js").then(function (registration) {
      root.setAttribute("data-offline-ready", registration.active ? "1" : "0");
      navigator.serviceWorker.ready.then(function () { root.setAttribute("data-offline-ready", "1"); });
    }).catch(function (e) {
      console.warn("Chroma Roll: offline play is not available here (" + e + ")");
    });
  }

  if (!hasWebGl()) {
    root.setAttribute("data-webgl", "missing");
    say("Chroma Roll draws with WebGL, which this browser does not offer or has turned off. " +
        "Try another browser, or turn on hardware acceleration in this one's settings.");
    return;
  }

  new MutationObserver(function () {
    const progress = parseFloat(root.getAttribute("data-loading") || "0");
    fill.style.width = Math.round(Math.min(Math.max(progress, 0), 1) * 100) + "%";
    if (root.hasAttribute("data-scene")) loading.classList.add("done");
    const error = root.getAttribute("data-error");
    if (error) say("The game stopped: " + error);
  }).observe(root, { attributes: true });

  const canvas = document.getElementById("canvas");
  // The game asks for a WebGL context on this canvas; a lost one cannot come
  // back without a reload, so the page says so.
  canvas.addEventListener("webglcontextlost", function (e) {
    e.preventDefault();
    say("The browser took the game's graphics away. Reload the page to play on; your progress is saved.");
  });
  canvas.addEventListener("contextmenu", function (e) { e.preventDefault(); });

  window.Module = {
    canvas: canvas,
    print: function (text) { console.log(text); },
    printErr: function (text) { console.warn(text); },
    onAbort: function (what) { say("The game stopped: " + what); },
  };
  const script = document.createElement("script");
  script.src = "chromaroll.js";
  script.onerror = function () { say("The game's files could not be loaded. Check the connection and reload."); };
  document.body.appendChild(script);
})();
