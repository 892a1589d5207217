// Browser: the few calls into the page that the web back ends share. Defined
// in browser_web.cpp (the web build only); nothing outside the engine's web
// back ends and the web app entry calls them.
//
// Every call is synchronous JavaScript on the page's one thread. Texts passed
// in are handed over as strings, never evaluated: an address opens as an
// address, an attribute value is set as a value.
#pragma once

#include <string>

namespace engine::browser {

// navigator.vibrate; silently nothing where the browser has no motor.
void Vibrate(int milliseconds);
// Opens the address in a new tab (no opener). False when the browser refused
// (a popup blocker).
bool OpenInNewTab(const std::string& url);
// Suspends or resumes every Web Audio context the page's OpenAL made: the
// music stops where it is and goes on from there.
void SuspendAudio(bool suspend);
// Sets data-<name> on the page's <html> element, where the page's script and
// tests read what the game reports (the scene shown, load progress...).
void SetPageAttribute(const std::string& name, const std::string& value);
// Milliseconds since the page's navigation began (performance.now()).
double PageMilliseconds();
// The page address's query string without the "?", e.g. "scene=1&autoplay=steer".
std::string QueryString();
// Whether the page is hidden now (another tab, the phone locked).
bool PageHidden();

}  // namespace engine::browser
