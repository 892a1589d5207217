// SingletonResources<T>: a singleton made from a template in the resources.
// Instance instantiates the template registered as
// "Singletons/<Short>/<Short>" (Short: T's short name) and takes the T on the
// copy's root.
#pragma once

#include <string>

#include <fmt/format.h>

#include "engine/core/log.h"
#include "engine/core/resources.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "game/core/singleton_mono.h"
#include "game/core/type_name.h"

namespace VariRivove {

template <class T>
class SingletonResources : public SingletonMono<T> {
  public:
    static constexpr const char* kResourcesFolder = "Singletons";

    static std::string ResourcePath() {
        const std::string name = TypeName::Short<T>();
        return std::string(kResourcesFolder) + "/" + name + "/" + name;
    }
    // The live T, or nullptr (after an error line) when the template is missing
    // or has no T on its root.
    static T* Instance() {
        if (!SingletonMono<T>::instance) Initialize();
        return SingletonMono<T>::instance.Get();
    }
    static void Initialize() {
        if (SingletonMono<T>::instance) return;
        const std::string path = ResourcePath();
        engine::TemplatePtr recipe = engine::Resources::LoadTemplate(path);
        T* made = nullptr;
        if (recipe) {
            engine::SceneObject& copy = engine::World::Current().Instantiate(*recipe);
            made = copy.template GetComponent<T>();
        }
        if (!made) {
            engine::Log::Error(
                fmt::format("[{0}] Wrong resources path: {1}!", TypeName::Full<T>(), path));
            return;
        }
        SingletonMono<T>::instance = made;
    }

  protected:
    void OnAwake() override {}
};

}  // namespace VariRivove
