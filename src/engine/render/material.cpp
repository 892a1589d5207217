// Properties live in two small flat lists, searched by name in order. Every
// change takes a new version from one process-wide counter (a copy gets one of
// its own too), so a version stands for one state of one material. The batch
// key is FNV-1a over the shader, queue and transparency, then over the sum of
// a hash per property other than the main colour: summing keeps the order the
// properties were added in from splitting batches, and -0 hashes as +0. It is
// worked out again only when the version has moved.
//
// FromJson reads one key at a time, each with its own check and message,
// refuses unknown keys, and bounds what a file may hold (64 properties per
// group, property names of at most JsonRead::kMaxNameLength characters, a
// name of at most 200), so a broken file costs little and says what is wrong.
#include "engine/render/material.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cfloat>
#include <cmath>
#include <cstring>

#include <nlohmann/json.hpp>

#include "engine/core/json_read.h"

#include "engine/math/vec.h"

namespace engine {
namespace {

// The explicit count must match the entries: a larger one would pad the array with empty views,
// and an empty shader name would then pass IsKnownShader. The order here is also the order the
// error text lists them in.
constexpr std::array<std::string_view, 6> kKnownShaders = {"Lit",      "Unlit", "Sky",
                                                           "Particle", "Trail", "Additive"};

// The return type follows list.data(), so a const list yields a pointer to const and one template
// serves getters and setters. Null means no such name. The pointer goes into the list's own
// storage, so it must not be kept across a push_back.
template <class List>
auto Find(List& list, std::string_view name) -> decltype(list.data()) {
    for (auto& p : list)
        if (p.name == name) return &p;
    return nullptr;
}

// Passing an earlier result as `h` continues that hash, so several fields chain into one as if
// their bytes were joined. With n of 0 it returns `h` unchanged.
uint64_t HashBytes(const void* data, size_t n, uint64_t h = 1469598103934665603ull) {
    const auto* p = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < n; ++i) h = (h ^ p[i]) * 1099511628211ull;
    return h;
}
uint64_t HashFloat(float f, uint64_t h) {
    // The comparison is true for both zeros, and the assignment then stores +0. Without it the
    // differing sign bit would give two keys to materials that SameLookApartFromColor, which
    // compares with ==, calls equal.
    if (f == 0.f) f = 0.f;  // -0 and +0 draw alike
    return HashBytes(&f, sizeof f, h);
}
uint64_t HashName(std::string_view s) {
    return HashBytes(s.data(), s.size());
}

std::string Quoted(std::string_view key) {
    return "\"" + std::string(key) + "\"";
}

std::string KnownShaderList() {
    std::string out;
    for (auto s : kKnownShaders) out += (out.empty() ? "" : ", ") + std::string(s);
    return out;
}

// Names shown in messages and kept per property; a material has a handful.
constexpr size_t kMaxText = 200;
constexpr size_t kMaxProperties = 64;

// Expects `group` to be an object already. The count is checked before the names are walked, so 64
// properties pass, 65 are refused at once, and an oversized group costs no loop. `error` is
// written only on failure.
bool FewProperties(const nlohmann::json& group, const char* key, std::string& error) {
    if (group.size() > kMaxProperties) {
        error = "\"" + std::string(key) + "\": " + std::to_string(group.size()) +
                " properties, more than " + std::to_string(kMaxProperties);
        return false;
    }
    for (const auto& [prop, value] : group.items()) {
        if (prop.empty() || prop.size() > JsonRead::kMaxNameLength) {
            error = "\"" + std::string(key) + "\": a property name of " +
                    std::to_string(prop.size()) + " characters (1 to " +
                    std::to_string(JsonRead::kMaxNameLength) + ")";
            return false;
        }
    }
    return true;
}

// A colour from hex text or an array of 3 or 4 numbers; on a fault sets `error`.
bool ReadColor(const nlohmann::json& value, const std::string& where, Color& out,
               std::string& error) {
    // Appended to the messages about the form of the value; a bad channel gets its own text
    // instead, naming its index.
    const std::string hint =
        " (write \"#RRGGBB\", \"#RRGGBBAA\" or [r, g, b] / [r, g, b, a] with channels 0..1)";
    if (value.is_string()) {
        const auto& text = value.get_ref<const std::string&>();
        if (auto c = FromHex(text)) {
            out = *c;
            return true;
        }
        error = where + ": " + JsonRead::Quote(value) + " is not a colour" + hint;
        return false;
    }
    if (value.is_array()) {
        if (value.size() != 3 && value.size() != 4) {
            error = where + ": a colour array needs 3 or 4 numbers, not " +
                    std::to_string(value.size()) + hint;
            return false;
        }
        // Alpha starts at 1, so a three-number array is opaque: [1, 0.5, 0] becomes (1, 0.5, 0,
        // 1).
        float ch[4] = {0.f, 0.f, 0.f, 1.f};
        for (size_t i = 0; i < value.size(); ++i) {
            const auto& v = value[i];
            // is_number has to come first, since get<double> throws on text or null. The range is
            // tested before narrowing to float, and a byte value such as 255 is refused rather
            // than scaled.
            if (!v.is_number() || !std::isfinite(v.get<double>()) || v.get<double>() < 0.0 ||
                v.get<double>() > 1.0) {
                error = where + "[" + std::to_string(i) + "]: " + v.dump() +
                        " is not a channel between 0 and 1" + " (for byte values use hex text)";
                return false;
            }
            ch[i] = v.get<float>();
        }
        out = {ch[0], ch[1], ch[2], ch[3]};
        return true;
    }
    error = where + ": " + value.dump() + " is not a colour" + hint;
    return false;
}

}  // namespace

// fetch_add hands back the value before the increment, so the first version is 1. Relaxed order is
// enough because callers need only distinct numbers; no other data is published through the
// counter.
uint32_t Material::NextVersion() {
    static std::atomic<uint32_t> next{1};
    return next.fetch_add(1, std::memory_order_relaxed);
}

// An exact, case-sensitive match: "Lit" is known, "lit" is not. FromJson asks this, while
// SetShader and Create take the name as given.
bool Material::IsKnownShader(std::string_view shader) {
    return std::find(kKnownShaders.begin(), kKnownShaders.end(), shader) != kKnownShaders.end();
}

// The version and the cached batch key are left out on purpose, so the copy doesn't share its
// source's version. A new property of the look has to be added by hand here, in operator=, in
// BatchKey and in SameLookApartFromColor.
Material::Material(const Material& other)
    : name(other.name),
      shader_(other.shader_),
      transparent_(other.transparent_),
      renderQueue_(other.renderQueue_),
      colors_(other.colors_),
      floats_(other.floats_) {}

Material& Material::operator=(const Material& other) {
    // Self-assignment changes nothing, so it keeps the version and with it the cached batch key.
    if (this != &other) {
        name = other.name;
        shader_ = other.shader_;
        transparent_ = other.transparent_;
        renderQueue_ = other.renderQueue_;
        colors_ = other.colors_;
        floats_ = other.floats_;
        Touch();
    }
    return *this;
}

std::shared_ptr<Material> Material::Create(std::string shader, Color color) {
    auto m = std::make_shared<Material>(std::move(shader));
    m->SetColor(color);
    return m;
}

void Material::SetShader(std::string shader) {
    shader_ = std::move(shader);
    Touch();
}

void Material::SetTransparent(bool transparent) {
    transparent_ = transparent;
    Touch();
}

// The automatic queue is worked out on each call rather than stored, so a later SetTransparent
// moves the material to the other queue unless one was set explicitly.
int Material::renderQueue() const {
    if (renderQueue_ != kQueueAuto) return renderQueue_;
    return transparent_ ? kQueueTransparent : kQueueGeometry;
}

void Material::SetRenderQueue(int queue) {
    // Any negative number goes back to automatic, so -5 and -1 mean the same; 0 is a real,
    // explicit queue.
    renderQueue_ = queue < 0 ? kQueueAuto : queue;
    Touch();
}

Color Material::GetColor(std::string_view property, Color fallback) const {
    const auto* p = Find(colors_, property);
    return p ? p->value : fallback;
}

// Overwriting in place keeps each name in the list once, which Find, returning the first match,
// relies on. The version moves even when the value is the same as before.
void Material::SetColor(std::string_view property, Color value) {
    if (auto* p = Find(colors_, property))
        p->value = value;
    else
        colors_.push_back({std::string(property), value});
    Touch();
}

bool Material::HasColor(std::string_view property) const {
    return Find(colors_, property) != nullptr;
}

float Material::GetFloat(std::string_view property, float fallback) const {
    const auto* p = Find(floats_, property);
    return p ? p->value : fallback;
}

void Material::SetFloat(std::string_view property, float value) {
    if (auto* p = Find(floats_, property))
        p->value = value;
    else
        floats_.push_back({std::string(property), value});
    Touch();
}

bool Material::HasFloat(std::string_view property) const {
    return Find(floats_, property) != nullptr;
}

std::shared_ptr<Material> Material::Clone() const {
    auto copy = std::make_shared<Material>(*this);
    copy->name = name + " (Instance)";
    return copy;
}

// Starting from a copy of `a` means the name, shader, transparency and queue are a's for every t,
// even 1; only colours and floats blend.
Material Material::Lerp(const Material& a, const Material& b, float t) {
    Material out(a);
    out.LerpProperties(a, b, t);
    return out;
}

// Properties of this material that neither `a` nor `b` has are left as they were.
void Material::LerpProperties(const Material& a, const Material& b, float t) {
    if (this == &a || this == &b) {
        // Reading a property of a while writing the same list would see
        // half-blended values; blend from copies instead.
        const Material ca(a), cb(b);
        // The copies are distinct from this object, so the nested call takes the normal path and
        // the recursion is one level deep.
        LerpProperties(ca, cb, t);
        return;
    }
    t = Clamp01(t);
    for (const auto& pa : a.colors_) {
        const auto* pb = Find(b.colors_, pa.name);
        // The engine:: prefix is needed because Material::Lerp hides the free function inside this
        // class. With 0.2 in `a`, 0.6 in `b` and t of 0.5 a channel becomes 0.4; a property
        // missing from `b` keeps a's value.
        SetColor(pa.name, pb ? engine::Lerp(pa.value, pb->value, t) : pa.value);
    }
    // What only `b` has is taken whole at any t, even 0, as there is nothing to blend it from.
    for (const auto& pb : b.colors_)
        if (!Find(a.colors_, pb.name)) SetColor(pb.name, pb.value);
    for (const auto& pa : a.floats_) {
        const auto* pb = Find(b.floats_, pa.name);
        SetFloat(pa.name, pb ? engine::Lerp(pa.value, pb->value, t) : pa.value);
    }
    for (const auto& pb : b.floats_)
        if (!Find(a.floats_, pb.name)) SetFloat(pb.name, pb.value);
}

uint64_t Material::BatchKey() const {
    if (batchKeyVersion_ == version_) return batchKey_;
    uint64_t h = HashName(shader_);
    // The effective queue is hashed, not the stored one, so an automatic queue and the same number
    // set by hand give one key.
    const int queue = renderQueue();
    h = HashBytes(&queue, sizeof queue, h);
    h = HashBytes(&transparent_, sizeof transparent_, h);
    // Summed per property, so that the order properties were added in does not
    // split batches.
    uint64_t sum = 0;
    for (const auto& c : colors_) {
        if (c.name == kMainColor) continue;
        uint64_t p = HashName(c.name);
        // Channels are chained, not summed, so swapping red and blue changes the hash. Only whole
        // properties are order-free.
        for (float ch : {c.value.r, c.value.g, c.value.b, c.value.a}) p = HashFloat(ch, p);
        sum += p;
    }
    // The XOR starts a float from a different hash than a colour of the same name.
    for (const auto& f : floats_)
        sum += HashFloat(f.value, HashName(f.name) ^ 0x9e3779b97f4a7c15ull);
    batchKey_ = HashBytes(&sum, sizeof sum, h);
    batchKeyVersion_ = version_;
    return batchKey_;
}

// Compares the real values, where equal batch keys could still be a hash collision. The material's
// name plays no part.
bool Material::SameLookApartFromColor(const Material& other) const {
    if (shader_ != other.shader_ || transparent_ != other.transparent_ ||
        renderQueue() != other.renderQueue())
        return false;
    // Checks one direction only: everything in x is in y with an equal value. If y has one float
    // more this still returns true, hence the second call with the sides swapped.
    auto covers = [](const Material& x, const Material& y) {
        for (const auto& c : x.colors_) {
            if (c.name == kMainColor) continue;
            const auto* o = Find(y.colors_, c.name);
            if (!o || !(o->value == c.value)) return false;
        }
        for (const auto& f : x.floats_) {
            const auto* o = Find(y.floats_, f.name);
            if (!o || o->value != f.value) return false;
        }
        return true;
    };
    return covers(*this, other) && covers(other, *this);
}

// Each call makes a new material, so changing one fallback does not touch another.
std::shared_ptr<Material> Material::Fallback() {
    auto m = Create("Lit", Color::White());
    m->name = "plain";
    return m;
}

// Stops at the first fault, returning null with `error` set; on success `error` is left alone.
// Keys that are absent keep the defaults of a new Material, so {} is valid.
std::shared_ptr<Material> Material::FromJson(const nlohmann::json& json, std::string& error) {
    if (!json.is_object()) {
        error =
            "a material file holds one JSON object, like {\"shader\": \"Lit\", \"colors\": "
            "{\"_Color\": \"#FFFFFF\"}}";
        return nullptr;
    }
    auto m = std::make_shared<Material>();
    for (const auto& [key, value] : json.items()) {
        if (key == "shader") {
            if (!value.is_string() || !IsKnownShader(value.get_ref<const std::string&>())) {
                error = "\"shader\": " + value.dump() +
                        " is not a shader (known: " + KnownShaderList() + ")";
                return nullptr;
            }
            // Fields are written directly rather than through setters, so the whole load takes one
            // Touch at the end.
            m->shader_ = value.get<std::string>();
        } else if (key == "name") {
            if (!value.is_string() || value.get_ref<const std::string&>().size() > kMaxText) {
                error = "\"name\": " + JsonRead::Quote(value) + " is not text of at most " +
                        std::to_string(kMaxText) + " characters";
                return nullptr;
            }
            m->name = value.get<std::string>();
        } else if (key == "transparent") {
            if (!value.is_boolean()) {
                error = "\"transparent\": " + value.dump() + " is not true or false";
                return nullptr;
            }
            m->transparent_ = value.get<bool>();
        } else if (key == "renderQueue") {
            // The range is tested as int64_t, before narrowing to int could wrap a huge number
            // into it. 2.0 is refused as not an integer, and so is -1: automatic is had by leaving
            // the key out.
            if (!value.is_number_integer() || value.get<int64_t>() < 0 ||
                value.get<int64_t>() > 5000) {
                error =
                    "\"renderQueue\": " + value.dump() + " is not a whole number from 0 to 5000";
                return nullptr;
            }
            m->renderQueue_ = value.get<int>();
        } else if (key == "colors") {
            if (!value.is_object()) {
                error = "\"colors\": " + value.dump() + " is not an object of name: colour";
                return nullptr;
            }
            if (!FewProperties(value, "colors", error)) return nullptr;
            for (const auto& [prop, c] : value.items()) {
                Color color;
                if (!ReadColor(c, "\"colors\"." + Quoted(prop), color, error)) return nullptr;
                // Appending without a Find is enough, since a JSON object holds each name once.
                m->colors_.push_back({prop, color});
            }
        } else if (key == "floats") {
            if (!value.is_object()) {
                error = "\"floats\": " + value.dump() + " is not an object of name: number";
                return nullptr;
            }
            if (!FewProperties(value, "floats", error)) return nullptr;
            for (const auto& [prop, f] : value.items()) {
                // 1e39 is finite as a double but beyond FLT_MAX, so it is refused here rather than
                // converted out of range below.
                if (!f.is_number() || !std::isfinite(f.get<double>()) ||
                    std::fabs(f.get<double>()) > FLT_MAX) {
                    error = "\"floats\"." + Quoted(prop) + ": " + JsonRead::Quote(f) +
                            " is not a number";
                    return nullptr;
                }
                m->floats_.push_back({prop, f.get<float>()});
            }
        } else {
            // Refusing unknown keys makes a misspelling such as "colour" an error instead of a
            // setting that is silently ignored.
            error = Quoted(key) +
                    " is not a material key (known: shader, colors, floats, transparent, "
                    "renderQueue, name)";
            return nullptr;
        }
    }
    m->Touch();
    return m;
}

}  // namespace engine
