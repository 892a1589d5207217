// The recording's text form, written and read line by line. The reader is
// strict: every line must be a known record with the right number of words,
// numbers must parse whole, and a fault names the line. Floats are written
// with nine significant digits, which always read back as the same float, so
// a replay steps by exactly the recorded frame lengths. Data digests are FNV-1a over the file
// bytes: a check that the data is the same, not a security measure.
#include "run_recording.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <type_traits>

#include "engine/core/resources.h"

namespace chroma {
namespace {

using Kind = engine::Input::RawEvent::Kind;

// The order must follow the values of Kind: ToText indexes this table with int(kind), and FromText
// casts the index of a matching name back to Kind.
constexpr const char* kKindNames[] = {"down", "move", "up", "cancel", "key", "button"};

std::string FloatText(float value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.9g", double(value));
    return text;
}

// Binary mode keeps line endings as they are on disk, so a digest covers the file's real bytes.
// When the file cannot be opened, bytes is left untouched.
bool ReadFile(const std::filesystem::path& file, std::string& bytes) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return false;
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

// Parses the whole text or fails, so "12x" and an empty string are both refused. out may already
// be overwritten on failure, so callers must drop it when this returns false.
template <class T>
bool Number(const std::string& text, T& out) {
    if constexpr (std::is_floating_point_v<T>) {
        // from_chars for floats reads "inf" and "nan" too; a recording has neither.
        char* end = nullptr;
        out = T(std::strtod(text.c_str(), &end));
        // The finite test runs on the value after narrowing to T, so 1e39, fine as a double but
        // too large for a float, is refused along with 1e999.
        return !text.empty() && end == text.c_str() + text.size() && std::isfinite(double(out));
    } else {
        // ec reports a text without digits or a value outside T's range; ptr shows where parsing
        // stopped. A minus sign passes for signed types only, so callers check the ranges of
        // frames and sizes themselves.
        const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
        return ec == std::errc() && ptr == text.data() + text.size();
    }
}

}  // namespace

std::string RunRecording::Digest(const std::string& bytes) {
    uint64_t hash = 14695981039346656037ull;
    // Unsigned, because a signed char above 127 would be sign-extended and flip the upper bits of
    // the hash too.
    for (unsigned char c : bytes) {
        hash ^= c;
        // The product wraps modulo 2^64, which is defined for unsigned types and part of the hash.
        hash *= 1099511628211ull;
    }
    // Sixteen digits and the terminator. Zero padding gives digests one width, so equal hashes
    // compare equal as strings.
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
    return text;
}

std::map<std::string, std::string> RunRecording::DigestGameData(const std::string& chart,
                                                                int songIndex) {
    std::vector<std::string> files = {"charts/index.json", "charts/" + chart + ".json",
                                      "songs/index.json", "run/palette.json"};
    // The song asset listed beside the chart, by position in the song list.
    std::string songs;
    if (ReadFile(engine::Resources::DataDirectory() / "songs/index.json", songs)) {
        size_t at = 0;
        // Walks the "asset" keys in text order and stops at number songIndex: for 1, the first
        // pass only moves past the first key and the second adds the file. A list that is too
        // short or breaks off adds no song file.
        for (int i = 0; i <= songIndex; ++i) {
            at = songs.find("\"asset\"", at);
            if (at == std::string::npos) break;
            // Steps over the seven characters of "asset" with its quotes, so the next pass finds
            // the following key instead of this one again.
            at += 7;
            // Looking past the colon first makes this the quote that opens the value. Without a
            // colon the inner find gives npos, and searching from there gives npos as well.
            const size_t open = songs.find('"', songs.find(':', at));
            const size_t close = open == std::string::npos ? open : songs.find('"', open + 1);
            if (close == std::string::npos) break;
            if (i == songIndex)
                files.push_back("songs/" + songs.substr(open + 1, close - open - 1) + ".json");
        }
    }
    std::map<std::string, std::string> digests;
    for (const std::string& file : files) {
        std::string bytes;
        digests[file] =
            ReadFile(engine::Resources::DataDirectory() / file, bytes) ? Digest(bytes) : "missing";
    }
    return digests;
}

// The header goes first because FromText accepts nothing before it. Scene, chart and data paths
// must each be a single word, since the reader splits lines at whitespace and counts the words.
std::string RunRecording::ToText() const {
    std::ostringstream out;
    out << "chromaroll-recording " << kFormat << "\n";
    out << "version " << version << "\n";
    out << "seed " << seed << "\n";
    out << "scene " << scene << "\n";
    out << "chart " << chart << "\n";
    out << "frame-seconds " << FloatText(frameSeconds) << "\n";
    for (const auto& [file, digest] : data) out << "data " << file << " " << digest << "\n";
    for (const ScreenSize& s : screens)
        out << "screen " << s.frame << " " << s.width << " " << s.height << "\n";
    for (const auto& [frame, seconds] : frameLengths)
        out << "dt " << frame << " " << FloatText(seconds) << "\n";
    for (const Event& e : events) {
        // The last word is written for every kind, pointers included, because the reader wants
        // exactly six: a key with id 5 pressed on frame 31 at 0, 0 becomes "input 31 key 5 0 0 1".
        out << "input " << e.frame << " " << kKindNames[int(e.event.kind)] << " " << e.event.id
            << " " << FloatText(e.event.position.x) << " " << FloatText(e.event.position.y) << " "
            << (e.event.down ? 1 : 0) << "\n";
    }
    out << "end " << endFrame << "\n";
    if (!result.empty()) out << "result " << result << "\n";
    return out.str();
}

// Fills a local recording and returns it only when every check has passed. After the header,
// records may come in any order, apart from input events among themselves; a repeated single
// value, data path or dt frame takes the last one given.
std::optional<RunRecording> RunRecording::FromText(const std::string& text, std::string* error) {
    RunRecording r;
    std::istringstream in(text);
    std::string line;
    int lineNumber = 0;
    bool sawHeader = false, sawEnd = false;
    auto fail = [&](const std::string& why) -> std::optional<RunRecording> {
        if (error) *error = "line " + std::to_string(lineNumber) + ": " + why;
        return std::nullopt;
    };
    while (std::getline(in, line)) {
        ++lineNumber;
        // Blank lines are skipped but have been counted, so reported numbers match a text
        // editor's.
        if (line.empty()) continue;
        std::istringstream words(line);
        std::string tag;
        words >> tag;
        std::vector<std::string> w{std::istream_iterator<std::string>(words),
                                   std::istream_iterator<std::string>()};
        if (!sawHeader) {
            int format = 0;
            if (tag != "chromaroll-recording" || w.size() != 1 || !Number(w[0], format))
                return fail("not a recorded run (it starts with 'chromaroll-recording')");
            if (format != kFormat)
                return fail("a recording of format " + w[0] + "; this version reads format " +
                            std::to_string(kFormat));
            sawHeader = true;
            continue;
        }
        // An empty version is written as the tag alone, so zero words must be accepted here.
        if (tag == "version" && w.size() <= 1) {
            r.version = w.empty() ? "" : w[0];
        } else if (tag == "seed" && w.size() == 1) {
            if (!Number(w[0], r.seed)) return fail("the seed is not a whole number");
        } else if (tag == "scene" && w.size() == 1) {
            r.scene = w[0];
        } else if (tag == "chart" && w.size() == 1) {
            r.chart = w[0];
        } else if (tag == "frame-seconds" && w.size() == 1) {
            if (!Number(w[0], r.frameSeconds) || r.frameSeconds <= 0.f || r.frameSeconds > 1.f)
                return fail("frame-seconds must be above 0 and at most 1");
        } else if (tag == "data" && w.size() == 2) {
            r.data[w[0]] = w[1];
        } else if (tag == "screen" && w.size() == 3) {
            ScreenSize s;
            if (!Number(w[0], s.frame) || !Number(w[1], s.width) || !Number(w[2], s.height) ||
                s.width < 1 || s.height < 1 || s.width > 16384 || s.height > 16384)
                return fail("a screen size is 'screen FRAME WIDTH HEIGHT'");
            r.screens.push_back(s);
        } else if (tag == "dt" && w.size() == 2) {
            int64_t frame = 0;
            float seconds = 0.f;
            if (!Number(w[0], frame) || !Number(w[1], seconds) || seconds < 0.f || seconds > 1.f)
                return fail("a frame length is 'dt FRAME SECONDS', 0 to 1 s");
            r.frameLengths[frame] = seconds;
        } else if (tag == "input" && w.size() == 6) {
            Event e;
            int kind = -1;
            for (int k = 0; k < int(std::size(kKindNames)); ++k)
                if (w[1] == kKindNames[k]) kind = k;
            int down = 0;
            // Number fills e.frame and down before their ranges are tested, so this order matters.
            // Input frames start at 1.
            if (kind < 0 || !Number(w[0], e.frame) || !Number(w[2], e.event.id) ||
                !Number(w[3], e.event.position.x) || !Number(w[4], e.event.position.y) ||
                !Number(w[5], down) || (down != 0 && down != 1) || e.frame < 1)
                return fail("an input event is 'input FRAME KIND ID X Y DOWN'");
            e.event.kind = Kind(kind);
            e.event.down = down == 1;
            const bool keyLike = e.event.kind == Kind::Key || e.event.kind == Kind::Button;
            // Only keys and buttons have an id range; a pointer id may be any int.
            if (keyLike &&
                (e.event.id < 0 || (e.event.kind == Kind::Key && e.event.id >= engine::kKeyCount) ||
                 (e.event.kind == Kind::Button && e.event.id >= engine::Input::kMouseButtonCount)))
                return fail("an input event names no key, button or pointer of this version");
            // Equal frames are allowed: several events of one frame keep their order in the file.
            if (!r.events.empty() && e.frame < r.events.back().frame)
                return fail("input events must be in frame order");
            r.events.push_back(e);
        } else if (tag == "end" && w.size() == 1) {
            if (!Number(w[0], r.endFrame) || r.endFrame < 0)
                return fail("the end is a frame number");
            sawEnd = true;
        } else if (tag == "result") {
            // Cut from the raw line, not the split words, so its spacing survives: "result won
            // score 12" gives "won score 12". Seven is the length of the tag and its space.
            r.result = line.size() > 7 ? line.substr(7) : "";
        } else {
            return fail("'" + tag + "' is not a line of a recorded run");
        }
    }
    if (!sawHeader) return fail("the file is empty");
    if (r.scene.empty() || r.chart.empty()) return fail("the recording names no scene or chart");
    if (!sawEnd) return fail("the recording has no end (the run was cut short)");
    // Checked after the loop because the end line may stand before the inputs. Events are in frame
    // order, so testing the last one covers them all; one on the end frame itself is allowed.
    if (!r.events.empty() && r.events.back().frame > r.endFrame)
        return fail("an input event comes after the end");
    return r;
}

bool RunRecording::Write(const std::filesystem::path& file, std::string* error) const {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    const std::string text = ToText();
    out.write(text.data(), std::streamsize(text.size()));
    // Closing flushes what is still buffered, so a full disk may show only here. A failed open or
    // write also leaves the stream failed, and the one test below catches all three.
    out.close();
    if (!out) {
        if (error) *error = "cannot write " + file.string();
        return false;
    }
    return true;
}

std::optional<RunRecording> RunRecording::Read(const std::filesystem::path& file,
                                               std::string* error) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) {
        if (error) *error = file.string() + " is not a file";
        return std::nullopt;
    }
    // A recording of a whole session is a few megabytes at most.
    if (std::filesystem::file_size(file, ec) > (256u << 20)) {
        // The limit is 256 MiB. A file_size that fails returns the largest possible value, so that
        // case ends here too.
        if (error) *error = file.string() + " is too large for a recorded run";
        return std::nullopt;
    }
    std::string text;
    if (!ReadFile(file, text)) {
        if (error) *error = "cannot read " + file.string();
        return std::nullopt;
    }
    std::string why;
    auto r = FromText(text, &why);
    if (!r && error) *error = file.string() + ", " + why;
    return r;
}

// A path recorded as "missing" and still missing compares equal and is not listed. If it can be
// read now, it counts as changed.
std::string RunRecording::DataChanges(const std::map<std::string, std::string>& now) const {
    std::string changes;
    for (const auto& [file, digest] : data) {
        auto it = now.find(file);
        if (it == now.end() || it->second != digest)
            changes += "  " + file +
                       (it == now.end() || it->second == "missing" ? " is gone\n" : " changed\n");
    }
    for (const auto& [file, digest] : now)
        if (!data.count(file)) changes += "  " + file + " is new\n";
    return changes;
}

}  // namespace chroma
