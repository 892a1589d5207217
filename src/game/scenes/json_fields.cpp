/*
 * Reads typed values out of parsed JSON and refuses anything of the wrong shape, with a message
 * that names the place and, for a bad value, quotes it. The field readers share one contract: look
 * the key up through Find, check the value's type and range, and write the out parameter only once
 * the value has passed. An absent optional key counts as success and leaves out as the caller set
 * it, so defaults go in before the call. Object is the separate check for misspelled or unexpected
 * keys. On success the error text is left untouched.
 */
#include "game/scenes/json_fields.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

namespace {

// Returns false so that a reader can record its message and give up in one return statement. Any
// earlier text in error is replaced.
bool Fail(std::string& error, std::string text) {
    error = std::move(text);
    return false;
}

// Finds the key; false (with an error when required) when it is absent.
const nlohmann::json* Find(const nlohmann::json& obj, std::string_view key, std::string_view where,
                           bool required, std::string& error, bool& ok) {
    // A null result has two meanings, and ok tells them apart: true for an optional key that is
    // absent, false for a required one. Looking in a value that is not an object also ends here as
    // absent; Object is what reports the wrong type.
    ok = true;
    auto it = obj.find(std::string(key));
    if (it != obj.end()) return &*it;
    if (required) ok = Fail(error, JsonFields::Path(where, key) + ": missing");
    return nullptr;
}

// Integers pass as well as decimals. The type test must come first, since get throws on a value
// that is not a number.
bool FiniteNumber(const nlohmann::json& v) {
    return v.is_number() && std::isfinite(v.get<double>());
}

}  // namespace

// Paths grow as readers descend: "trail" and "colors" give "trail.colors", while an empty where
// gives just "colors", with no leading dot.
std::string JsonFields::Path(std::string_view where, std::string_view key) {
    if (where.empty()) return std::string(key);
    return std::string(where) + "." + std::string(key);
}

// Entries count from zero, as in the code: index 1 of "trail.colors" gives "trail.colors[1]".
std::string JsonFields::Path(std::string_view where, size_t index) {
    return std::string(where) + "[" + std::to_string(index) + "]";
}

// Checks only that j is an object with no keys beyond the allowed ones; whether a required key is
// present is left to the field readers. Without this, a misspelled optional key would pass as
// absent and its default would quietly stand.
bool JsonFields::Object(const nlohmann::json& j, std::string_view where,
                        std::initializer_list<std::string_view> allowed, std::string& error) {
    const std::string place = where.empty() ? std::string("the file") : std::string(where);
    if (!j.is_object()) return Fail(error, place + ": expected an object, found " + j.dump());
    for (const auto& [key, value] : j.items()) {
        if (std::find(allowed.begin(), allowed.end(), key) != allowed.end()) continue;
        std::string known;
        for (std::string_view k : allowed) known += (known.empty() ? "" : ", ") + std::string(k);
        return Fail(error, Path(where, key) + ": unknown key (known: " + known + ")");
    }
    return true;
}

bool JsonFields::Float(const nlohmann::json& obj, std::string_view key, std::string_view where,
                       bool required, float& out, std::string& error) {
    bool ok;
    const nlohmann::json* v = Find(obj, key, where, required, error, ok);
    // With no value, ok is already the answer: true keeps the caller's default, false comes with
    // Find's "missing" error.
    if (!v) return ok;
    if (!FiniteNumber(*v)) return Fail(error, Path(where, key) + ": " + v->dump() + " is not a number");
    out = v->get<float>();
    return true;
}

bool JsonFields::Int(const nlohmann::json& obj, std::string_view key, std::string_view where,
                     bool required, int& out, std::string& error) {
    bool ok;
    const nlohmann::json* v = Find(obj, key, where, required, error, ok);
    if (!v) return ok;
    // The test is on how the number is stored, not its value: 3 passes, but 3.0 is parsed as a
    // floating-point number and is refused.
    if (!v->is_number_integer())
        return Fail(error, Path(where, key) + ": " + v->dump() + " is not a whole number");
    out = v->get<int>();
    return true;
}

bool JsonFields::Bool(const nlohmann::json& obj, std::string_view key, std::string_view where,
                      bool required, bool& out, std::string& error) {
    bool ok;
    const nlohmann::json* v = Find(obj, key, where, required, error, ok);
    if (!v) return ok;
    // Only true and false pass; 0, 1 and "true" are refused.
    if (!v->is_boolean()) return Fail(error, Path(where, key) + ": " + v->dump() + " is not true or false");
    out = v->get<bool>();
    return true;
}

bool JsonFields::String(const nlohmann::json& obj, std::string_view key, std::string_view where,
                        bool required, std::string& out, std::string& error) {
    bool ok;
    const nlohmann::json* v = Find(obj, key, where, required, error, ok);
    if (!v) return ok;
    if (!v->is_string()) return Fail(error, Path(where, key) + ": " + v->dump() + " is not text");
    out = v->get<std::string>();
    return true;
}

bool JsonFields::Vec3(const nlohmann::json& obj, std::string_view key, std::string_view where,
                      bool required, engine::Vec3& out, std::string& error) {
    bool ok;
    const nlohmann::json* v = Find(obj, key, where, required, error, ok);
    if (!v) return ok;
    // The array and size tests run before the elements are looked at, so the three indexed reads
    // below always have an element.
    if (!v->is_array() || v->size() != 3 || !std::all_of(v->begin(), v->end(), FiniteNumber))
        return Fail(error, Path(where, key) + ": " + v->dump() + " is not [x, y, z]");
    out = engine::Vec3((*v)[0].get<float>(), (*v)[1].get<float>(), (*v)[2].get<float>());
    return true;
}

bool JsonFields::Color32(const nlohmann::json& obj, std::string_view key, std::string_view where,
                         bool required, engine::Color32& out, std::string& error) {
    bool ok;
    const nlohmann::json* v = Find(obj, key, where, required, error, ok);
    if (!v) return ok;
    // A value that is not a string becomes an empty optional, so it shares the error for text that
    // FromHex cannot read.
    std::optional<engine::Color> c = v->is_string() ? engine::FromHex(v->get<std::string>()) : std::nullopt;
    if (!c) return Fail(error, Path(where, key) + ": " + v->dump() + " is not a colour like \"#FF3B5C\"");
    out = engine::ToColor32(*c);
    return true;
}

// Reads an object holding two optional lists of [value, time] pairs, "colors" and "alphas". Both
// are gathered in local vectors and out is replaced only after both have passed, so a bad entry
// never leaves a half-read gradient.
bool JsonFields::Gradient(const nlohmann::json& obj, std::string_view key, std::string_view where,
                          bool required, engine::Gradient& out, std::string& error) {
    bool ok;
    const nlohmann::json* v = Find(obj, key, where, required, error, ok);
    if (!v) return ok;
    const std::string place = Path(where, key);
    if (!Object(*v, place, {"colors", "alphas"}, error)) return false;

    std::vector<engine::GradientColorKey> colors;
    std::vector<engine::GradientAlphaKey> alphas;
    // Checks what the two lists share, the pair shape, key count and time range, and hands each
    // value to add, which judges and stores it. An absent list is a success that leaves its vector
    // empty.
    auto readKeys = [&](std::string_view name, auto&& add) {
        auto it = v->find(std::string(name));
        if (it == v->end()) return true;
        const std::string list = Path(place, name);
        if (!it->is_array()) return Fail(error, list + ": expected a list of [value, time] pairs");
        if (it->size() > size_t(engine::Gradient::kMaxKeys))
            return Fail(error, list + ": at most " + std::to_string(engine::Gradient::kMaxKeys) + " keys");
        for (size_t i = 0; i < it->size(); ++i) {
            const nlohmann::json& k = (*it)[i];
            // The order matters: size is known to be 2 before k[1] is read, and k[1] is known to
            // be a number before it is compared. Both ends count, so times 0 and 1 are accepted.
            if (!k.is_array() || k.size() != 2 || !FiniteNumber(k[1]) || k[1].get<float>() < 0.f ||
                k[1].get<float>() > 1.f)
                return Fail(error, Path(list, i) + ": " + k.dump() + " is not [value, time 0..1]");
            if (!add(k[0], k[1].get<float>()))
                return Fail(error, Path(list, i) + ": " + k[0].dump() + " is not a valid value");
        }
        return true;
    };
    // The && stops at the first bad list, so an error in "colors" is not overwritten by one from
    // "alphas".
    const bool read =
        readKeys("colors",
                 [&](const nlohmann::json& value, float t) {
                     std::optional<engine::Color> c =
                         value.is_string() ? engine::FromHex(value.get<std::string>()) : std::nullopt;
                     if (!c) return false;
                     colors.push_back({*c, t});
                     return true;
                 }) &&
        readKeys("alphas", [&](const nlohmann::json& value, float t) {
            // An alpha is a fraction from 0 to 1, ends included: 0.5 passes, 128 is refused.
            if (!FiniteNumber(value) || value.get<float>() < 0.f || value.get<float>() > 1.f) return false;
            alphas.push_back({value.get<float>(), t});
            return true;
        });
    if (!read) return false;
    out = engine::Gradient(std::move(colors), std::move(alphas));
    return true;
}
