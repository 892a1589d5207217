// JsonRead: strict reads of the designer's JSON, shared by every data reader of
// the engine and the game, with faults that name the place
// ("spawns[3].red: x 5 is outside ...").
//
// A data file goes through two gates. Parse() takes the file's text and
// refuses what no reader should ever walk: more than kMaxFileBytes, nesting
// deeper than kMaxDepth (a pre-scan counts brackets outside strings before the
// parser recurses, so a file of a million "[" is one error, not a stack
// overflow), or text that is not JSON. Then each reader checks every field it
// takes with the readers below.
//
// Every field reader takes the object, the key, the path of the object (for
// the message) and the error string; it returns false and writes the error on
// a fault, and leaves `out` alone when an optional key is absent. Numbers are
// checked against the range the caller gives before they are converted, so
// 2^32+15 is refused instead of read as 15 and 1e300 is refused instead of
// turning into an infinite float; NaN and infinities are never numbers.
// Unknown keys are faults too: a misspelt "spaws" would otherwise drop a whole
// level's content without a word.
#pragma once

#include <cfloat>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/math/color.h"
#include "engine/math/gradient.h"
#include "engine/math/vec.h"

namespace engine {

class JsonRead {
  public:
    JsonRead() = delete;

    // The largest data file read; the biggest level is a few kilobytes.
    static constexpr size_t kMaxFileBytes = size_t(1) << 20;
    // The deepest nesting of lists and objects in a data file; no file needs
    // more than a handful.
    static constexpr int kMaxDepth = 32;
    // The longest text field unless the reader asks for less.
    static constexpr size_t kMaxText = 4096;
    // The longest asset name: a name becomes a file name.
    static constexpr size_t kMaxNameLength = 64;

    // Parses one data file's text. On a fault returns nullopt and sets `error`
    // to the fault (the caller adds the file).
    static std::optional<nlohmann::json> Parse(std::string_view text, std::string& error);

    // True when `name` may become a file name below the data folder: 1 to
    // kMaxNameLength letters, digits, '_' or '-', and with `allowFolders`
    // several such parts joined by single '/' (never "..", never a leading or
    // trailing '/'). Checked before any path is made from it.
    static bool AssetName(std::string_view name, bool allowFolders, std::string& error);

    // "where.key", or "key" at the top.
    static std::string Path(std::string_view where, std::string_view key);
    static std::string Path(std::string_view where, size_t index);

    // The value is an object whose keys are all among `allowed`.
    static bool Object(const nlohmann::json& j, std::string_view where,
                       std::initializer_list<std::string_view> allowed, std::string& error);

    // A finite number inside lo .. hi (both included).
    static bool Float(const nlohmann::json& obj, std::string_view key, std::string_view where,
                      bool required, float& out, std::string& error, float lo = -FLT_MAX,
                      float hi = FLT_MAX);
    // A whole number inside lo .. hi (both included); never narrowed.
    static bool Int(const nlohmann::json& obj, std::string_view key, std::string_view where,
                    bool required, int& out, std::string& error, int lo = INT_MIN,
                    int hi = INT_MAX);
    static bool Bool(const nlohmann::json& obj, std::string_view key, std::string_view where,
                     bool required, bool& out, std::string& error);
    // Text of at most `maxLength` bytes.
    static bool String(const nlohmann::json& obj, std::string_view key, std::string_view where,
                       bool required, std::string& out, std::string& error,
                       size_t maxLength = kMaxText);
    // Text that is an asset name (see AssetName; no folders).
    static bool Name(const nlohmann::json& obj, std::string_view key, std::string_view where,
                     bool required, std::string& out, std::string& error);
    // A list of at most `maxCount` entries; `out` is null when an optional
    // list is absent.
    static bool List(const nlohmann::json& obj, std::string_view key, std::string_view where,
                     bool required, size_t maxCount, const nlohmann::json*& out,
                     std::string& error);
    // [x, y, z], each finite and inside lo .. hi.
    static bool Vec3(const nlohmann::json& obj, std::string_view key, std::string_view where,
                     bool required, engine::Vec3& out, std::string& error, float lo = -FLT_MAX,
                     float hi = FLT_MAX);
    // "#RRGGBB" / "#RRGGBBAA".
    static bool Color32(const nlohmann::json& obj, std::string_view key, std::string_view where,
                        bool required, engine::Color32& out, std::string& error);
    // {"colors": [["#RRGGBB", t], ...], "alphas": [[a, t], ...]}
    static bool Gradient(const nlohmann::json& obj, std::string_view key, std::string_view where,
                         bool required, engine::Gradient& out, std::string& error);

    // A short quote of a value for a message: a 20,000-character name is not
    // copied into the log whole.
    static std::string Quote(const nlohmann::json& v);
};

}  // namespace engine
