// Where the data folder is (an override, $CHROMA_DATA_DIR, a data/ folder
// beside the executable, else the source tree's), reading one data file under
// the file-size and JSON gates, and the once-per-name fault reports. A missing
// data folder is reported once, in place of every file it would have held.
#include "engine/core/resources.h"

#include <cstdlib>
#include <sstream>
#include <system_error>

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

void Resources::SetDataDirectory(std::filesystem::path dir) {
    DataDirOverride() = std::move(dir);
}

std::optional<nlohmann::json> Resources::ReadJson(const std::filesystem::path& relative,
                                                  std::string& error) {
    const std::filesystem::path full = DataDirectory() / relative;
    auto fail = [&](const std::string& fault) {
        error = full.string() + ": " + fault;
        return std::nullopt;
    };
    // Asked first, without exceptions: opening a folder as a file "works" and
    // only fails at the first read, with an exception.
    std::error_code ec;
    const std::filesystem::file_status status = std::filesystem::status(full, ec);
    if (!std::filesystem::exists(status)) return fail("cannot open it: no such file");
    if (std::filesystem::is_directory(status))
        return fail("a folder stands where the data file should be");
    if (!std::filesystem::is_regular_file(status)) return fail("not a regular file");
    const std::uintmax_t size = std::filesystem::file_size(full, ec);
    if (ec) return fail("cannot be read (" + ec.message() + ")");
    if (size > JsonRead::kMaxFileBytes)
        return fail(std::to_string(size) + " bytes, more than the " +
                    std::to_string(JsonRead::kMaxFileBytes) + " a data file may hold");
    std::ifstream in(full, std::ios::binary);
    if (!in) return fail("cannot be opened");
    // One byte past the cap, so that a file that grew since it was measured is
    // still refused.
    std::string text(size_t(size) + 1, '\0');
    in.read(text.data(), std::streamsize(text.size()));
    if (in.bad()) return fail("cannot be read");
    text.resize(size_t(in.gcount()));
    std::string fault;
    std::optional<nlohmann::json> json = JsonRead::Parse(text, fault);
    if (!json) return fail(fault);
    if (!json->is_object())
        return fail("a data file holds one JSON object, not " + JsonRead::Quote(*json));
    return json;
}

namespace {
// The data folder, when it is missing: what every fault is reported as.
std::optional<std::string> MissingDataFolder() {
    const std::filesystem::path dir = Resources::DataDirectory();
    std::error_code ec;
    if (std::filesystem::is_directory(dir, ec)) return std::nullopt;
    return "The data folder " + dir.string() +
           " is missing or not a folder: the game runs without its designed data "
           "(set CHROMA_DATA_DIR to the game's data folder)";
}
}  // namespace

void Resources::ReportFault(std::string_view message) {
    World* world = World::TryCurrent();
    if (!world) {
        Log::Error(message);
        return;
    }
    world->Service<Resources>().ReportMissing("fault|" + std::string(message),
                                              std::string(message));
}

void Resources::ReportMissing(const std::string& key, const std::string& message, bool fromData) {
    if (std::optional<std::string> folder = fromData ? MissingDataFolder() : std::nullopt) {
        if (missing_.insert("data folder|" + *folder).second) Log::Error(*folder);
        return;
    }
    if (missing_.insert(key).second) Log::Error(message);
}

void Resources::RegisterTemplate(std::string name, TemplatePtr t) {
    auto& self = Here();
    self.missing_.erase("template|" + name);
    self.templates_[std::move(name)] = std::move(t);
}

TemplatePtr Resources::LoadTemplate(std::string_view name) {
    auto& self = Here();
    if (auto it = self.templates_.find(std::string(name)); it != self.templates_.end())
        return it->second;
    self.ReportMissing("template|" + std::string(name),
                       "No template named '" + std::string(name) +
                           "' has been registered (register it with Resources::RegisterTemplate)",
                       false);
    return nullptr;
}

void Resources::Clear() {
    auto& self = Here();
    self.assets_.clear();
    self.templates_.clear();
    self.missing_.clear();
}

}  // namespace engine
