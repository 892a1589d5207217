#include "engine/core/resources.h"

#include <cstdlib>
#include <sstream>

#include <unistd.h>

namespace engine {
namespace {
std::filesystem::path& DataDirOverride() {
    static std::filesystem::path dir;
    return dir;
}

std::filesystem::path ExecutableDirectory() {
    char buf[4096];
    ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf - 1);
    if (n <= 0) return {};
    buf[n] = 0;
    return std::filesystem::path(buf).parent_path();
}
}  // namespace

std::filesystem::path Resources::DataDirectory() {
    if (!DataDirOverride().empty()) return DataDirOverride();
    if (const char* env = std::getenv("CHROMA_DATA_DIR"); env && *env) return env;
    static const std::filesystem::path found = [] {
        std::filesystem::path beside = ExecutableDirectory() / "data";
        std::error_code ec;
        if (std::filesystem::is_directory(beside, ec)) return beside;
        return std::filesystem::path(CHROMA_DATA_DIR);
    }();
    return found;
}

void Resources::SetDataDirectory(std::filesystem::path dir) { DataDirOverride() = std::move(dir); }

std::optional<nlohmann::json> Resources::ReadJson(const std::filesystem::path& relative, std::string& error) {
    const std::filesystem::path full = DataDirectory() / relative;
    std::ifstream in(full);
    if (!in) {
        error = "cannot open " + full.string();
        return std::nullopt;
    }
    try {
        return nlohmann::json::parse(in);
    } catch (const nlohmann::json::exception& e) {
        error = full.string() + ": " + e.what();
        return std::nullopt;
    }
}

void Resources::ReportMissing(const std::string& key, const std::string& message) {
    if (missing_.insert(key).second) Log::Error(message);
}

void Resources::RegisterTemplate(std::string name, TemplatePtr t) {
    auto& self = Here();
    self.missing_.erase("template|" + name);
    self.templates_[std::move(name)] = std::move(t);
}

TemplatePtr Resources::LoadTemplate(std::string_view name) {
    auto& self = Here();
    if (auto it = self.templates_.find(std::string(name)); it != self.templates_.end()) return it->second;
    self.ReportMissing("template|" + std::string(name),
                       "No template named '" + std::string(name) +
                           "' has been registered (register it with Resources::RegisterTemplate)");
    return nullptr;
}

void Resources::Clear() {
    auto& self = Here();
    self.assets_.clear();
    self.templates_.clear();
    self.missing_.clear();
}

}  // namespace engine
