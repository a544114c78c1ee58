/*
 * Exercises an animation player that keeps a current entry and a queue on each numbered track.
 * Animations are started or queued on a track, time reaches them through engine frames or a direct
 * Advance, and listeners write each event and completion to a shared log that the tests compare.
 * Further tests check how the playing entry poses a sprite or, in the interface variant, a
 * transform. The last fixture loads the same kind of data from JSON templates and checks the
 * messages for data that is refused.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/anim/RegisterAnim.h"
#include "engine/anim/SkeletonAnimation.h"
#include "engine/core/Log.h"
#include "engine/render/RegisterRender.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/resources/TemplateLoader.h"
#include "engine/scene/Engine.h"

using namespace eng;

namespace {

// A body with the animations of a unit; frames of 1/8 s add up exactly.
struct SkeletonFixture : ::testing::Test {
    static constexpr float kDt = 0.125f;
    ScopedContext ctx;
    Engine engine{nullptr, std::make_unique<SimulatedWallClock>(1000.0), 3};
    GameObject* body = nullptr;
    SpriteRenderer* sprite = nullptr;
    SkeletonAnimation* ske = nullptr;
    std::vector<std::string> log;  // "event:<name>@<animation>" and "complete:<animation>"

    SkeletonFixture() {
        // Starts the recent log lines from nothing, so a test that counts them sees only its own.
        EngineLog::ClearRecent();
        body = engine.scene().CreateGameObject("body");
        sprite = body->AddComponent<SpriteRenderer>();
        sprite->size = {100, 100};
        ske = body->AddComponent<SkeletonAnimation>();
        // The durations and the shoot event's time are multiples of 1/8 s, so whole frames land
        // exactly on them. "edges" has events at both ends of its loop to test the boundary.
        ske->animations = {
            {"normal", 1.0f, true, {}, SkeletonPose::Auto},
            {"attack", 0.75f, false, {{"AttackShoot", 0.375f}}, SkeletonPose::Auto},
            {"walk", 0.5f, true, {}, SkeletonPose::Auto},
            {"off", 0.25f, false, {}, SkeletonPose::Auto},
            {"die", 1.0f, false, {}, SkeletonPose::Auto},
            {"edges", 1.0f, true, {{"start", 0.f}, {"end", 1.f}}, SkeletonPose::Auto},
        };
        ske->AddEventListener([this](const SkeletonTrackEntry& e, const std::string& ev) {
            log.push_back("event:" + ev + "@" + e.animation);
        });
        ske->AddCompleteListener(
            [this](const SkeletonTrackEntry& e) { log.push_back("complete:" + e.animation); });
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.Frame(kDt, false);
    }
    // Frames, then the sprite as a draw would see it.
    void Posed(int n) {
        Frames(n);
        ske->ApplyPendingPose();
    }
    int Count(const std::string& what) const {
        return int(std::count(log.begin(), log.end(), what));
    }
};

TEST_F(SkeletonFixture, QueuedEntryTakesOverAtTheEndWithTheRestOfTheStep) {
    ske->SetAnimation(0, "off", false);
    // A delay of 0 places the entry at the end of the one before it.
    ske->AddAnimation(0, "walk", true, 0);
    EXPECT_EQ(ske->QueuedCount(0), 1);
    ske->Advance(0.125f);
    EXPECT_EQ(ske->CurrentAnimation(), "off");
    ske->Advance(0.25f);  // crosses the end of "off" by 0.125 s
    EXPECT_EQ(ske->CurrentAnimation(), "walk");
    // The two steps add up to 0.375 s; "off" uses 0.25 s of that and the walk receives the
    // remaining 0.125 s.
    EXPECT_FLOAT_EQ(ske->GetCurrent(0)->trackTime, 0.125f);
    EXPECT_EQ(ske->QueuedCount(0), 0);
    EXPECT_EQ(log, (std::vector<std::string>{"complete:off"}));
}

TEST_F(SkeletonFixture, QueueDelaysAndEmptyTracks) {
    // A positive delay counts from the previous entry's start, even on a loop.
    ske->SetAnimation(0, "normal", true);
    ske->AddAnimation(0, "attack", false, 0.5f);
    ske->Advance(0.375f);
    EXPECT_EQ(ske->CurrentAnimation(), "normal");
    // Now 0.625 s since "normal" started. The attack was due at 0.5 s, so it is already 0.125 s
    // in, although the one-second loop had not reached its end.
    ske->Advance(0.25f);
    EXPECT_EQ(ske->CurrentAnimation(), "attack");
    EXPECT_FLOAT_EQ(ske->GetCurrent(0)->trackTime, 0.125f);

    // On an empty track the entry is current at once and waits out its delay.
    SkeletonTrackEntry* e = ske->AddAnimation(1, "walk", true, 0.25f);
    ASSERT_EQ(ske->GetCurrent(1), e);
    ske->Advance(0.125f);
    // Half of the 0.25 s delay has passed, so the entry is current but its own time has not begun.
    // After the next step, 0.375 - 0.25 = 0.125 s is left for it.
    EXPECT_EQ(e->trackTime, 0.f);
    ske->Advance(0.25f);
    EXPECT_FLOAT_EQ(e->trackTime, 0.125f);

    // Setting replaces the entry and drops the queue; clearing empties the track.
    ske->AddAnimation(1, "off", false);
    ske->SetAnimation(1, "die", false);
    EXPECT_EQ(ske->QueuedCount(1), 0);
    ske->ClearTrack(1);
    EXPECT_EQ(ske->GetCurrent(1), nullptr);
    // An empty track gives a null entry and an empty name, so callers must check GetCurrent before
    // using it.
    EXPECT_EQ(ske->CurrentAnimation(1), "");
}

TEST_F(SkeletonFixture, EventFiresOnceAtItsTimeWhateverTheStep) {
    // The steps range from finer than a frame of the fixture to longer than the whole 0.75 s
    // attack.
    for (float step : {1 / 60.f, 0.1f, 0.375f, 0.75f, 5.f}) {
        SCOPED_TRACE(step);
        log.clear();
        ske->SetAnimation(0, "attack", false);
        float atEvent = -1;
        // This listener holds a reference to atEvent, a local of the loop body, so it must be
        // removed before the iteration ends.
        int id = ske->AddEventListener(
            [&](const SkeletonTrackEntry& e, const std::string&) { atEvent = e.trackTime; });
        // Runs for at least 3 s, well past the attack's end, to show that a finished entry that
        // does not loop reports nothing more.
        for (float t = 0; t < 3; t += step) ske->Advance(step);
        ske->RemoveListener(id);
        EXPECT_EQ(Count("event:AttackShoot@attack"), 1);
        EXPECT_EQ(Count("complete:attack"), 1);
        // Reported in the step that crosses it, before the completion.
        EXPECT_GE(atEvent, 0.375f);
        // The track time seen by the listener is at most one step past the event. With a step of
        // 0.1 it is about 0.4. The small margin covers rounding in the summed steps.
        EXPECT_LT(atEvent, 0.375f + step + 1e-4f);
        EXPECT_EQ(log.front(), "event:AttackShoot@attack");
    }
}

TEST_F(SkeletonFixture, LoopsReportEveryLoopAlsoInOneLargeStep) {
    for (float step : {0.125f, 0.75f, 3.f}) {
        SCOPED_TRACE(step);
        log.clear();
        ske->SetAnimation(0, "attack", true);
        // 3 s of a 0.75 s attack, taken in 24 steps, 4 steps or 1.
        for (int i = 0; i < int(3 / step); ++i) ske->Advance(step);  // four loops
        EXPECT_EQ(Count("event:AttackShoot@attack"), 4);
        EXPECT_EQ(Count("complete:attack"), 4);
        EXPECT_FLOAT_EQ(ske->GetCurrent(0)->AnimationTime(), 0.f);
    }
    // Events at the very start and end of a loop each fire once per loop.
    log.clear();
    ske->SetAnimation(0, "edges", true);
    // Six half-second steps end exactly on 3 s. That moment counts as the end of the third loop
    // and not yet as the start of a fourth, so both events fire three times.
    for (int i = 0; i < 6; ++i) ske->Advance(0.5f);
    EXPECT_EQ(Count("event:start@edges"), 3);
    EXPECT_EQ(Count("event:end@edges"), 3);
    EXPECT_EQ(Count("complete:edges"), 3);
}

TEST_F(SkeletonFixture, CompletionCallbackMayLoopReplaceOrUnsubscribe) {
    // The attack replay: looping the finished entry plays it once more, event included.
    int replays = 0;
    ske->AddCompleteListener([&](const SkeletonTrackEntry& e) {
        SkeletonTrackEntry* cur = ske->GetCurrent(0);
        // Acts only while the finished entry is still the current one on track 0, so reports from
        // "normal" later in this test pass through without effect.
        if (e.animation != "attack" || cur != &e) return;
        cur->loop = false;
        // The first completion sets loop, which makes the same entry carry on for a second play.
        // The second completion leaves loop off and replaces the entry.
        if (replays++ == 0)
            cur->loop = true;
        else
            ske->SetAnimation(0, "normal", true);
    });
    ske->SetAnimation(0, "attack", false);
    // Events fall at 0.375 s and 1.125 s, completions at 0.75 s and 1.5 s. The last 0.5 s of the
    // step is dropped and not given to "normal".
    ske->Advance(2.f);  // one step through both plays: the second starts inside it
    EXPECT_EQ(Count("event:AttackShoot@attack"), 2);
    EXPECT_EQ(Count("complete:attack"), 2);
    EXPECT_EQ(ske->CurrentAnimation(), "normal");
    EXPECT_EQ(ske->GetCurrent(0)->trackTime, 0.f);  // replaced inside the step: starts next step

    // A listener that removes itself and adds another: the new one hears the next report.
    log.clear();
    int heard = 0, self = 0;
    self = ske->AddCompleteListener([&](const SkeletonTrackEntry&) {
        // Changes the listener list while a report is being delivered. The listener added here
        // must not hear that same report, so heard is still 0 after the first loop.
        ske->RemoveListener(self);
        ske->AddCompleteListener([&](const SkeletonTrackEntry&) { ++heard; });
    });
    // Each call is exactly one loop of the one-second "normal" animation, so it brings one
    // completion.
    ske->Advance(1.f);
    EXPECT_EQ(heard, 0);
    ske->Advance(1.f);
    EXPECT_EQ(heard, 1);
    EXPECT_EQ(Count("complete:normal"), 2);
}

TEST_F(SkeletonFixture, TimeScalesFreezeAndSpeedUp) {
    ske->SetAnimation(0, "attack", false);
    Frames(1);
    EXPECT_FLOAT_EQ(ske->GetCurrent(0)->trackTime, kDt);

    ske->timeScale = 0;
    // Twenty frames are 2.5 s, enough to finish the attack several times over if any time got
    // through.
    Frames(20);
    EXPECT_FLOAT_EQ(ske->GetCurrent(0)->trackTime, kDt);
    EXPECT_TRUE(log.empty());

    ske->timeScale = 1;
    engine.frameClock().SetTimeScale(0);  // a paused game freezes bodies too
    Frames(20);
    EXPECT_FLOAT_EQ(ske->GetCurrent(0)->trackTime, kDt);

    engine.frameClock().SetTimeScale(1);
    ske->timeScale = 2;
    ske->GetCurrent(0)->timeScale = 1.5f;
    Frames(1);
    // The component's scale and the entry's scale multiply: 0.125 s * 2 * 1.5 = 0.375 s. Added to
    // the first frame this gives 0.5 s, which passes the shoot event at 0.375 s.
    EXPECT_FLOAT_EQ(ske->GetCurrent(0)->trackTime, kDt + kDt * 3);
    EXPECT_EQ(Count("event:AttackShoot@attack"), 1);
}

TEST_F(SkeletonFixture, DataLookupsAndUnknownNames) {
    EXPECT_FLOAT_EQ(ske->AnimationDuration("attack"), 0.75f);
    EXPECT_EQ(ske->AnimationDuration("missing"), 0.f);
    ske->SetAnimation(0, "walk", true);
    // An unknown name returns null and leaves the track as it was: the walk goes on and nothing is
    // queued. Each of the two calls is expected to leave a line in the log.
    EXPECT_EQ(ske->SetAnimation(0, "missing", true), nullptr);
    EXPECT_EQ(ske->AddAnimation(0, "missing", true), nullptr);
    EXPECT_EQ(ske->CurrentAnimation(), "walk");
    EXPECT_EQ(ske->QueuedCount(0), 0);
    EXPECT_GE(EngineLog::Recent().size(), 2u);
}

TEST_F(SkeletonFixture, PosesTheSpriteNotTheTransform) {
    body->transform().SetLocalScale({-1, 1, 1});  // the game's own facing stays untouched
    ske->SetAnimation(0, "walk", true);
    Posed(1);  // a quarter into the walk cycle: at the top of a step
    // The step's lift is made by lowering the pivot from 0.5 to 0.44, which leaves the transform
    // free for the game's own position and facing.
    EXPECT_NEAR(sprite->pivot.y, 0.5f - 0.06f, 1e-5f);
    EXPECT_EQ(body->transform().localScale().x, -1.f);

    ske->SetAnimation(0, "die", false);
    Posed(4);
    // At 0.5 s the fade, which runs from 0.4 s to 1 s, is a sixth done, so alpha is about 0.833.
    EXPECT_NEAR(sprite->color.a, 1 - (0.5f - 0.4f) / 0.6f, 1e-4f);
    Posed(20);  // held at the end: gone
    EXPECT_EQ(sprite->color.a, 0.f);
    EXPECT_LT(sprite->size.y, 100.f);

    // Clearing the tracks brings back the size, pivot and alpha the sprite had before any
    // animation posed it.
    ske->ClearTracks();
    Posed(1);
    EXPECT_EQ(sprite->size, (Vec2{100, 100}));
    EXPECT_EQ(sprite->pivot, (Vec2{0.5f, 0.5f}));
    EXPECT_EQ(sprite->color.a, 1.f);

    // The tint look goes through the sprite's material.
    Material tint = *ske->GetMaterial();
    tint.SetColor("_FillColor", Color{0.3f, 0.6f, 1, 1});
    tint.SetFloat("_FillPhase", 0.2f);
    ske->SetMaterial(tint);
    EXPECT_EQ(sprite->material.GetFloat("_FillPhase"), 0.2f);
}

TEST_F(SkeletonFixture, InterfaceVariantPosesItsTransformAndFreezes) {
    GameObject* ui = engine.scene().CreateGameObject("DefenderUI");
    ui->transform().SetLocalScale({2, 2, 1});
    auto* g = ui->AddComponent<SkeletonGraphic>();
    // The variant takes the same animation data; only the target of the pose differs.
    g->animations = ske->animations;
    g->SetAnimation(0, "normal", true);
    Frames(2);  // a quarter into the breath: taller and narrower than at rest
    // The breath multiplies the scale the object already had, so both axes are compared with 2 and
    // not with 1.
    EXPECT_GT(ui->transform().localScale().y, 2.f);
    EXPECT_LT(ui->transform().localScale().x, 2.f);
    g->timeScale = 0;  // a still silhouette
    Vec3 held = ui->transform().localScale();
    Frames(3);
    EXPECT_EQ(ui->transform().localScale(), held);
    g->ClearTracks();
    Frames(1);
    // The rest scale is the object's own 2, 2, 1, restored exactly even though it was cleared in
    // the middle of a held pose.
    EXPECT_EQ(ui->transform().localScale(), (Vec3{2, 2, 1}));
}

struct SkeletonTemplateFixture : ::testing::Test {
    ScopedContext ctx;
    Engine engine{nullptr, std::make_unique<SimulatedWallClock>(1000.0), 3};
    SkeletonTemplateFixture() {
        RegisterRenderComponents();
        RegisterAnimComponents();
        // Emptied here and again in the destructor, so cached templates do not pass between tests.
        TemplateLoader::ClearCache();
    }
    ~SkeletonTemplateFixture() override { TemplateLoader::ClearCache(); }
    // Wraps an animation list in a complete template, with a sprite beside the skeleton. The list
    // is inserted unchecked, so malformed data reaches the component's own reader.
    static TemplateLoader::OrderedJson Body(TemplateLoader::OrderedJson animations) {
        return {{"name", "body"},
                {"components",
                 {{{"type", "SpriteRenderer"}, {"size", {64, 64}}},
                  {{"type", "SkeletonAnimation"},
                   {"startAnimation", "normal"},
                   {"animations", animations}}}}};
    }
};

TEST_F(SkeletonTemplateFixture, ReadsAnimationsAndStartsTheStartAnimation) {
    TemplateLoader::Register("Test/body", Body(nlohmann::ordered_json::parse(R"([
        {"name": "normal", "duration": 1.2, "loop": true},
        {"name": "attack", "duration": 0.8, "events": [{"name": "AttackShoot", "time": 0.4}], "pose": "attack"}
    ])")));
    GameObject* go = TemplateLoader::Instantiate(engine.scene(), "Test/body");
    auto* s = go->GetComponent<SkeletonAnimation>();
    ASSERT_NE(s, nullptr);
    ASSERT_EQ(s->animations.size(), 2u);
    EXPECT_EQ(s->animations[1].events[0].name, "AttackShoot");
    EXPECT_FLOAT_EQ(s->animations[1].events[0].time, 0.4f);
    // One frame is enough for the start animation to be playing without any call to SetAnimation.
    engine.Frame(0.125f, false);
    EXPECT_EQ(s->CurrentAnimation(), "normal");
    EXPECT_TRUE(s->GetCurrent(0)->loop);
}

TEST_F(SkeletonTemplateFixture, RejectsBadAnimationData) {
    struct Case {
        const char* json;
        const char* says;
    };
    // Each row breaks one rule. The second, for instance, puts an event at 2 s in an animation of
    // 1 s, and the last gives an object where a list is required.
    const Case cases[] = {
        {R"([{"name": "a", "duration": 1, "speed": 2}])", "unknown key 'speed'"},
        {R"([{"name": "a", "duration": 1, "events": [{"name": "e", "time": 2}]}])", "outside"},
        {R"([{"name": "a", "duration": 0, "loop": true}])", "looping"},
        {R"([{"name": "a"}, {"name": "a"}])", "twice"},
        {R"([{"duration": 1}])", "needs a name"},
        {R"([{"name": "a", "pose": "dance"}])", "unknown pose"},
        {R"({"name": "a"})", "expected a list"},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.json);
        // A fresh path for each case keeps an earlier bad template from being found again.
        std::string path = "Test/bad" + std::to_string(n++);
        TemplateLoader::Register(path, Body(nlohmann::ordered_json::parse(c.json)));
        try {
            TemplateLoader::Instantiate(engine.scene(), path);
            ADD_FAILURE() << "accepted";
        } catch (const TemplateError& e) {
            // Looks for the row's own phrase, so a refusal for an unrelated reason, such as the
            // absent "normal" start animation, does not count.
            EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos) << e.what();
        }
    }
}

}  // namespace
