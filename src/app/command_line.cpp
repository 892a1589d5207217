#include "command_line.h"

#include <charconv>
#include <cmath>

namespace chroma {
namespace {

template <class T>
bool ParseNumber(const std::string& text, T& out) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end;
}

}  // namespace

std::string Usage(const std::string& program) {
    return "Usage: " + program +
           " [options]\n"
           "  --headless            no window and no sound device; fixed 1/60 s frames\n"
           "  --scene NAME          start in the scene NAME (\"Home\", \"1\", \"2\", ...)\n"
           "  --seed N              seed the random source\n"
           "  --save-dir DIR        keep saved data in DIR instead of the user's data folder\n"
           "  --screenshot FILE.png render the frame at --at seconds, write it, exit\n"
           "  --at SECONDS          game time of the screenshot (default 0)\n"
           "  --frames N            stop after N frames\n"
           "  --run-for SECONDS     stop after SECONDS of game time\n"
           "  --autoplay            in a play scene, tap start and steer into every ball of the\n"
           "                        ball's colour (a flawless player)\n"
           "  --tap-start           in a play scene, tap start and never steer: the ball meets a\n"
           "                        ball of another colour and the continue countdown shows\n"
           "  --stats               print the time from process start to the first home-screen\n"
           "                        frame on screen, and at exit the frame times and peak memory\n"
           "  --size WxH            window size in pixels (default 540x960)\n"
           "  --help                show this text\n";
}

ParseResult ParseCommandLine(const std::vector<std::string>& args) {
    ParseResult r;
    auto& o = r.options;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        auto value = [&](const char* name) -> const std::string* {
            if (i + 1 >= args.size()) {
                r.error = std::string(name) + " needs a value";
                return nullptr;
            }
            return &args[++i];
        };
        if (a == "--help" || a == "-h") {
            o.help = true;
        } else if (a == "--headless") {
            o.headless = true;
        } else if (a == "--scene") {
            if (auto* v = value("--scene")) o.scene = *v;
        } else if (a == "--seed") {
            unsigned long long seed = 0;
            if (auto* v = value("--seed")) {
                if (!ParseNumber(*v, seed)) r.error = "--seed needs a whole number, not '" + *v + "'";
                o.seed = seed;
            }
        } else if (a == "--save-dir") {
            if (auto* v = value("--save-dir")) o.saveDir = *v;
        } else if (a == "--screenshot") {
            if (auto* v = value("--screenshot")) o.screenshot = *v;
        } else if (a == "--at") {
            if (auto* v = value("--at")) {
                if (!ParseNumber(*v, o.screenshotAt) || !std::isfinite(o.screenshotAt) ||
                    o.screenshotAt < 0.f)
                    r.error = "--at needs a number of seconds, not '" + *v + "'";
            }
        } else if (a == "--frames") {
            if (auto* v = value("--frames")) {
                if (!ParseNumber(*v, o.frames) || o.frames < 0)
                    r.error = "--frames needs a whole number, not '" + *v + "'";
            }
        } else if (a == "--run-for") {
            if (auto* v = value("--run-for")) {
                if (!ParseNumber(*v, o.runFor) || !std::isfinite(o.runFor) || o.runFor <= 0.f)
                    r.error = "--run-for needs a number of seconds above 0, not '" + *v + "'";
            }
        } else if (a == "--autoplay" || a == "--tap-start") {
            const AutoPlay asked = a == "--autoplay" ? AutoPlay::Steer : AutoPlay::TapStart;
            if (o.autoPlay != AutoPlay::Off && o.autoPlay != asked)
                r.error = "--autoplay and --tap-start exclude each other: pick one";
            o.autoPlay = asked;
        } else if (a == "--stats") {
            o.stats = true;
        } else if (a == "--size") {
            if (auto* v = value("--size")) {
                auto x = v->find('x');
                if (x == std::string::npos || !ParseNumber(v->substr(0, x), o.width) ||
                    !ParseNumber(v->substr(x + 1), o.height) || o.width < 64 || o.height < 64)
                    r.error = "--size needs WIDTHxHEIGHT, for example 540x960, not '" + *v + "'";
            }
        } else {
            r.error = "unknown option '" + a + "'";
        }
        if (!r.error.empty()) break;
    }
    return r;
}

}  // namespace chroma
