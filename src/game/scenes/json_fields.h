// JsonFields: strict reads of the designer's JSON, with faults that name the
// place ("spawns[3].red: x 5 is outside ...").
//
// Every reader takes the object, the key, the path of the object (for the
// message) and the error string; it returns false and writes the error on a
// fault, and leaves `out` alone when an optional key is absent. Unknown keys
// are faults too: a misspelt "spaws" would otherwise drop a whole level's
// content without a word.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/math/color.h"
#include "engine/math/gradient.h"
#include "engine/math/vec.h"

class JsonFields {
  public:
    JsonFields() = delete;

    // "where.key", or "key" at the top.
    static std::string Path(std::string_view where, std::string_view key);
    static std::string Path(std::string_view where, size_t index);

    // The value is an object whose keys are all among `allowed`.
    static bool Object(const nlohmann::json& j, std::string_view where,
                       std::initializer_list<std::string_view> allowed, std::string& error);

    static bool Float(const nlohmann::json& obj, std::string_view key, std::string_view where,
                      bool required, float& out, std::string& error);
    static bool Int(const nlohmann::json& obj, std::string_view key, std::string_view where,
                    bool required, int& out, std::string& error);
    static bool Bool(const nlohmann::json& obj, std::string_view key, std::string_view where,
                     bool required, bool& out, std::string& error);
    static bool String(const nlohmann::json& obj, std::string_view key, std::string_view where,
                       bool required, std::string& out, std::string& error);
    // [x, y, z].
    static bool Vec3(const nlohmann::json& obj, std::string_view key, std::string_view where,
                     bool required, engine::Vec3& out, std::string& error);
    // "#RRGGBB" / "#RRGGBBAA".
    static bool Color32(const nlohmann::json& obj, std::string_view key, std::string_view where,
                        bool required, engine::Color32& out, std::string& error);
    // {"colors": [["#RRGGBB", t], ...], "alphas": [[a, t], ...]}
    static bool Gradient(const nlohmann::json& obj, std::string_view key, std::string_view where,
                         bool required, engine::Gradient& out, std::string& error);
};
