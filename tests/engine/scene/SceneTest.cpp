#include <gtest/gtest.h>

#include "engine/scene/Engine.h"

using namespace eng;

namespace {
struct Probe : Component {
    std::vector<std::string>* log;
    std::string id;
    Probe(std::vector<std::string>* l, std::string i) : log(l), id(std::move(i)) {}
    void Awake() override { log->push_back(id + ":awake"); }
    void OnEnable() override { log->push_back(id + ":enable"); }
    void Start() override { log->push_back(id + ":start"); }
    void Update(float) override { log->push_back(id + ":update"); }
    void OnDisable() override { log->push_back(id + ":disable"); }
    void OnDestroy() override { log->push_back(id + ":destroy"); }
    void Ping() { log->push_back(id + ":ping"); }
    MessageTable Messages() const override {
        static const MessageEntry t[] = {Msg<&Probe::Ping>("Ping")};
        return t;
    }
};

struct SceneFixture : ::testing::Test {
    ScopedContext ctx;
    // Before the engine: the components it destroys last still write to it.
    std::vector<std::string> log;
    Engine engine{nullptr, std::make_unique<SimulatedWallClock>(1000.0)};
};
}  // namespace

TEST_F(SceneFixture, LifecycleOrderAndQueuedDestroy) {
    GameObject* a = engine.scene().CreateGameObject("a");
    a->AddComponent<Probe>(&log, "a");
    engine.Frame(1 / 60.f);
    EXPECT_EQ(log, (std::vector<std::string>{"a:awake", "a:enable", "a:start", "a:update"}));
    log.clear();
    Handle<GameObject> h(a);
    engine.scene().Destroy(a);
    EXPECT_TRUE(h);  // still there until the end of the frame
    engine.Frame(1 / 60.f);
    EXPECT_FALSE(h);
    EXPECT_TRUE(h.IsDead());
    EXPECT_EQ(log, (std::vector<std::string>{"a:disable", "a:destroy"}));
}

TEST_F(SceneFixture, BroadcastReachesChildrenAndInactiveObjects) {
    GameObject* root = engine.scene().CreateGameObject("root");
    GameObject* child = engine.scene().CreateGameObject("child", &root->transform());
    root->AddComponent<Probe>(&log, "r");
    child->AddComponent<Probe>(&log, "c");
    child->SetActive(false);
    log.clear();
    root->BroadcastMessage("Ping");
    root->BroadcastMessage("NoSuchName");
    EXPECT_EQ(log, (std::vector<std::string>{"r:ping", "c:ping"}));
    EXPECT_EQ(engine.scene().Find("root/child"), child);
    EXPECT_EQ(engine.scene().Find("child"), nullptr);  // bare names find active objects only
}

TEST_F(SceneFixture, InvokeUsesScaledFrameTimeAndDiesWithOwner) {
    GameObject* a = engine.scene().CreateGameObject("a");
    auto* p = a->AddComponent<Probe>(&log, "a");
    int calls = 0;
    p->Invoke([&] { calls++; }, 0.5f);
    engine.frameClock().SetTimeScale(0);
    for (int i = 0; i < 60; ++i) engine.Frame(1 / 60.f);
    EXPECT_EQ(calls, 0);
    engine.frameClock().SetTimeScale(1);
    for (int i = 0; i < 31; ++i) engine.Frame(1 / 60.f);
    EXPECT_EQ(calls, 1);
    p->Invoke([&] { calls++; }, 0.1f);
    engine.scene().Destroy(a);
    for (int i = 0; i < 30; ++i) engine.Frame(1 / 60.f);
    EXPECT_EQ(calls, 1);
}

TEST_F(SceneFixture, WallClockAdvancesWhileTimeScaleIsZero) {
    engine.frameClock().SetTimeScale(0);
    engine.Frame(0.5f);
    EXPECT_NEAR(engine.wallClock().Now(), 1000 + 1 / 3.0, 1e-6);  // clamped to 1/3 s
}

TEST_F(SceneFixture, ComponentsWithoutUpdateAreDroppedOthersKeepTheirOrder) {
    struct Plain : Component {};
    struct Counter : Component {
        std::vector<int>* log = nullptr;
        int id = 0;
        void Update(float) override { log->push_back(id); }
    };
    std::vector<int> order;
    for (int i = 0; i < 6; ++i) {
        GameObject* go = engine.scene().CreateGameObject("o");
        go->AddComponent<Plain>();
        auto* c = go->AddComponent<Counter>();
        c->log = &order;
        c->id = i;
    }
    for (int f = 0; f < 3; ++f) engine.Frame(1 / 60.f);
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 3, 4, 5, 0, 1, 2, 3, 4, 5, 0, 1, 2, 3, 4, 5}));
}

// A kept object handed out again updates as a new one would: after everything made before
// it, and not again in the frame it was moved in.
TEST_F(SceneFixture, MovedToBackUpdatesAfterTheRestFromTheNextFrame) {
    struct Mover : Component {
        std::vector<std::string>* log = nullptr;
        GameObject* move = nullptr;
        void Update(float) override {
            log->push_back("mover");
            if (move) engine().scene().MoveToBack(*move);
            move = nullptr;
        }
        Engine& engine() { return Engine::Current(); }
    };
    Scene& s = engine.scene();
    GameObject* kept = s.CreateGameObject("kept");
    kept->AddComponent<Probe>(&log, "kept");
    s.CreateGameObject("child", &kept->transform())->AddComponent<Probe>(&log, "child");
    auto* mover = s.CreateGameObject("mover")->AddComponent<Mover>();
    mover->log = &log;
    s.CreateGameObject("later")->AddComponent<Probe>(&log, "later");
    engine.Frame(1 / 60.f);
    log.clear();
    mover->move = kept;
    engine.Frame(1 / 60.f);
    EXPECT_EQ(log,
              (std::vector<std::string>{"kept:update", "child:update", "mover", "later:update"}));
    log.clear();
    engine.Frame(1 / 60.f);
    EXPECT_EQ(log,
              (std::vector<std::string>{"mover", "later:update", "kept:update", "child:update"}));
}

namespace {
// Logs its calls and runs what a test hands it during its next Update.
struct Actor : Component {
    std::vector<std::string>* log = nullptr;
    std::string id;
    std::function<void()> onUpdate, onStart;
    void Start() override {
        log->push_back(id + ":start");
        if (auto f = std::exchange(onStart, nullptr)) f();
    }
    void Update(float) override {
        log->push_back(id);
        if (auto f = std::exchange(onUpdate, nullptr)) f();
    }
};

struct OrderFixture : SceneFixture {
    std::vector<Actor*> actors;
    Actor* Make(const std::string& id) {
        auto* a = engine.scene().CreateGameObject(id)->AddComponent<Actor>();
        a->log = &log;
        a->id = id;
        actors.push_back(a);
        return a;
    }
    // The ids that updated in one frame, starts left out.
    std::vector<std::string> Frame() {
        log.clear();
        engine.Frame(1 / 60.f);
        std::vector<std::string> ids;
        for (auto& s : log)
            if (s.find(':') == std::string::npos) ids.push_back(s);
        return ids;
    }
    using Ids = std::vector<std::string>;
};
}  // namespace

// A change made by an Update counts for those the walk has not reached yet, and waits a
// frame for those it has passed.
TEST_F(OrderFixture, ChangesMadeDuringUpdatesCountFromWhereTheWalkIs) {
    for (const char* id : {"a", "b", "c", "d", "e"}) Make(id);
    Frame();
    actors[0]->SetEnabled(false);
    actors[4]->gameObject().SetActive(false);
    EXPECT_EQ(Frame(), (Ids{"b", "c", "d"}));
    actors[2]->onUpdate = [&] {
        actors[0]->SetEnabled(true);                       // passed: next frame
        actors[3]->SetEnabled(false);                      // ahead: skipped now
        actors[4]->gameObject().SetActive(true);           // ahead: updates now
        engine.scene().Destroy(&actors[1]->gameObject());  // passed
    };
    EXPECT_EQ(Frame(), (Ids{"b", "c", "e"}));
    EXPECT_EQ(Frame(), (Ids{"a", "c", "e"}));
    actors[4]->onUpdate = [&] { actors[3]->SetEnabled(true); };
    actors[0]->onUpdate = [&] { engine.scene().Destroy(&actors[2]->gameObject()); };
    EXPECT_EQ(Frame(), (Ids{"a", "e"}));
    EXPECT_EQ(Frame(), (Ids{"a", "d", "e"}));
}

// Many disables, destroys and re-enables later, the order is still the order of creation.
TEST_F(OrderFixture, OrderSurvivesRemovalsAndReenables) {
    for (int i = 0; i < 12; ++i) Make(std::to_string(i));
    Frame();
    for (int i : {3, 5, 7, 9}) actors[size_t(i)]->SetEnabled(false);
    for (int i : {1, 2, 10}) engine.scene().Destroy(&actors[size_t(i)]->gameObject());
    EXPECT_EQ(Frame(), (Ids{"0", "4", "6", "8", "11"}));
    for (int i : {9, 3, 7}) actors[size_t(i)]->SetEnabled(true);
    EXPECT_EQ(Frame(), (Ids{"0", "3", "4", "6", "7", "8", "9", "11"}));
    engine.scene().Destroy(&actors[0]->gameObject());
    actors[5]->SetEnabled(true);
    EXPECT_EQ(Frame(), (Ids{"3", "4", "5", "6", "7", "8", "9", "11"}));
    EXPECT_EQ(engine.scene().componentCount(), 8u);
}

// Starts come in the order the components woke, whenever each became active; one made
// during a Start starts and updates in that same frame; one turned off before its first
// frame starts only when turned on.
TEST_F(OrderFixture, StartsFollowTheOrderOfWakingAndReachNewcomers) {
    Actor* a = Make("a");
    Actor* b = Make("b");
    a->gameObject().SetActive(false);
    b->SetEnabled(false);
    EXPECT_EQ(Frame(), Ids{});
    EXPECT_TRUE(log.empty());
    b->SetEnabled(true);
    a->gameObject().SetActive(true);
    a->onStart = [&] { Make("c"); };
    EXPECT_EQ(Frame(), (Ids{"a", "b", "c"}));
    EXPECT_EQ(log, (Ids{"a:start", "b:start", "c:start", "a", "b", "c"}));
}

// The kept active-and-enabled answer follows the parent chain, the enabled flag, a
// re-parent and a queued destroy.
TEST_F(SceneFixture, ActiveAndEnabledFollowsEveryChange) {
    Scene& s = engine.scene();
    GameObject* root = s.CreateGameObject("root");
    GameObject* mid = s.CreateGameObject("mid", &root->transform());
    GameObject* leaf = s.CreateGameObject("leaf", &mid->transform());
    auto* p = leaf->AddComponent<Probe>(&log, "p");
    auto early = std::make_unique<Probe>(&log, "e");
    early->SetEnabled(false);  // before it has an object
    auto* e = leaf->AddComponentRaw(std::move(early));
    EXPECT_TRUE(p->isActiveAndEnabled());
    EXPECT_FALSE(e->isActiveAndEnabled());
    root->SetActive(false);
    EXPECT_FALSE(p->isActiveAndEnabled());
    p->SetEnabled(false);
    p->SetEnabled(true);
    EXPECT_FALSE(p->isActiveAndEnabled());
    leaf->transform().SetParent(nullptr);
    EXPECT_TRUE(p->isActiveAndEnabled());
    e->SetEnabled(true);
    EXPECT_TRUE(e->isActiveAndEnabled());
    s.Destroy(leaf);
    EXPECT_FALSE(p->isActiveAndEnabled());
}
