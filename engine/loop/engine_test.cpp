/*
 * Pins down the order in which the engine calls behaviours, using small scenes built by lambdas
 * and frames run by hand. Probe writes the calls it receives through the shared journal pointer,
 * which the fixture aims at its own log, so a test states the expected sequence as a plain list of
 * strings. The tests clear the log after setup steps, so that a comparison covers one action or
 * frame. Others check node lookup, sibling order, inherited visibility and, through a counting
 * store, when saved values are committed.
 */
#include "engine/loop/engine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/store/pref_store.h"

namespace engine {
namespace {

// Global because a Probe is created by the engine's scene build and has no link to the fixture. It
// must point at a live vector before a Probe wakes, as Note dereferences it unchecked.
std::vector<std::string>* journal = nullptr;

// Writes every engine call it receives into the journal, tagged with its node's name.
struct Probe : Behaviour {
  void Note(const std::string& what) { journal->push_back(node().name() + "." + what); }
  void Awake() override { Note("Awake"); }
  void Start() override { Note("Start"); }
  void Update(float) override { Note("Update"); }
  void LateUpdate(float) override { Note("Late"); }
  void OnEnable() override { Note("Enable"); }
  void OnDisable() override { Note("Disable"); }
  void OnDestroy() override { Note("Destroy"); }
  void OnApplicationFocus(bool f) override { Note(f ? "Focus" : "Blur"); }
  void OnApplicationPause(bool p) override { Note(p ? "Pause" : "Resume"); }
  void OnApplicationQuit() override { Note("Quit"); }
};

// A manager that must exist once for the whole run: the first copy survives scene loads, later copies
// remove themselves in Awake.
struct Keeper : Behaviour {
  static inline Keeper* instance = nullptr;
  void Awake() override {
    // A later copy leaves before claiming anything, so `instance` and the persistent root keep the
    // first one.
    if (instance && instance != this) {
      node().Destroy();
      return;
    }
    instance = this;
    engine().DontDestroyOnLoad(node());
  }
  void OnDestroy() override {
    // A rejected copy is destroyed too; without this comparison its end would clear the pointer to
    // the surviving keeper.
    if (instance == this) instance = nullptr;
  }
};

class EngineTest : public ::testing::Test {
 protected:
  // Declared before `engine` and therefore destroyed after it, so the vector behind `journal`
  // outlives the engine.
  std::vector<std::string> log;
  Engine engine;
  void SetUp() override {
    journal = &log;
    // The pointer is static and outlasts a single test. A leftover value would make the next
    // test's first Keeper take itself for a duplicate.
    Keeper::instance = nullptr;
  }
  void TearDown() override { Keeper::instance = nullptr; }
};

TEST_F(EngineTest, SceneBuildAwakesAllThenStartsAllThenRunsStepsInOrder) {
  engine.RegisterScene(0, "Title", [](Scene& s) {
    s.root().AddChild("a").AddComponent<Probe>();
    Node& hidden = s.root().AddChild("hidden");
    hidden.SetActive(false);
    hidden.AddComponent<Probe>();
    s.root().AddChild("b").AddComponent<Probe>();
  });
  engine.LoadScene(0);
  // Awake and Enable come as a pair per behaviour, and Start waits until both are awake. Start
  // already runs inside LoadScene, before the first Step. The hidden node is absent since its
  // behaviour still sleeps.
  EXPECT_EQ(log,
            (std::vector<std::string>{"a.Awake", "a.Enable", "b.Awake", "b.Enable", "a.Start", "b.Start"}));
  log.clear();
  engine.Step();
  EXPECT_EQ(log, (std::vector<std::string>{"a.Update", "b.Update", "a.Late", "b.Late"}));
  log.clear();
  engine.Find("hidden")->SetActive(true);  // a sleeping behaviour wakes on activation, starts next frame
  EXPECT_EQ(log, (std::vector<std::string>{"hidden.Awake", "hidden.Enable"}));
  log.clear();
  engine.Step();
  // Although it woke last, "hidden" was created between "a" and "b" and takes its turn there. Its
  // Start comes ahead of the whole update round, not just ahead of its own Update.
  EXPECT_EQ(log, (std::vector<std::string>{"hidden.Start", "a.Update", "hidden.Update", "b.Update", "a.Late",
                                           "hidden.Late", "b.Late"}));
}

TEST_F(EngineTest, LoadingASceneKeepsPersistentObjectsAndTheSecondCopyRemovesItself) {
  auto build = [](Scene& s) {
    s.root().AddChild("keeper").AddComponent<Keeper>();
    s.root().AddChild("local").AddComponent<Probe>();
  };
  engine.RegisterScene(0, "Title", build);
  engine.RegisterScene(1, "Game", build);
  engine.LoadScene(0);
  Keeper* first = Keeper::instance;
  ASSERT_NE(first, nullptr);
  log.clear();
  engine.Step();
  engine.LoadScene(1);  // inside no frame: at once
  EXPECT_EQ(Keeper::instance, first);
  EXPECT_EQ(engine.activeScene()->name(), "Game");
  EXPECT_EQ(&engine.Find("keeper")->engine(), &engine);
  // Find searches the active scene before the persistent objects, so getting the first keeper back
  // shows that the new scene's copy can no longer be found, even though no frame has run since the
  // load.
  EXPECT_EQ(engine.Find("keeper")->GetComponent<Keeper>(), first);
  // The old scene's probe went away, the new one woke; only one keeper is left anywhere.
  EXPECT_NE(std::find(log.begin(), log.end(), "local.Destroy"), log.end());
  int keepers = 0;
  for (Behaviour* b : engine.Behaviours()) keepers += dynamic_cast<Keeper*>(b) ? 1 : 0;
  EXPECT_EQ(keepers, 1);
}

TEST_F(EngineTest, SceneLoadAskedDuringAFrameHappensAtItsEnd) {
  struct Loader : Behaviour {
    void Update(float) override { engine().LoadScene(1); }
  };
  engine.RegisterScene(0, "Title", [](Scene& s) {
    s.root().AddChild("loader").AddComponent<Loader>();
    s.root().AddChild("after").AddComponent<Probe>();
  });
  engine.RegisterScene(1, "Game", [](Scene& s) { s.root().AddChild("game").AddComponent<Probe>(); });
  engine.LoadScene(0);
  log.clear();
  engine.Step();
  // "loader" updates first and asks for the load, yet "after" still gets its Update and LateUpdate
  // on the old scene. The swap follows within the same Step: old behaviours are disabled and
  // destroyed, then the new scene wakes and starts. "game" has no Update until the next frame.
  EXPECT_EQ(log, (std::vector<std::string>{"after.Update", "after.Late", "after.Disable", "after.Destroy",
                                           "game.Awake", "game.Enable", "game.Start"}));
  EXPECT_EQ(engine.activeScene()->index(), 1);
}

TEST_F(EngineTest, DestroyedDuringUpdateIsSkippedAtOnceAndFreedAtTheEndOfTheFrame) {
  struct Killer : Behaviour {
    void Update(float) override {
      if (Node* n = engine().Find("victim")) n->Destroy();
    }
  };
  engine.RegisterScene(0, "S", [](Scene& s) {
    s.root().AddChild("killer").AddComponent<Killer>();
    s.root().AddChild("victim").AddChild("child").AddComponent<Probe>();
  });
  engine.LoadScene(0);
  log.clear();
  engine.Step();
  // The probe sits on a child of the destroyed node, so this also shows that destruction reaches
  // the subtree. It was created after the killer and had not had its turn, hence no Update or Late
  // entry.
  EXPECT_EQ(log, (std::vector<std::string>{"child.Disable", "child.Destroy"}));
  EXPECT_EQ(engine.Find("victim"), nullptr);
}

TEST_F(EngineTest, FindsNodesByNameAndByTheEndOfTheirPath) {
  engine.RegisterScene(1, "Game", [](Scene& s) {
    Node& frames = s.root().AddChild("Canvas").AddChild("upgradeFrames3");
    frames.AddChild("btnText");
    s.root().AddChild("Canvas2").AddChild("btnText").SetTag("second");
  });
  engine.LoadScene(1);
  ASSERT_NE(engine.Find("upgradeFrames3/btnText"), nullptr);
  // The full path begins with the scene's name, which the root node carries, while the lookup
  // needed just the last two parts.
  EXPECT_EQ(engine.Find("upgradeFrames3/btnText")->Path(), "Game/Canvas/upgradeFrames3/btnText");
  EXPECT_EQ(engine.Find("Canvas2/btnText")->tag(), "second");
  EXPECT_EQ(engine.Find("Canvas/upgradeFrames3/btnText")->name(), "btnText");
  // Both outer names exist in the scene, but in different branches: a path matches only along one
  // chain of parents.
  EXPECT_EQ(engine.Find("Canvas2/upgradeFrames3/btnText"), nullptr);
  EXPECT_EQ(engine.Find("nothing"), nullptr);
}

TEST_F(EngineTest, ASiblingMovesToItsNewPlaceAndPastTheEndToTheEnd) {
  engine.RegisterScene(0, "S", [](Scene& s) {
    for (const char* name : {"a", "b", "c", "d"}) s.root().AddChild(name);
  });
  engine.LoadScene(0);
  Node& root = engine.activeScene()->root();
  auto order = [&] {
    std::string names;
    for (const auto& child : root.children()) names += child->name();
    return names;
  };
  // The index counts places after the node has been taken out. Moving "d" to 1 leaves "abc" and
  // gives "adbc"; moving "a" to 2 then leaves "dbc" and gives "dbac". Index 99 is beyond the
  // remaining three and means the end.
  engine.Find("d")->SetSiblingIndex(1);
  EXPECT_EQ(order(), "adbc");
  engine.Find("a")->SetSiblingIndex(2);
  EXPECT_EQ(order(), "dbac");
  engine.Find("d")->SetSiblingIndex(99);
  EXPECT_EQ(order(), "bacd");
  EXPECT_EQ(engine.Find("a")->SiblingIndex(), 1u);
}

TEST_F(EngineTest, InputIsDeliveredBeforeUpdatesOfTheSameFrame) {
  engine.RegisterScene(0, "S", [](Scene& s) { s.root().AddChild("p").AddComponent<Probe>(); });
  engine.LoadScene(0);
  log.clear();
  engine.QueueInput([&] { log.push_back("tap"); });
  engine.Step();
  EXPECT_EQ(log.front(), "tap");
  EXPECT_EQ(log[1], "p.Update");
}

TEST_F(EngineTest, ActiveInHierarchyFollowsShowHideAndMovesWithoutAskingTheParents) {
  engine.RegisterScene(0, "S", [](Scene& s) {
    Node& panel = s.root().AddChild("panel");
    panel.AddChild("row").AddChild("label");
    s.root().AddChild("closed").SetActive(false);
  });
  engine.LoadScene(0);
  Node& panel = *engine.Find("panel");
  Node& row = *engine.Find("row");
  Node& label = *engine.Find("label");
  row.SetActive(false);
  panel.SetActive(false);
  panel.SetActive(true);  // the row stays hidden, and so does what it holds
  EXPECT_FALSE(row.activeInHierarchy());
  EXPECT_FALSE(label.activeInHierarchy());
  row.SetActive(true);
  // The label's own flag was never touched; its state follows from the row and panel above it.
  EXPECT_TRUE(label.activeInHierarchy());
  // A child made under a closed panel, and a node moved under it, are hidden; moved out, shown again.
  Node& closed = *engine.Find("closed");
  EXPECT_FALSE(closed.AddChild("made").activeInHierarchy());
  row.SetParent(closed);
  EXPECT_FALSE(label.activeInHierarchy());
  row.SetParent(panel);
  EXPECT_TRUE(label.activeInHierarchy());
}

// Behaviours shown or hidden by another one during the update step: a hidden one is skipped at once, a
// shown one that comes later in creation order runs in the same frame, and one made during the step
// first runs next frame. A hidden pooled object's behaviour sleeps until it is first shown.
TEST_F(EngineTest, TheFrameVisitsWhatIsActiveAtItsTurnInCreationOrder) {
  struct Switcher : Behaviour {
    void Update(float) override {
      engine().Find("early")->SetActive(false);
      engine().Find("late")->SetActive(true);
      // The guard keeps the second and third frames from adding more probes, which would change
      // the lists expected below.
      if (!made) made = &engine().CreateNode("made").AddComponent<Probe>();
    }
    Probe* made = nullptr;
  };
  engine.RegisterScene(0, "S", [](Scene& s) {
    s.root().AddChild("switcher").AddComponent<Switcher>();
    s.root().AddChild("early").AddComponent<Probe>();
    Node& late = s.root().AddChild("late");
    late.AddComponent<Probe>();
    Node& pooled = s.root().AddChild("pooled");
    pooled.SetActive(false);
    pooled.AddComponent<Probe>();
  });
  engine.LoadScene(0);
  // Hidden after the load, so this probe has already had Awake and Start. Showing it again
  // therefore logs Enable alone, unlike "pooled", which was hidden before its component was added.
  engine.Find("late")->SetActive(false);
  log.clear();
  engine.Step();
  // "early" is hidden before its turn and gets no Update. "made" wakes as soon as it is created,
  // but its Start and first Update wait for the next frame.
  EXPECT_EQ(log, (std::vector<std::string>{"early.Disable", "late.Enable", "made.Awake", "made.Enable",
                                           "late.Update", "late.Late"}));
  log.clear();
  engine.Step();
  EXPECT_EQ(log,
            (std::vector<std::string>{"made.Start", "late.Update", "made.Update", "late.Late", "made.Late"}));
  log.clear();
  engine.Find("pooled")->SetActive(true);
  engine.Step();
  // "pooled" was created during the scene build and "made" later, so "pooled" updates first
  // despite waking a frame after it.
  EXPECT_EQ(log, (std::vector<std::string>{"pooled.Awake", "pooled.Enable", "pooled.Start", "late.Update",
                                           "pooled.Update", "made.Update", "late.Late", "pooled.Late",
                                           "made.Late"}));
}

// Counts the commits the engine asks of the store: the end-of-frame ones and the full flushes.
struct CountingStore : PrefStore {
  int frames = 0;
  int flushes = 0;
  double lastFrameTime = -1;
  int GetInt(std::string_view, int d) const override { return d; }
  float GetFloat(std::string_view, float d) const override { return d; }
  std::string GetString(std::string_view, std::string_view d) const override { return std::string(d); }
  std::optional<std::string_view> PeekString(std::string_view) const override { return std::nullopt; }
  const PrefValue* Peek(std::string_view) const override { return nullptr; }
  void SetInt(std::string_view, int) override {}
  void SetFloat(std::string_view, float) override {}
  void SetString(std::string_view, std::string_view) override {}
  bool HasKey(std::string_view) const override { return false; }
  std::optional<PrefType> TypeOf(std::string_view) const override { return std::nullopt; }
  void DeleteKey(std::string_view) override {}
  void DeleteAll() override {}
  void CommitFrame(double gameTime) override {
    ++frames;
    lastFrameTime = gameTime;
  }
  void Save() override { ++flushes; }
  std::vector<PrefEntry> Entries() const override { return {}; }
};

TEST_F(EngineTest, StoreCommitsEveryFrameAndFlushesOnSceneChangeFocusLossPauseAndQuit) {
  CountingStore store;
  engine.SetPrefStore(&store);
  engine.RegisterScene(0, "S", [](Scene& s) { s.root().AddChild("p").AddComponent<Probe>(); });
  engine.LoadScene(0);
  // Loading the first scene already flushes once, which is the base for the counts below.
  EXPECT_EQ(store.flushes, 1);
  engine.RunFrames(3);
  EXPECT_EQ(store.frames, 3);
  // The commit receives game time with the current frame's step included: three steps of 1/60 s
  // give 0.05 s.
  EXPECT_DOUBLE_EQ(store.lastFrameTime, 3 * Engine::kDefaultFixedStep);
  log.clear();
  engine.SetFocus(false);
  EXPECT_EQ(store.flushes, 2);
  engine.SetFocus(true);
  engine.SetPaused(true);
  // Exactly one more than after the focus loss, so regaining focus in between did not flush.
  EXPECT_EQ(store.flushes, 3);
  engine.SetPaused(false);
  EXPECT_EQ(store.flushes, 3);
  engine.Quit();
  // A lower bound, since quitting may flush more than once. The frame count below stays at 3
  // because Quit runs no end-of-frame commit.
  EXPECT_GE(store.flushes, 4);
  EXPECT_EQ(store.frames, 3);
  EXPECT_EQ(log, (std::vector<std::string>{"p.Blur", "p.Focus", "p.Pause", "p.Resume", "p.Quit", "p.Disable",
                                           "p.Destroy"}));
}

}  // namespace
}  // namespace engine
