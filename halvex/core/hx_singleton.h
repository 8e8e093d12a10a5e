#pragma once
// The one scene object of an SDK class. Instance() adopts the first live object of the class (and
// destroys any other), or creates one on a node of its own, so touching a facade brings its module up on
// demand. Adopted objects survive scene loads. T names itself with `static constexpr kTypeName`.

#include <mutex>
#include <string>

#include "engine/log/log.h"
#include "engine/loop/engine.h"
#include "engine/scene/behaviour.h"
#include "engine/scene/node.h"

namespace halvex {

template <typename T>
class HXSingleton : public engine::Behaviour {
 public:
  // Null only when no engine runs (a facade touched after shutdown).
  static T* Instance() {
    std::lock_guard lock(Mutex());
    if (instance_ != nullptr && !instance_->destroyed()) return instance_;
    instance_ = nullptr;
    engine::Engine* engine = engine::Engine::Current();
    if (engine == nullptr) return nullptr;

    for (engine::Behaviour* behaviour : engine->Behaviours()) {
      auto* candidate = dynamic_cast<T*>(behaviour);
      if (candidate == nullptr || candidate->destroyed()) continue;
      if (instance_ == nullptr) {
        instance_ = candidate;
      } else {
        candidate->node().Destroy();
      }
    }
    if (instance_ != nullptr) {
      if (instance_->node().parent() == nullptr || instance_->node().parent()->parent() == nullptr) {
        engine->DontDestroyOnLoad(instance_->node());
      }
      return instance_;
    }

    engine::Log::Info("[HXSingleton] An instance of {} has been created.", T::kTypeName);
    engine::Node& node = engine->CreateNode(std::string(T::kTypeName));
    engine->DontDestroyOnLoad(node);
    // The component's Awake may reach Instance() again (a module registering with its parent); it must
    // find this object, not make a second one.
    instance_ = &node.AddComponent<T>();
    return instance_;
  }

  // The instance if one is cached, without creating one (for code that must not bring a module up).
  static T* Existing() { return instance_ != nullptr && !instance_->destroyed() ? instance_ : nullptr; }

 protected:
  HXSingleton() = default;
  ~HXSingleton() override {
    if (instance_ == this) instance_ = nullptr;
  }

 private:
  static std::recursive_mutex& Mutex() {
    static std::recursive_mutex mutex;
    return mutex;
  }
  static inline T* instance_ = nullptr;
};

}  // namespace halvex
