#pragma once
// The engine: owns the clock, the active scene and the persistent objects, the routine scheduler and the
// random source, and runs one frame in a fixed order (Frame). The desktop shell calls Frame with the
// wall-clock step and then draws; tests and the headless driver call Step with a fixed one.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/event/event.h"
#include "engine/loop/clock.h"
#include "engine/random/random.h"
#include "engine/routine/routine_scheduler.h"
#include "engine/scene/behaviour.h"
#include "engine/scene/node.h"
#include "engine/scene/scene.h"
#include "engine/text/culture.h"

namespace engine {

class Device;
class Http;
class PrefStore;

class Engine {
 public:
  static constexpr double kDefaultFixedStep = 1.0 / 60.0;

  explicit Engine(uint64_t seed = 0x5eed);
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  // The engine of this run, for the game's class-wide gateways (saved values, SDK facades) that have no
  // object to hold it: the first engine made is current until it is destroyed.
  static Engine* Current() { return current_; }

  // Services. Any may be missing (a test without web access); the engine then skips that step, and
  // code that needs a missing one logs and does nothing.
  void SetPrefStore(PrefStore* store) { prefs_ = store; }
  PrefStore* prefs() const { return prefs_; }
  void SetHttp(Http* http) { http_ = http; }
  Http* http() const { return http_; }
  void SetDevice(Device* device) { device_ = device; }
  Device* device() const { return device_; }
  // The number culture of the player's system, which saved number texts are written in.
  void SetCulture(Culture culture) { culture_ = std::move(culture); }
  const Culture& culture() const { return culture_; }

  Clock& clock() { return clock_; }
  const Clock& clock() const { return clock_; }
  Random& random() { return random_; }
  RoutineScheduler& routines() { return routines_; }

  // Scenes by index, built by a builder function that creates the nodes and managers.
  using SceneBuilder = std::function<void(Scene&)>;
  void RegisterScene(int index, std::string name, SceneBuilder build);
  // Outside a frame the scene loads at once; inside one, at the end of that frame, so the frame that
  // asked finishes on the scene it started with.
  void LoadScene(int index);
  Scene* activeScene() const { return scene_.get(); }
  // After a scene is built and its behaviours awake, before their Start.
  Event<Scene&>& OnSceneLoaded() { return onSceneLoaded_; }
  bool SceneLoadPending() const { return pendingScene_ >= 0; }

  // Objects that survive scene loads live under this root.
  Node& persistentRoot() { return *persistentRoot_; }
  void DontDestroyOnLoad(Node& node);
  // A node made outside any scene build, at the top of the active scene (or of the persistent root when
  // no scene is loaded yet).
  Node& CreateNode(std::string name);

  // Looks in the active scene first, then among persistent objects.
  Node* Find(std::string_view nameOrPath) const;

  // Input reaches buttons in frame step 3: the shell and the driver queue it, the frame delivers it.
  void QueueInput(std::function<void()> input) { input_.push_back(std::move(input)); }
  // The device's back key (Escape on the desktop), delivered with the frame's input.
  void QueueBackKey() {
    QueueInput([this] { onBackKey_.Raise(); });
  }
  Event<>& OnBackKey() { return onBackKey_; }

  // Systems that run in the animation step (6) and the late step (7), such as animators and shakes.
  Event<float>& OnAnimate() { return onAnimate_; }
  Event<float>& OnLateWork() { return onLateWork_; }

  // One frame. See the comments in the definition for why each step sits where it does.
  void Frame(double dt, double realDt);
  void Step() { Frame(fixedStep_, fixedStep_); }
  void RunFrames(uint64_t frames);
  // Runs whole fixed steps until `seconds` of game time have passed.
  void RunSeconds(double seconds);
  void SetFixedStep(double step) { fixedStep_ = step; }
  double fixedStep() const { return fixedStep_; }
  bool inFrame() const { return inFrame_; }

  // The app gains or loses focus. Losing it commits the store, continuous values included: the app may
  // never come back.
  void SetFocus(bool hasFocus);
  bool hasFocus() const { return hasFocus_; }
  // The app goes to the background (minimized, hidden) or comes back. Going commits the store like a
  // focus loss. Frames may go on running; the caller decides.
  void SetPaused(bool paused);
  bool paused() const { return paused_; }
  // Ends the run: every behaviour hears OnApplicationQuit, the store is committed, everything destroyed.
  void Quit();

  // Awake (and OnEnable) for behaviours made during a scene build whose node is active. Runs by itself at
  // the end of a scene build and before the update step; a behaviour on a hidden node wakes when its
  // node is first shown.
  void FlushAwake();

  // Behaviours in creation order, live ones only; the driver's dump walks them.
  std::vector<Behaviour*> Behaviours() const;

 private:
  friend class Node;
  friend class Behaviour;

  void Register(Behaviour& behaviour);
  void Destroyed(Node& node);
  void StartPending();
  // Awake, OnEnable and a place in the start list for each behaviour that is active and has not woken
  // yet among those at `from` and after in `wakeList_`, in creation order; then drops them from the
  // list. During a scene build they wait for its end instead. An Awake that shows another object wakes
  // its behaviours in a batch of its own, further down the same list.
  void Wake(size_t from);
  void Enable(Behaviour& b);
  void Disable(Behaviour& b);
  void InsertActive(Behaviour& b);
  void RemoveActive(Behaviour& b);
  void Kill(Behaviour& b);
  void FreeDestroyed();
  void DoLoadScene(int index);
  void DestroyTree(std::unique_ptr<Node> root);

  struct SceneEntry {
    std::string name;
    SceneBuilder build;
  };

  static inline Engine* current_ = nullptr;

  Clock clock_;
  Random random_;
  RoutineScheduler routines_;
  PrefStore* prefs_ = nullptr;
  Http* http_ = nullptr;
  Device* device_ = nullptr;
  Culture culture_ = Culture::Invariant();
  std::map<int, SceneEntry> sceneTable_;
  std::unique_ptr<Scene> scene_;
  std::unique_ptr<Node> persistentRoot_;
  std::vector<Behaviour*> behaviours_;  // every live behaviour, in creation order
  // The behaviours that are awake, enabled and on an active node, in creation order: the only ones the
  // frame visits, so hidden objects, closed panels and pools cost it nothing. Kept by Enable and
  // Disable; a walk over it follows insertions and removals through `walkNext_`.
  std::vector<Behaviour*> active_;
  size_t walkNext_ = 0;
  bool walking_ = false;
  std::vector<Behaviour*> pendingAwake_;  // made during a scene build
  std::vector<Behaviour*> pendingStart_;  // awake, Start not yet called
  std::vector<Behaviour*> wakeList_;      // batches being woken, nested ones after the outer ones
  uint64_t nextOrder_ = 0;
  std::vector<Node*> destroyedNodes_;
  std::vector<std::function<void()>> input_;
  std::vector<std::function<void()>> inputScratch_;
  Event<Scene&> onSceneLoaded_;
  Event<> onBackKey_;
  Event<float> onAnimate_;
  Event<float> onLateWork_;
  double fixedStep_ = kDefaultFixedStep;
  int pendingScene_ = -1;
  int building_ = 0;
  int deferFree_ = 0;  // > 0 while a walk over behaviours holds pointers to them
  bool inFrame_ = false;
  bool hasFocus_ = true;
  bool paused_ = false;
  bool quitting_ = false;
};

}  // namespace engine
