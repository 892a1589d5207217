// Resources: assets loaded by name, cached per world.
//
// A type T becomes loadable from the data folder by giving it
//     static constexpr const char* kResourceFolder = "materials";
//     static std::shared_ptr<T> FromJson(const nlohmann::json& j, std::string& error);
// and Load<T>("ball0") then reads <data>/materials/ball0.json once. Assets
// made in code (synthesised clips, templates built by the scene builders) are
// registered with Add<T> / RegisterTemplate, or made on demand by a factory.
// A name that resolves to nothing logs one clear error (once per name) and
// returns an empty pointer; a broken file names the file and the fault.
// A name is checked (engine::JsonRead::AssetName) before a path is made from
// it, and a refusal is remembered: the file is not read again and the fault
// is not logged again in the same world. A type that gives
//     static std::shared_ptr<T> Fallback();
// gets that in place of a broken file (a plain material for a broken one).
#pragma once

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <unordered_set>

#include <nlohmann/json.hpp>

#include "engine/core/json_read.h"
#include "engine/core/log.h"
#include "engine/core/template.h"
#include "engine/core/world.h"

namespace engine {

template <class T>
concept HasFallback = requires {
    { T::Fallback() } -> std::convertible_to<std::shared_ptr<T>>;
};

template <class T>
concept JsonResource = requires(const nlohmann::json& j, std::string& error) {
    { T::kResourceFolder } -> std::convertible_to<const char*>;
    { T::FromJson(j, error) } -> std::convertible_to<std::shared_ptr<T>>;
};

class Resources : public WorldService {
  public:
    explicit Resources(World& world) : WorldService(world) {}

    // The folder that holds the game's data files: $CHROMA_DATA_DIR, else a
    // "data" folder beside the executable, else the source tree's data folder.
    static std::filesystem::path DataDirectory();
    static void SetDataDirectory(std::filesystem::path dir);

    // Reads and parses a JSON file below the data folder. On failure returns
    // nullopt and sets `error` to a message naming the file and the fault: no
    // file, a folder in its place, a file too large or nested too deep, text
    // that is not JSON, or a top level that is not an object (every data file
    // is one object).
    static std::optional<nlohmann::json> ReadJson(const std::filesystem::path& relative,
                                                  std::string& error);

    // Logs a data fault once per world: a reader that runs at every level
    // load reports its broken file once. When the data folder itself is
    // missing, that is the one fault logged, in place of every file's.
    static void ReportFault(std::string_view message);

    template <class T>
    static std::shared_ptr<T> Load(std::string_view name) {
        return Here().LoadImpl<T>(name);
    }
    template <class T>
    static void Add(std::string name, std::shared_ptr<T> asset) {
        auto& self = Here();
        Key key{std::type_index(typeid(T)), std::move(name)};
        self.missing_.erase(key.Text());
        self.assets_[key.type][key.name] = std::move(asset);
    }
    // A factory makes assets of T on demand from their name (returns null for
    // names it does not know).
    template <class T>
    static void SetFactory(std::function<std::shared_ptr<T>(std::string_view)> factory) {
        Here().factories_[std::type_index(typeid(T))] =
            [f = std::move(factory)](std::string_view n) -> std::shared_ptr<void> { return f(n); };
    }

    static void RegisterTemplate(std::string name, TemplatePtr t);
    static TemplatePtr LoadTemplate(std::string_view name);
    // Forgets everything cached (tests, and the designer's reload).
    static void Clear();

  private:
    struct Key {
        std::type_index type;
        std::string name;
        std::string Text() const { return std::string(type.name()) + "|" + name; }
    };
    static Resources& Here() { return World::Current().Service<Resources>(); }
    void ReportMissing(const std::string& key, const std::string& message, bool fromData = true);

    template <class T>
    std::shared_ptr<T> LoadImpl(std::string_view name) {
        // The cached path looks up by the name's view and builds no strings,
        // so loading a skin on every spawn does not allocate.
        auto& byName = assets_[std::type_index(typeid(T))];
        if (auto it = byName.find(name); it != byName.end())
            return std::static_pointer_cast<T>(it->second);
        Key key{std::type_index(typeid(T)), std::string(name)};
        const std::string k = key.Text();
        if (auto f = factories_.find(key.type); f != factories_.end()) {
            if (auto made = f->second(name)) {
                byName[key.name] = made;
                return std::static_pointer_cast<T>(made);
            }
        }
        if constexpr (JsonResource<T>) {
            std::string nameError;
            if (!JsonRead::AssetName(name, true, nameError)) {
                ReportMissing(k,
                              std::string("No resource ") + T::kResourceFolder + ": " + nameError);
                return nullptr;
            }
            std::filesystem::path rel =
                std::filesystem::path(T::kResourceFolder) / (std::string(name) + ".json");
            std::error_code ec;
            if (!std::filesystem::exists(DataDirectory() / rel, ec)) {
                ReportMissing(k, "No resource named '" + std::string(name) + "' (looked for " +
                                     (DataDirectory() / rel).string() + ")");
                return nullptr;
            }
            std::string error;
            auto json = ReadJson(rel, error);
            std::shared_ptr<T> asset;
            if (json) {
                try {
                    asset = T::FromJson(*json, error);
                } catch (const std::exception& e) {
                    error = e.what();
                }
            }
            if (!asset) {
                std::string message = "Resource '" + std::string(name) + "' in " +
                                      (DataDirectory() / rel).string() + " is broken: " + error;
                // The refusal is kept, so a skin loaded at every spawn reads its
                // broken file once.
                if constexpr (HasFallback<T>) {
                    asset = T::Fallback();
                    message += " (a plain one is used instead)";
                }
                byName[key.name] = asset;
                ReportMissing(k, message);
                return asset;
            }
            byName[key.name] = asset;
            return asset;
        } else {
            ReportMissing(k, "No resource named '" + std::string(name) + "' has been registered",
                          false);
            return nullptr;
        }
    }

    struct NameHash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const noexcept {
            return std::hash<std::string_view>{}(s);
        }
    };
    using NameMap =
        std::unordered_map<std::string, std::shared_ptr<void>, NameHash, std::equal_to<>>;
    std::unordered_map<std::type_index, NameMap> assets_;
    std::unordered_map<std::type_index, std::function<std::shared_ptr<void>(std::string_view)>>
        factories_;
    std::unordered_map<std::string, TemplatePtr> templates_;
    std::unordered_set<std::string> missing_;
};

}  // namespace engine
