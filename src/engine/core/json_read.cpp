// The strict JSON readers (see json_read.h). Each field reader finds its key,
// checks the value's kind and range as a double before any conversion, and on
// a fault writes one message that names the path ("song.sections[2].bass") and
// the value it found, quoted and cut short so a huge value cannot flood a log.
#include "engine/core/json_read.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace engine {
namespace {

// Returns false on every path, so a reader can write the message and give up in one return
// statement.
bool Fail(std::string& error, std::string text) {
    error = std::move(text);
    return false;
}

// Finds the key; false (with an error when required) when it is absent.
const nlohmann::json* Find(const nlohmann::json& obj, std::string_view key, std::string_view where,
                           bool required, std::string& error, bool& ok) {
    // A null result has two meanings, told apart by `ok`: true for an optional key that is absent,
    // false for a fault already written to `error`. The readers therefore return `ok` as it stands
    // whenever they get null.
    ok = true;
    // A parent that is not an object is a fault even when the key is optional.
    if (!obj.is_object()) {
        ok = Fail(error, (where.empty() ? std::string("the file") : std::string(where)) +
                             ": expected an object, found " + JsonRead::Quote(obj));
        return nullptr;
    }
    auto it = obj.find(std::string(key));
    // A key whose value is JSON null counts as present, so it goes on to the caller's kind check
    // and is refused there. The pointer refers into `obj` and lasts no longer than that element
    // does.
    if (it != obj.end()) return &*it;
    if (required) ok = Fail(error, JsonRead::Path(where, key) + ": missing");
    return nullptr;
}

bool FiniteNumber(const nlohmann::json& v) {
    return v.is_number() && std::isfinite(v.get<double>());
}

// Formats a bound without trailing zeros: 4.4, not 4.400000.
std::string Number(double v) {
    std::string s = std::to_string(v);
    // std::to_string gives six decimals: "4.400000" becomes "4.4", and "100.000000" becomes "100."
    // and then "100". Without the test for a point, the zeros of a plain "100" would be stripped
    // too.
    if (s.find('.') != std::string::npos) {
        s.erase(s.find_last_not_of('0') + 1);
        if (!s.empty() && s.back() == '.') s.pop_back();
    }
    return s;
}

// A finite number inside lo .. hi, compared as a double before any
// conversion so that nothing out of a float's range becomes infinite.
bool InRange(const nlohmann::json& v, double lo, double hi) {
    return FiniteNumber(v) && v.get<double>() >= lo && v.get<double>() <= hi;
}

std::string RangeText(double lo, double hi) {
    // A bound at or beyond FLT_MAX, the default of Float and Vec3, means no limit on that side, so
    // the message leaves it out instead of printing a 39-digit number.
    if (lo <= -double(FLT_MAX) && hi >= double(FLT_MAX)) return "a finite number";
    if (hi >= double(FLT_MAX)) return "a number of at least " + Number(lo);
    if (lo <= -double(FLT_MAX)) return "a number of at most " + Number(hi);
    return "a number from " + Number(lo) + " to " + Number(hi);
}

// A key or name cut short for a message.
std::string Short(std::string_view text) {
    constexpr size_t kShown = 40;
    if (text.size() <= kShown) return std::string(text);
    // Steps back while the first dropped byte is a UTF-8 continuation byte. With a two-byte
    // character at bytes 39 and 40, the cut moves from 40 to 39 and the whole character goes.
    size_t cut = kShown;
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
    return std::string(text.substr(0, cut)) + "... (" + std::to_string(text.size()) +
           " characters)";
}

// Plain ASCII ranges, so the locale has no say. A dot is not in the set, which rules out ".." and
// file extensions, and neither is a slash, which AssetName has to split on first.
bool ValidNamePart(std::string_view part) {
    if (part.empty() || part.size() > JsonRead::kMaxNameLength) return false;
    return std::all_of(part.begin(), part.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
               c == '_' || c == '-';
    });
}

}  // namespace

std::optional<nlohmann::json> JsonRead::Parse(std::string_view text, std::string& error) {
    if (text.size() > kMaxFileBytes) {
        error = "the file is " + std::to_string(text.size()) + " bytes, more than the " +
                std::to_string(kMaxFileBytes) + " a data file may hold";
        return std::nullopt;
    }
    // Brackets inside strings do not nest; everything else that opens does.
    int depth = 0;
    // Tracks strings so that a text value such as "[[[" adds no depth. A backslash skips the byte
    // after it, so an escaped quote does not end the string.
    bool inString = false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            // Depth 32 passes and the 33rd open bracket is refused. The scan only counts: it does
            // not match bracket kinds or notice a missing close, which is left to the parser
            // below.
            if (++depth > kMaxDepth) {
                error = "lists and objects nest deeper than " + std::to_string(kMaxDepth) +
                        " levels (at byte " + std::to_string(i) + ")";
                return std::nullopt;
            }
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    // The library reports bad syntax by throwing; the catch turns that into the same nullopt and
    // message as the two checks above, so callers have one way to handle a fault.
    try {
        return nlohmann::json::parse(text.begin(), text.end());
    } catch (const nlohmann::json::exception& e) {
        error = e.what();
        return std::nullopt;
    }
}

bool JsonRead::AssetName(std::string_view name, bool allowFolders, std::string& error) {
    auto refuse = [&] {
        return Fail(error, "\"" + Short(name) + "\" is not an asset name: 1 to " +
                               std::to_string(kMaxNameLength) + " letters, digits, '_' or '-'" +
                               (allowFolders ? ", in parts joined by '/'" : ""));
    };
    if (!allowFolders) return ValidNamePart(name) ? true : refuse();
    // A folder part and the name together never make a path much longer than
    // a few names.
    if (name.size() > 4 * kMaxNameLength) return refuse();
    // For "music/song_1" the first part is bytes 0 to 4 and the next starts at 6. On the last part
    // `slash` is npos, and substr clamps the huge count to the end. A leading, doubled or trailing
    // '/' yields an empty part, which ValidNamePart refuses.
    size_t start = 0;
    while (true) {
        const size_t slash = name.find('/', start);
        if (!ValidNamePart(name.substr(start, slash - start))) return refuse();
        if (slash == std::string_view::npos) return true;
        start = slash + 1;
    }
}

// The two overloads chain: Path("song", "sections"), then index 2, then "bass" gives
// "song.sections[2].bass". An empty `where` stands for the top of the file and adds no leading
// dot.
std::string JsonRead::Path(std::string_view where, std::string_view key) {
    if (where.empty()) return std::string(key);
    return std::string(where) + "." + std::string(key);
}

std::string JsonRead::Path(std::string_view where, size_t index) {
    return std::string(where) + "[" + std::to_string(index) + "]";
}

std::string JsonRead::Quote(const nlohmann::json& v) {
    constexpr size_t kShown = 60;
    // Dumped on one line, with invalid UTF-8 replaced; the library's default handler would throw
    // here, in the middle of reporting another fault.
    std::string s = v.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    if (s.size() <= kShown) return s;
    size_t cut = kShown;
    // Never end inside a UTF-8 sequence.
    while (cut > 0 && (static_cast<unsigned char>(s[cut]) & 0xC0) == 0x80) --cut;
    s.resize(cut);
    return s + "...";
}

bool JsonRead::Object(const nlohmann::json& j, std::string_view where,
                      std::initializer_list<std::string_view> allowed, std::string& error) {
    const std::string place = where.empty() ? std::string("the file") : std::string(where);
    if (!j.is_object()) return Fail(error, place + ": expected an object, found " + Quote(j));
    // Stops at the first unknown key and lists the allowed ones, so a misspelling can be put right
    // from the message alone. It does not ask whether the allowed keys are present; that is up to
    // each field reader's `required`.
    for (const auto& [key, value] : j.items()) {
        if (std::find(allowed.begin(), allowed.end(), key) != allowed.end()) continue;
        std::string known;
        for (std::string_view k : allowed) known += (known.empty() ? "" : ", ") + std::string(k);
        return Fail(error, Path(where, Short(key)) + ": unknown key (known: " + known + ")");
    }
    return true;
}

bool JsonRead::Float(const nlohmann::json& obj, std::string_view key, std::string_view where,
                     bool required, float& out, std::string& error, float lo, float hi) {
    bool ok;
    const nlohmann::json* v = Find(obj, key, where, required, error, ok);
    if (!v) return ok;
    // Kind and range are tested apart so that the message fits: "4" in quotes is not a number,
    // while 7 against 0 .. 5 is "not a number from 0 to 5".
    if (!FiniteNumber(*v))
        return Fail(error, Path(where, key) + ": " + Quote(*v) + " is not a number");
    if (!InRange(*v, lo, hi))
        return Fail(error, Path(where, key) + ": " + Quote(*v) + " is not " + RangeText(lo, hi));
    out = v->get<float>();
    return true;
}

bool JsonRead::Int(const nlohmann::json& obj, std::string_view key, std::string_view where,
                   bool required, int& out, std::string& error, int lo, int hi) {
    bool ok;
    const nlohmann::json* v = Find(obj, key, where, required, error, ok);
    if (!v) return ok;
    // The test is on how the value was written: 3.0 is held as a floating-point number and
    // refused, although it is whole.
    if (!v->is_number_integer())
        return Fail(error, Path(where, key) + ": " + Quote(*v) + " is not a whole number");
    // Non-negative numbers are held unsigned and compared as such, so that
    // nothing above an int's range wraps into it.
    bool inRange;
    // The sign guards come before the casts, since a negative bound cast to uint64_t would turn
    // huge. With lo = -5 and hi = 10, the value 7 passes because lo <= 0 skips the lower test;
    // with hi = -1 no unsigned value passes.
    if (v->is_number_unsigned()) {
        const uint64_t u = v->get<uint64_t>();
        inRange = hi >= 0 && u <= uint64_t(hi) && (lo <= 0 || u >= uint64_t(lo));
    } else {
        const int64_t s = v->get<int64_t>();
        inRange = s >= lo && s <= hi;
    }
    if (!inRange)
        return Fail(error, Path(where, key) + ": " + Quote(*v) + " is not a whole number from " +
                               std::to_string(lo) + " to " + std::to_string(hi));
    // The range check has already put the value between two ints, so neither conversion can change
    // it.
    out = int(v->get<int64_t>());
    return true;
}

bool JsonRead::Bool(const nlohmann::json& obj, std::string_view key, std::string_view where,
                    bool required, bool& out, std::string& error) {
    bool ok;
    const nlohmann::json* v = Find(obj, key, where, required, error, ok);
    if (!v) return ok;
    if (!v->is_boolean())
        return Fail(error, Path(where, key) + ": " + Quote(*v) + " is not true or false");
    out = v->get<bool>();
    return true;
}

bool JsonRead::String(const nlohmann::json& obj, std::string_view key, std::string_view where,
                      bool required, std::string& out, std::string& error, size_t maxLength) {
    bool ok;
    const nlohmann::json* v = Find(obj, key, where, required, error, ok);
    if (!v) return ok;
    if (!v->is_string()) return Fail(error, Path(where, key) + ": " + Quote(*v) + " is not text");
    const auto& text = v->get_ref<const std::string&>();
    // size() counts bytes, so a letter that takes two bytes in UTF-8 uses up two of `maxLength`.
    if (text.size() > maxLength)
        return Fail(error, Path(where, key) + ": " + std::to_string(text.size()) +
                               " characters, more than " + std::to_string(maxLength));
    out = text;
    return true;
}

bool JsonRead::Name(const nlohmann::json& obj, std::string_view key, std::string_view where,
                    bool required, std::string& out, std::string& error) {
    std::string name;
    bool ok;
    const nlohmann::json* v = Find(obj, key, where, required, error, ok);
    if (!v) return ok;
    if (!v->is_string()) return Fail(error, Path(where, key) + ": " + Quote(*v) + " is not text");
    std::string fault;
    // AssetName writes to a separate string because its message knows only the name; the path is
    // put in front here before it reaches `error`.
    if (!AssetName(v->get_ref<const std::string&>(), false, fault))
        return Fail(error, Path(where, key) + ": " + fault);
    out = v->get<std::string>();
    return true;
}

bool JsonRead::List(const nlohmann::json& obj, std::string_view key, std::string_view where,
                    bool required, size_t maxCount, const nlohmann::json*& out,
                    std::string& error) {
    // Cleared before the lookup, so a caller that reuses one pointer cannot go on to walk an
    // earlier list after a fault or an absent key.
    out = nullptr;
    bool ok;
    const nlohmann::json* v = Find(obj, key, where, required, error, ok);
    if (!v) return ok;
    if (!v->is_array()) return Fail(error, Path(where, key) + ": " + Quote(*v) + " is not a list");
    if (v->size() > maxCount)
        return Fail(error, Path(where, key) + ": " + std::to_string(v->size()) +
                               " entries, more than " + std::to_string(maxCount));
    // Points into the caller's document instead of copying, so the document must outlive `out` and
    // stay unchanged. The entries themselves are unchecked; the caller has to read each one.
    out = v;
    return true;
}

bool JsonRead::Vec3(const nlohmann::json& obj, std::string_view key, std::string_view where,
                    bool required, engine::Vec3& out, std::string& error, float lo, float hi) {
    bool ok;
    const nlohmann::json* v = Find(obj, key, where, required, error, ok);
    if (!v) return ok;
    // The array and size tests come first, and all three parts must be finite numbers before the
    // range is looked at. `out` is assigned in one go at the end, so a bad third part cannot leave
    // it half changed.
    if (!v->is_array() || v->size() != 3 || !std::all_of(v->begin(), v->end(), FiniteNumber))
        return Fail(error, Path(where, key) + ": " + Quote(*v) + " is not [x, y, z]");
    if (!std::all_of(v->begin(), v->end(),
                     [&](const nlohmann::json& n) { return InRange(n, lo, hi); }))
        return Fail(error, Path(where, key) + ": " + Quote(*v) + " has a part that is not " +
                               RangeText(lo, hi));
    out = engine::Vec3((*v)[0].get<float>(), (*v)[1].get<float>(), (*v)[2].get<float>());
    return true;
}

// Inside the class, Color32, Vec3 and Gradient name these readers, so the types of the same names
// need the engine:: prefix.
bool JsonRead::Color32(const nlohmann::json& obj, std::string_view key, std::string_view where,
                       bool required, engine::Color32& out, std::string& error) {
    bool ok;
    const nlohmann::json* v = Find(obj, key, where, required, error, ok);
    if (!v) return ok;
    // A value that is not a string becomes nullopt, as does text FromHex cannot read, so both end
    // in the same message.
    std::optional<engine::Color> c =
        v->is_string() ? engine::FromHex(v->get<std::string>()) : std::nullopt;
    if (!c)
        return Fail(error,
                    Path(where, key) + ": " + Quote(*v) + " is not a colour like \"#FF3B5C\"");
    out = engine::ToColor32(*c);
    return true;
}

bool JsonRead::Gradient(const nlohmann::json& obj, std::string_view key, std::string_view where,
                        bool required, engine::Gradient& out, std::string& error) {
    bool ok;
    const nlohmann::json* v = Find(obj, key, where, required, error, ok);
    if (!v) return ok;
    const std::string place = Path(where, key);
    // Also establishes that the value is an object, which the find() in readKeys relies on.
    if (!Object(*v, place, {"colors", "alphas"}, error)) return false;

    // Both lists are gathered here first, and `out` is replaced only after both have passed, so a
    // fault in "alphas" does not leave the new colours behind.
    std::vector<engine::GradientColorKey> colors;
    std::vector<engine::GradientAlphaKey> alphas;
    // Does what the two lists share: the array check, the key limit, the pair shape and the time.
    // `add` judges and stores the value, returning false to refuse it. An absent list is no fault
    // and leaves its vector empty.
    auto readKeys = [&](std::string_view name, auto&& add) {
        auto it = v->find(std::string(name));
        if (it == v->end()) return true;
        const std::string list = Path(place, name);
        if (!it->is_array()) return Fail(error, list + ": expected a list of [value, time] pairs");
        if (it->size() > size_t(engine::Gradient::kMaxKeys))
            return Fail(error,
                        list + ": at most " + std::to_string(engine::Gradient::kMaxKeys) + " keys");
        for (size_t i = 0; i < it->size(); ++i) {
            const nlohmann::json& k = (*it)[i];
            // The size test must stand before k[1], as indexing a const array past its end is
            // undefined. For [0.5, 1.2] the time is outside 0 .. 1, so the pair is refused before
            // `add` sees it.
            if (!k.is_array() || k.size() != 2 || !InRange(k[1], 0.0, 1.0))
                return Fail(error, Path(list, i) + ": " + Quote(k) + " is not [value, time 0..1]");
            if (!add(k[0], k[1].get<float>()))
                return Fail(error, Path(list, i) + ": " + Quote(k[0]) + " is not a valid value");
        }
        return true;
    };
    // && skips "alphas" once "colors" has failed, so `error` keeps the first fault.
    const bool read = readKeys("colors",
                               [&](const nlohmann::json& value, float t) {
                                   std::optional<engine::Color> c =
                                       value.is_string() ? engine::FromHex(value.get<std::string>())
                                                         : std::nullopt;
                                   if (!c) return false;
                                   colors.push_back({*c, t});
                                   return true;
                               }) &&
                      readKeys("alphas", [&](const nlohmann::json& value, float t) {
                          if (!InRange(value, 0.0, 1.0)) return false;
                          alphas.push_back({value.get<float>(), t});
                          return true;
                      });
    if (!read) return false;
    out = engine::Gradient(std::move(colors), std::move(alphas));
    return true;
}

}  // namespace engine
