// The page calls behind browser.h, written as EM_JS functions. Strings come in
// as pointers into the module's memory and are read with UTF8ToString.
#include "engine/platform/web/browser.h"

#include <emscripten.h>

#include <cstdlib>

namespace {

// clang-format off
EM_JS(void, JsVibrate, (int ms), {
    if (navigator.vibrate) navigator.vibrate(ms);
});
// clang-format on

// clang-format off
EM_JS(int, JsOpenInNewTab, (const char* url), {
    // With "noopener" the browser hands back no window, opened or not: only a
    // thrown error says it refused.
    try {
        window.open(UTF8ToString(url), "_blank", "noopener,noreferrer");
        return 1;
    } catch (e) {
        return 0;
    }
});
// clang-format on

// clang-format off
EM_JS(void, JsSuspendAudio, (int suspend), {
    if (typeof AL === "undefined" || !AL.contexts) return;
    for (const id in AL.contexts) {
        const context = AL.contexts[id];
        const audio = context && context.audioCtx;
        if (!audio) continue;
        if (suspend) audio.suspend();
        else audio.resume();
    }
});
// clang-format on

// clang-format off
EM_JS(void, JsResumeAudioOnGestures, (), {
    const resume = function() {
        if (document.visibilityState === "hidden" || typeof AL === "undefined" || !AL.contexts) return;
        for (const id in AL.contexts) {
            const audio = AL.contexts[id] && AL.contexts[id].audioCtx;
            if (audio && audio.state === "suspended") audio.resume();
        }
    };
    for (const type of ["touchend", "pointerup", "mousedown", "keydown"])
        document.addEventListener(type, resume, {capture: true, passive: true});
});
// clang-format on

// clang-format off
EM_JS(void, JsSetPageAttribute, (const char* name, const char* value), {
    document.documentElement.setAttribute("data-" + UTF8ToString(name), UTF8ToString(value));
});
// clang-format on

// clang-format off
EM_JS(double, JsPageMilliseconds, (), { return performance.now(); });
// clang-format on

// clang-format off
EM_JS(char*, JsQueryString, (), {
    const query = location.search.startsWith("?") ? location.search.substring(1) : location.search;
    const size = lengthBytesUTF8(query) + 1;
    const text = _malloc(size);
    stringToUTF8(query, text, size);
    return text;
});
// clang-format on

// clang-format off
EM_JS(int, JsPageHidden, (), { return document.visibilityState === "hidden" ? 1 : 0; });
// clang-format on

}  // namespace

namespace engine::browser {

void Vibrate(int milliseconds) {
    if (milliseconds > 0) JsVibrate(milliseconds);
}

bool OpenInNewTab(const std::string& url) {
    return JsOpenInNewTab(url.c_str()) != 0;
}

void SuspendAudio(bool suspend) {
    JsSuspendAudio(suspend ? 1 : 0);
}

void ResumeAudioOnGestures() {
    JsResumeAudioOnGestures();
}

void SetPageAttribute(const std::string& name, const std::string& value) {
    JsSetPageAttribute(name.c_str(), value.c_str());
}

double PageMilliseconds() {
    return JsPageMilliseconds();
}

std::string QueryString() {
    char* text = JsQueryString();
    std::string query = text ? text : "";
    std::free(text);
    return query;
}

bool PageHidden() {
    return JsPageHidden() != 0;
}

}  // namespace engine::browser
