// The command line: one pass over the arguments, each option with its own
// check of form and range. A value is the next argument unless that is another
// option ("--save-dir --autoplay" names no folder); numbers are read whole, so a
// number too large for its type, or with trailing text, is refused rather than
// cut. The first fault ends the pass: the app prints it with the usage and
// exits 2.
#include "command_line.h"

#include <charconv>
#include <cmath>
#include <filesystem>
#include <system_error>

namespace chroma {
namespace {

// Succeeds only when the number ends exactly where the text ends: "12abc" stops at the 'a' and
// fails, though out already holds 12, so callers must go by the return value. from_chars ignores
// the locale and takes no leading space or plus sign, and an empty text fails too.
template <class T>
bool ParseNumber(const std::string& text, T& out) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end;
}

// lowIncluded decides whether the lower bound itself passes: with low 0, "0" is accepted for --at
// and refused for --run-for. The upper bound is always included. from_chars also reads "inf" and
// "nan" as floats, which isfinite turns away.
bool ParseSeconds(const std::string& text, float& out, float low, float high, bool lowIncluded) {
    return ParseNumber(text, out) && std::isfinite(out) && (lowIncluded ? out >= low : out > low) &&
           out <= high;
}

// Every option is "--name" or "-h"; "-1" or "-dir" are values.
bool LooksLikeOption(const std::string& text) {
    // Calling rfind with position 0 tests the start of the text only. A bare "--" is too short to
    // count as an option, so it can be taken as a value.
    return text == "-h" || (text.size() > 2 && text.rfind("--", 0) == 0);
}

}  // namespace

// The limits and defaults in this text are typed by hand, so a change to OptionLimits or to the
// defaults in AppOptions has to be repeated here.
std::string Usage(const std::string& program) {
    return "Usage: " + program +
           " [options]\n"
           "  --headless            no window and no sound device; fixed 1/60 s frames\n"
           "  --scene NAME          start in the scene NAME (\"Home\", \"1\", \"2\", ...)\n"
           "  --seed N              seed the random source\n"
           "  --save-dir DIR        keep saved data (and the log file) in DIR instead of the\n"
           "                        user's data folder\n"
           "  --screenshot FILE.png render the frame at --at seconds, write it, exit\n"
           "  --at SECONDS          game time of the screenshot (default 0, at most 3600)\n"
           "  --frames N            stop after N frames\n"
           "  --run-for SECONDS     stop after SECONDS of game time\n"
           "  --autoplay            in a play scene, tap start and steer into every ball of the\n"
           "                        ball's colour (a flawless player)\n"
           "  --tap-start           in a play scene, tap start and never steer: the ball meets a\n"
           "                        ball of another colour and the continue countdown shows\n"
           "  --record FILE         write the run's seed, song, game data and every input event\n"
           "                        with its frame number to FILE\n"
           "  --replay FILE         play a recorded run back frame for frame (headless)\n"
           "  --stats               print the time from process start to the first home-screen\n"
           "                        frame on screen, and at exit the frame times and peak memory\n"
           "  --size WxH            window size in pixels (default 540x960)\n"
           "  --verbose             print the game's diagnostic lines too (they are always in\n"
           "                        chromaroll.log in the save folder)\n"
           "  --version             print the game's version\n"
           "  --help                show this text\n"
           "A headless run of a play scene with --autoplay, --tap-start or --replay ends with a\n"
           "line 'result: won' or 'result: lost' and exits 0 on a win, 1 otherwise; a usage\n"
           "error exits 2.\n";
}

// Works in two stages: the loop fills the options one by one, then the finished set is checked for
// conflicts, so the order of the arguments does not matter to those checks. When error is set, the
// options may be half filled and are not to be used.
ParseResult ParseCommandLine(const std::vector<std::string>& args) {
    ParseResult r;
    auto& o = r.options;
    std::vector<std::string> given;
    for (size_t i = 0; i < args.size() && r.error.empty(); ++i) {
        const std::string& a = args[i];
        // The value of option `a`: the next argument, when there is one and it is
        // not itself an option. Options with a value may be given once.
        auto value = [&]() -> const std::string* {
            // Only options that take a value come through here, so a repeated switch such as
            // "--stats --stats" passes.
            for (const std::string& seen : given)
                if (seen == a) {
                    r.error = a + " is given twice";
                    return nullptr;
                }
            given.push_back(a);
            if (i + 1 >= args.size()) {
                r.error = a + " needs a value";
                return nullptr;
            }
            if (LooksLikeOption(args[i + 1])) {
                r.error = a + " needs a value, not the option '" + args[i + 1] + "'";
                return nullptr;
            }
            // Moves the loop's own index on, so that the value is not read as an option next: for
            // "--frames 10 --stats", i goes from 0 to 1 here and the loop carries on at 2.
            const std::string* v = &args[++i];
            // An empty string in AppOptions means the option was not given, so an empty value
            // would silently fall back to the default.
            if (v->empty()) {
                r.error = a + " needs a value, not an empty one";
                return nullptr;
            }
            // Points into args, which outlives the loop. A null result means that the error is
            // already set, so the callers below just skip their work.
            return v;
        };
        // Does not end the pass: a bad option after --help is still reported as an error.
        if (a == "--help" || a == "-h") {
            o.help = true;
        } else if (a == "--version") {
            o.version = true;
        } else if (a == "--verbose") {
            o.verbose = true;
        } else if (a == "--headless") {
            o.headless = true;
        } else if (a == "--scene") {
            if (auto* v = value()) o.scene = *v;
        } else if (a == "--seed") {
            if (auto* v = value()) {
                // from_chars takes no minus sign for an unsigned type, so "-1" is refused instead
                // of wrapping round to a huge seed.
                unsigned long long seed = 0;
                if (!ParseNumber(*v, seed))
                    r.error = "--seed needs a whole number from 0 to 18446744073709551615, not '" +
                              *v + "'";
                // The optional keeps "--seed 0" apart from no seed at all.
                o.seed = seed;
            }
        } else if (a == "--save-dir") {
            if (auto* v = value()) o.saveDir = *v;
        } else if (a == "--screenshot") {
            if (auto* v = value()) o.screenshot = *v;
        } else if (a == "--record") {
            if (auto* v = value()) o.record = *v;
        } else if (a == "--replay") {
            if (auto* v = value()) o.replay = *v;
        } else if (a == "--at") {
            if (auto* v = value())
                if (!ParseSeconds(*v, o.screenshotAt, 0.f, OptionLimits::kMaxAt, true))
                    r.error = "--at needs a number of seconds from 0 to 3600, not '" + *v + "'";
        } else if (a == "--frames") {
            // 0 is allowed, but the -1 that stands for no limit cannot be typed: it passes as a
            // value and then fails the range check.
            if (auto* v = value())
                if (!ParseNumber(*v, o.frames) || o.frames < 0 ||
                    o.frames > OptionLimits::kMaxFrames)
                    r.error = "--frames needs a whole number from 0 to " +
                              std::to_string(OptionLimits::kMaxFrames) + ", not '" + *v + "'";
        } else if (a == "--run-for") {
            // 0 is refused because the run loops take a runFor of 0 or less as no limit.
            if (auto* v = value())
                if (!ParseSeconds(*v, o.runFor, 0.f, OptionLimits::kMaxRunFor, false))
                    r.error =
                        "--run-for needs a number of seconds above 0 and at most 86400, not '" +
                        *v + "'";
        } else if (a == "--autoplay" || a == "--tap-start") {
            // Asking for the same mode twice is harmless; only a different second mode is a
            // conflict.
            const AutoPlay asked = a == "--autoplay" ? AutoPlay::Steer : AutoPlay::TapStart;
            if (o.autoPlay != AutoPlay::Off && o.autoPlay != asked)
                r.error = "--autoplay and --tap-start exclude each other: pick one";
            o.autoPlay = asked;
        } else if (a == "--stats") {
            o.stats = true;
        } else if (a == "--size") {
            if (auto* v = value()) {
                // Splits at the first 'x': "540x960" gives 540 and 960, while "540x960x2" leaves
                // "960x2" for the height, which fails on its trailing text.
                const auto x = v->find('x');
                if (x == std::string::npos || !ParseNumber(v->substr(0, x), o.width) ||
                    !ParseNumber(v->substr(x + 1), o.height) || o.width < OptionLimits::kMinSide ||
                    o.height < OptionLimits::kMinSide || o.width > OptionLimits::kMaxSide ||
                    o.height > OptionLimits::kMaxSide)
                    r.error =
                        "--size needs WIDTHxHEIGHT, each from 64 to 16384, for example 540x960, "
                        "not '" +
                        *v + "'";
            }
        } else {
            // Stray words land here as well, since values were already consumed along with their
            // options.
            r.error = "unknown option '" + a + "'";
        }
    }
    // Keeps the first fault's message from being replaced by a conflict between half-read options.
    if (!r.error.empty()) return r;
    // Options that cannot go together.
    if (!o.replay.empty()) {
        // The recording supplies the song, input and seed, so options that would set them are
        // refused. The chain reports one conflict at a time.
        if (!o.scene.empty())
            r.error = "--replay plays the recorded song: leave out --scene";
        else if (o.autoPlay != AutoPlay::Off)
            r.error = "--replay plays the recorded input: leave out --autoplay and --tap-start";
        else if (!o.record.empty())
            r.error = "--replay and --record exclude each other";
        else if (!o.screenshot.empty())
            r.error = "--replay and --screenshot exclude each other";
        else if (o.seed)
            r.error = "--replay uses the recorded seed: leave out --seed";
    }
    if (r.error.empty() && !o.record.empty() && !o.screenshot.empty())
        r.error = "--record and --screenshot exclude each other";
    if (r.error.empty() && !o.record.empty() && !o.replay.empty() && o.record == o.replay)
        r.error = "--record would overwrite the recording it replays";
    return r;
}

// Returns an empty string on success. The error_code overloads report disk trouble as text rather
// than by throwing.
std::string PrepareSaveDir(const std::string& dir) {
    namespace fs = std::filesystem;
    std::error_code ec;
    // status follows symbolic links, so a link to a folder counts as a folder.
    const fs::file_status status = fs::status(dir, ec);
    if (fs::exists(status)) {
        if (!fs::is_directory(status)) return "--save-dir '" + dir + "' is a file, not a folder";
        return {};
    }
    // Makes missing parent folders too. Its return value only tells whether something new was
    // made, so success is judged by ec.
    fs::create_directories(dir, ec);
    if (ec) return "--save-dir '" + dir + "' cannot be made: " + ec.message();
    if (!fs::is_directory(dir, ec)) return "--save-dir '" + dir + "' cannot be made";
    return {};
}

}  // namespace chroma

namespace chroma {

// Looks without opening or creating anything, and an existing file passes. The option's name is
// used only in the messages.
std::string CheckOutputFile(const char* option, const std::string& file) {
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::path path(file);
    if (fs::is_directory(path, ec))
        return std::string(option) + " '" + file + "' is a folder, not a file";
    // A bare "shot.png" has no parent path, so the current folder is checked; "out/shot.png"
    // checks "out".
    const fs::path folder = path.has_parent_path() ? path.parent_path() : fs::path(".");
    // Unlike the save folder, a missing output folder is reported and not made.
    if (!fs::is_directory(folder, ec))
        return std::string(option) + " '" + file + "': the folder '" + folder.string() +
               "' does not exist";
    return {};
}

}  // namespace chroma
