/*
 * Sets up and drives a battle in which the defender code is the game's own while the test controls
 * enemies and animations. SetUp works in a strict order: tables are put in place before they are
 * loaded, templates are built from the loaded rows, and the manager starts once its cells, bullet
 * parent and trash are set. A test then lays out a board, adds enemies and steps time frame by
 * frame. Skeletons report events to their listeners as time passes, and enemies reach the battle
 * code through a hook and count the hits they take.
 */
#pragma once
// A battlefield for the defender tests: a fresh run with the shipped tables (any of them
// replaceable per test), twelve cells in a row, a defender manager, stand-in enemies and a
// stand-in skeleton whose "attack" fires "AttackShoot" part-way through.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "TestTables.h"
#include "engine/anim/TweenManager.h"
#include "engine/core/Clock.h"
#include "engine/render/RegisterRender.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/resources/TemplateBuilder.h"
#include "engine/resources/TemplateLoader.h"
#include "engine/scene/Engine.h"
#include "game/battle/BattleHooks.h"
#include "game/battle/Defender.h"
#include "game/battle/DefenderEgg.h"
#include "game/battle/DefenderManager.h"
#include "game/battle/DefenderSke.h"
#include "game/battle/DefenderTarget.h"
#include "game/battle/RegisterDefenders.h"
#include "game/core/InvokeFunc.h"
#include "game/core/TutorialStep.h"
#include "game/state/GameData.h"
#include "game/tables/GameConstance.h"
#include "game/tables/MetaManager.h"
#include "support/StateFixture.h"
#include "support/TableFixture.h"

namespace battletest {

// A skeleton on a fake timeline: "normal" loops over 1 s; "attack" lasts `attackLength`
// and raises "AttackShoot" at `shootAt` of it.
class FakeSkeleton : public eng::Component, public DefenderSkeleton {
  public:
    float attackLength = 0.8f;
    // A fraction of the length, not seconds: with the defaults the event comes at 0.5 * 0.8 = 0.4
    // s, or at 0.2 s with a time scale of 2. It must be above 0, as t has to cross it from below.
    float shootAt = 0.5f;
    float timeScale = 1;
    std::string current;
    bool loop = false;
    float t = 0;
    // Counts each PlayAnimation of "attack" and each time a looping attack wraps round.
    int attacksStarted = 0;
    Listener* listener = nullptr;

    const char* TypeName() const override { return "FakeSkeleton"; }
    void PlayAnimation(std::string_view name, bool l) override {
        current = std::string(name);
        loop = l;
        t = 0;
        if (name == "attack") attacksStarted++;
    }
    std::string_view CurrentAnimation() const override { return current; }
    void SetCurrentLoop(bool l) override { loop = l; }
    void SetAnimationTimeScale(float s) override { timeScale = s; }
    float AnimationDuration(std::string_view name) const override {
        return name == "attack" ? attackLength : name == "normal" ? 1.f : 0.f;
    }
    void SetListener(Listener* l) override { listener = l; }
    void Update(float dt) override {
        if (current.empty()) return;
        const float len = AnimationDuration(current);
        const float before = t;
        t += dt * timeScale;
        // Fires on the one step that crosses the mark, however long the step is. With the mark at
        // 0.4 s, a step from 0.25 to 0.5 fires and the next, from 0.5 to 0.75, doesn't.
        if (current == "attack" && before < shootAt * len && t >= shootAt * len && listener)
            listener->OnSkeletonEvent("AttackShoot");
        if (t >= len) {
            // Copied so that the name passed on stays intact if the listener starts another
            // animation, which reassigns current.
            const std::string finished = current;
            if (loop) {
                // Keeps the overshoot so loops don't drift: 0.85 s into a 0.8 s attack carries on
                // at 0.05. At most one length is taken off per Update.
                t -= len;
                if (finished == "attack") attacksStarted++;
            } else {
                t = len;
            }
            if (listener) listener->OnSkeletonComplete(finished, current == finished);
        }
    }
};

// An enemy that stands where it is put and dies at zero health.
class FakeEnemy : public DefenderTarget {
  public:
    bool alive = true;
    float walked = 0;
    BigInteger hp{1000000};
    int hits = 0, flinches = 0, slows = 0, freezes = 0, doubles = 0;

    const char* TypeName() const override { return "FakeEnemy"; }
    bool IsTargetActive() const override { return alive && gameObject().activeInHierarchy(); }
    float MoveDistance() const override { return walked; }
    eng::Vec3 HitPoint() const override { return transform().position(); }
    eng::Transform* SkeParent() const override { return &transform(); }
    void GetDamage(const BigInteger& damage, bool flinch) override {
        if (!alive) return;  // a dead enemy ignores further hits
        hits++;
        if (flinch) flinches++;
        hp -= damage;
        // Exactly zero kills too. The object stays in the scene and in the fixture's list, so its
        // counters can still be read.
        if (hp.Sign() <= 0) alive = false;
    }
    void GetSlow() override { slows++; }
    void GetFreeze() override { freezes++; }
    void GetDoubleDamage() override { doubles++; }
};

inline void RegisterTestComponents() {
    eng::RegisterRenderComponents();
    RegisterDefenderComponents();
    auto& reg = eng::ComponentRegistry::Instance();
    reg.Define<FakeSkeleton>("FakeSkeleton")
        .Field("attackLength", &FakeSkeleton::attackLength)
        .Field("shootAt", &FakeSkeleton::shootAt);
}

// The unit, label, egg and hint templates the manager loads, in their smallest form.
inline void RegisterTestTemplates() {
    using eng::TemplateBuilder;
    for (const auto& [id, row] : MetaManager::defenderMetas()) {
        // References are written as paths from the template's root, even for the Bullet component
        // on a child, so renaming a child means changing these strings as well.
        TemplateBuilder(row.prefab)
            .Component(
                "Defender",
                {{"skeParent", "skeParent"}, {"body", "skeParent/body"}, {"bulletObj", "bullet"}})
            .Child(TemplateBuilder("skeParent")
                       .Child(TemplateBuilder("body").Component("FakeSkeleton")))
            .Child(TemplateBuilder("bullet")
                       .Position({0, 30, 0})
                       .Component("Bullet", {{"spEffect", "bullet/effect"}})
                       .Child(TemplateBuilder("effect").Active(false)))
            .Register("Defender/" + row.prefab);
    }
    TemplateBuilder("labelLevel").Component("TextRenderer").Register("Defender/labelLevel");
    TemplateBuilder("DefenderEgg")
        .Component("DefenderEgg",
                   {{"spEggGold", "gold"}, {"spEggSilver", "silver"}, {"spEggFlag", "flag"}})
        .Child(TemplateBuilder("gold"))
        .Child(TemplateBuilder("silver"))
        .Child(TemplateBuilder("flag"))
        .Register("Defender/DefenderEgg");
    TemplateBuilder("FrenzyIcon").Register("UI/Component/FrenzyIcon");
    TemplateBuilder("fingerAnim").Register("UI/Component/fingerAnim");
}

class BattleFixture : public TableFixture {
  protected:
    static constexpr float kDt = 1.f / 60.f;
    static constexpr float kCellGap = 100.f;

    eng::SimulatedWallClock* clock = nullptr;
    std::unique_ptr<eng::Engine> engine;
    DefenderManager* mgr = nullptr;
    std::vector<eng::GameObject*> cells;
    std::vector<FakeEnemy*> enemies;
    std::vector<std::string> tips;
    int badges = 0;

    // Tables replaced before the run loads them (name → plain CSV).
    virtual std::map<std::string, std::string> Tables() {
        // Called from SetUp rather than a constructor, so a derived fixture's override takes
        // effect.
        return TestTables(Source("defender"), Source("airdrop"));
    }

    void SetUp() override {
        TableFixture::SetUp();
        for (const auto& [name, text] : Tables()) Ship(name, text);
        testutil::UseTestSettings();
        eng::EngineLog::ClearRecent();
        clock = new eng::SimulatedWallClock(1.7e9);
        engine = std::make_unique<eng::Engine>(nullptr, std::unique_ptr<eng::WallClock>(clock));
        eng::TweenManager::Install(*engine);
        RegisterTestComponents();
        // Must follow the Ship calls, or replaced tables would be missed, and precede
        // RegisterTestTemplates, which makes one template per defender row.
        MetaManager::Init();
        GameData::Init();
        GameData::setNoviceGuideID(TutorialStep::Finished);
        // Unit templates depend on the defender table, which may differ between tests, so the
        // cache is emptied before new ones are registered.
        eng::TemplateLoader::ClearCache();
        RegisterTestTemplates();

        auto& hooks = BattleHooks::Get();
        hooks.showTip = [this](const std::string& key) { tips.push_back(key); };
        hooks.showShopBadge = [this] { badges++; };
        // Reads the list on each call, so enemies added later are seen. Dead ones are handed over
        // too; IsTargetActive tells them apart.
        hooks.forEachEnemy = [this](const BattleHooks::EnemyVisitor& visit) {
            for (FakeEnemy* e : enemies) visit(*e);
        };

        auto& scene = engine->scene();
        eng::GameObject* field = scene.CreateGameObject("Battle");
        eng::GameObject* bullets = scene.CreateGameObject("bullets", &field->transform());
        eng::GameObject* manager = scene.CreateGameObject("DefenderManager", &field->transform());
        mgr = manager->AddComponent<DefenderManager>();
        mgr->bulletParent = bullets;
        for (int i = 0; i < GameConstance::gridCount; ++i) {
            eng::GameObject* cell =
                scene.CreateGameObject("cell" + std::to_string(i), &field->transform());
            // Four columns, with rows going down: cell 5 lies at (100, -100) and cell 11 at (300,
            // -200).
            cell->transform().SetLocalPosition(
                {kCellGap * float(i % 4), -kCellGap * float(i / 4), 0});
            eng::GameObject* anchor = scene.CreateGameObject("spParent", &cell->transform());
            eng::GameObject* select = scene.CreateGameObject("spSelect", &cell->transform());
            mgr->SetGrid(i, anchor, select);
            cells.push_back(cell);
        }
        eng::GameObject* can = scene.CreateGameObject("Trash", &field->transform());
        can->transform().SetLocalPosition({-200, -400, 0});
        mgr->trash = can;
        mgr->GameInit();
    }
    void TearDown() override {
        // The scene's objects and the clock go with the engine, so mgr, clock, cells and enemies
        // must not be used after this.
        engine.reset();
        eng::TemplateLoader::ClearCache();
        TableFixture::TearDown();
    }

    // One frame, with the scheduled calls pumped as the root component does.
    void Frame(float dt = kDt) {
        engine->Frame(dt, false);
        InvokeFunc::_HandleInvokeFuncs();
    }
    void Run(float seconds, float dt = kDt) {
        // Adding 0.5 rounds to the nearest frame count, so a quotient that lands just under 48
        // still gives 48 frames. Less than half a frame of time runs none.
        for (int n = int(seconds / dt + 0.5f); n > 0; --n) Frame(dt);
    }
    // Frames until `done` holds, at most `seconds` of game time: false when it never did, so
    // a broken wait fails the test instead of hanging the suite.
    template <class Pred>
    bool RunUntil(Pred done, float seconds = 30.f) {
        // Checks before each frame, so a condition that already holds costs no frame; the check
        // after the loop catches one met by the last frame.
        for (int n = int(seconds / kDt + 0.5f); n > 0; --n) {
            if (done()) return true;
            Frame();
        }
        return done();
    }

    std::vector<int> Grid() const {
        std::vector<int> g;
        for (int i = 0; i < GameConstance::gridCount; ++i)
            g.push_back(GameData::getGridDefenderId(i));
        return g;
    }
    // Sets the saved board and builds it, as entering the battle does.
    void Board(const std::vector<int>& ids) {
        // Cells past the end of ids are emptied with -1: two ids fill cells 0 and 1 and clear the
        // rest. Ids beyond the last cell are ignored.
        for (int i = 0; i < GameConstance::gridCount; ++i)
            GameData::setGridDefenderId(i, i < int(ids.size()) ? ids[size_t(i)] : -1);
        mgr->LoadData();
        Frame();
    }
    Defender* At(int cell) const { return mgr->DefenderAt(cell); }
    FakeSkeleton* SkeletonOf(Defender* d) const { return d->body->GetComponent<FakeSkeleton>(); }
    // Picks the unit on `from` up and lets go over cell `to` (-1: over no cell).
    void Drag(int from, int to) {
        At(from)->gameObject().SendMessage("OnTouchDown");
        // A different unit on the target cell gets the release itself. Over an empty cell, or the
        // starting one, the manager is told which cell the drag is over.
        if (to >= 0) {
            if (Defender* under = At(to); under && to != from)
                under->gameObject().SendMessage("OnTouchUp");
            else
                mgr->OnDragInDefender(to);
        }
        // Looked up again because the release above may already have ended the drag; onDrag keeps
        // the unit from being released twice. Over no cell, a unit no longer marked as dragged
        // leaves the manager to cancel.
        if (Defender* dragged = At(from); dragged && dragged->onDrag)
            dragged->gameObject().SendMessage("OnTouchUp");
        else if (to < 0)
            mgr->CallDragCancel();
    }
    FakeEnemy* AddEnemy(eng::Vec3 at, float walked) {
        eng::GameObject* go =
            engine->scene().CreateGameObject("enemy" + std::to_string(enemies.size()));
        go->transform().SetPosition(at);
        auto* e = go->AddComponent<FakeEnemy>();
        e->walked = walked;
        // Joining this list is what lets the hook find the enemy. Its walked value is independent
        // of its position, so a test can choose which enemy counts as furthest along.
        enemies.push_back(e);
        return e;
    }
};

}  // namespace battletest
