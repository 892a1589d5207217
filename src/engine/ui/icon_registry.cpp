// A short list behind a mutex: it is read when an atlas is baked and when an
// icon is painted for a test, never per frame.
#include "engine/ui/icon_registry.h"

#include <mutex>

#include "engine/core/log.h"
#include "engine/ui/icon_sdf.h"

namespace engine {
namespace {

// Keeps a process-wide list of named distance functions behind one mutex, with a fixed table of
// the engine's own icons beside it. Registering appends to the list and raises the generation
// under the same lock; lookup and listing read the list first and fall back to the table.
struct Registry {
    std::mutex mutex;
    std::vector<IconRegistry::Entry> icons;
    uint64_t generation = 0;
};

// Built on the first call, so registering from another file's static initialiser works too.
Registry& TheRegistry() {
    static Registry registry;
    return registry;
}

constexpr struct {
    const char* name;
    IconDistance distance;
} kEngineIcons[] = {{"close", IconRegistry::Close}};

}  // namespace

float IconRegistry::Close(Vec2 p) {
    using namespace IconSdf;
    // The round ends reach 0.56 + 0.13 = 0.69 on each axis, inside the unit square; the centre
    // measures -0.13.
    return Union({Capsule(p, {-0.56f, -0.56f}, {0.56f, 0.56f}, 0.13f),
                  Capsule(p, {-0.56f, 0.56f}, {0.56f, -0.56f}, 0.13f)});
}

void IconRegistry::Register(std::string_view name, IconDistance distance) {
    if (name.empty() || !distance)
        throw Error("IconRegistry::Register: an icon needs a name and its distance function");
    Registry& r = TheRegistry();
    std::lock_guard lock(r.mutex);
    for (const Entry& e : r.icons)
        if (e.name == name) {
            // Leaves the generation alone, so a repeat does not make a baked atlas stale.
            if (e.distance == distance) return;
            throw Error("IconRegistry::Register: the icon '" + std::string(name) +
                        "' is registered already with another drawing; give the new one its "
                        "own name");
        }
    // Registering "close" with Close itself passes and takes a place in the list.
    for (const auto& own : kEngineIcons)
        if (name == own.name && distance != own.distance)
            throw Error("IconRegistry::Register: '" + std::string(name) +
                        "' is the engine's own icon; give the new one its own name");
    r.icons.push_back({std::string(name), distance});
    ++r.generation;
}

IconDistance IconRegistry::Find(std::string_view name) {
    Registry& r = TheRegistry();
    std::lock_guard lock(r.mutex);
    for (const Entry& e : r.icons)
        if (e.name == name) return e.distance;
    for (const auto& own : kEngineIcons)
        if (name == own.name) return own.distance;
    return nullptr;
}

std::vector<IconRegistry::Entry> IconRegistry::All() {
    Registry& r = TheRegistry();
    std::lock_guard lock(r.mutex);
    std::vector<Entry> all = r.icons;
    for (const auto& own : kEngineIcons) {
        // A registered "close" was copied with the list, so adding it again would duplicate it.
        bool registered = false;
        for (const Entry& e : r.icons) registered = registered || e.name == own.name;
        if (!registered) all.push_back({own.name, own.distance});
    }
    return all;
}

// Locks separately from All: an icon can arrive between the two calls. Reading the generation
// first risks only a needless rebake, not a missed icon.
uint64_t IconRegistry::Generation() {
    Registry& r = TheRegistry();
    std::lock_guard lock(r.mutex);
    return r.generation;
}

}  // namespace engine
