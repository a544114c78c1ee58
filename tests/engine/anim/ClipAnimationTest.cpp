/*
 * Plays keyframed clips in an engine with a simulated clock and checks what reaches the object's
 * transform and the sprite's alpha. The first fixture fills the component by hand and records
 * completions in a list; its tests move time either by whole engine frames or by calling Advance
 * directly, which allows one step to cross several clip ends. The second fixture builds the
 * component from JSON templates and checks both the clips that load and the messages for those
 * that are refused.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/anim/ClipAnimation.h"
#include "engine/anim/RegisterAnim.h"
#include "engine/core/Log.h"
#include "engine/render/RegisterRender.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/resources/TemplateLoader.h"
#include "engine/scene/Engine.h"

using namespace eng;

namespace {

// A property left out stays an empty optional, which means the key says nothing about it, unlike a
// key that sets it to zero.
ClipKey Key(float t, std::optional<Vec2> pos, std::optional<Vec2> scale = {},
            std::optional<float> rot = {}, std::optional<float> alpha = {}) {
    return ClipKey{t, pos, scale, rot, alpha};
}

// A drone-like object: a fly-in, a looping hover, and a spin that only turns it.
struct ClipFixture : ::testing::Test {
    // An eighth of a second is exact in binary, so frame times add up without error and eight
    // frames make exactly one second.
    static constexpr float kDt = 0.125f;
    ScopedContext ctx;
    Engine engine{nullptr, std::make_unique<SimulatedWallClock>(1000.0), 3};
    GameObject* go = nullptr;
    SpriteRenderer* sprite = nullptr;
    ClipAnimation* anim = nullptr;
    std::vector<std::string> done;

    ClipFixture() {
        EngineLog::ClearRecent();
        go = engine.scene().CreateGameObject("drone");
        sprite = go->AddComponent<SpriteRenderer>();
        anim = go->AddComponent<ClipAnimation>();
        anim->clips = {
            {"flyin",
             false,
             {Key(0, Vec2{-400, 0}, Vec2{0.5f, 0.5f}, {}, 0.f),
              Key(1, Vec2{0, 100}, Vec2{1, 1}, {}, 1.f)}},
            {"hover", true, {Key(0, Vec2{0, 100}), Key(0.5f, Vec2{0, 120}), Key(1, Vec2{0, 100})}},
            {"spin",
             false,
             {Key(0, {}, {}, 0.f), Key(0.5f, {}, {}, 90.f), Key(0.25f, {}, {}, 30.f)}},
        };
        ClipAnimation::Validate(anim->clips);  // sorts the spin's keys
        anim->AddCompleteListener([this](const std::string& c) { done.push_back(c); });
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.Frame(kDt, false);
    }
    Vec3 Pos() const { return go->transform().localPosition(); }
};

TEST_F(ClipFixture, KeysInterpolateAndTheClipCompletesOnce) {
    ASSERT_TRUE(anim->Play("flyin"));
    // Play applies the first key at once, before any frame has run.
    EXPECT_EQ(Pos().x, -400.f);
    // 0.25 s into a one-second clip: x is -400 + 0.25 * 400 = -300, y is 25, and the scale is 0.5
    // + 0.25 * 0.5 = 0.625.
    Frames(2);
    EXPECT_FLOAT_EQ(Pos().x, -300.f);
    EXPECT_FLOAT_EQ(Pos().y, 25.f);
    EXPECT_FLOAT_EQ(go->transform().localScale().x, 0.625f);
    EXPECT_FLOAT_EQ(sprite->color.a, 0.25f);
    // 1.5 s in total, half a second past the end: the pose holds the last key exactly and the
    // extra frames add no second completion.
    Frames(10);
    EXPECT_EQ(Pos().x, 0.f);
    EXPECT_EQ(Pos().y, 100.f);
    EXPECT_EQ(sprite->color.a, 1.f);
    EXPECT_FALSE(anim->IsPlaying());
    EXPECT_EQ(done, (std::vector<std::string>{"flyin"}));
}

TEST_F(ClipFixture, UnkeyedPropertiesStayAndKeysAreSorted) {
    go->transform().SetLocalPosition({7, 8, 2});
    anim->Play("spin");
    // At 0.125 s the spin is halfway to its 30 degree key at 0.25 s, hence 15. That key is listed
    // last in the fixture, so this value depends on the sorting done by Validate.
    Frames(1);
    EXPECT_FLOAT_EQ(go->transform().localRotationZ(), 15.f);
    Frames(3);
    EXPECT_FLOAT_EQ(go->transform().localRotationZ(), 90.f);
    EXPECT_FALSE(anim->IsPlaying());
    // The spin keys neither position nor scale, so the position set before Play must survive, z
    // included.
    EXPECT_EQ(Pos(), (Vec3{7, 8, 2}));
}

TEST_F(ClipFixture, QueuedClipFollowsAndLoopsReportEachLoop) {
    anim->Play("flyin");
    anim->PlayQueued("hover");
    Frames(10);  // 1.25 s: the hover is a quarter in
    EXPECT_TRUE(anim->IsPlaying("hover"));
    // The fly-in ends at 1 s and the hover receives the remaining 0.25 s, halfway between its keys
    // at 100 and 120.
    EXPECT_FLOAT_EQ(Pos().y, 110.f);
    anim->Advance(2.75f);  // one large step through three hover ends
    EXPECT_EQ(done, (std::vector<std::string>{"flyin", "hover", "hover", "hover"}));
    // The hover stood at 0.25 s, and 0.25 + 2.75 = 3 s is exactly three loops, so the time wraps
    // to 0.
    EXPECT_FLOAT_EQ(anim->time(), 0.f);

    // Stop keeps the pose and says nothing.
    anim->Advance(0.25f);
    anim->Stop();
    Frames(4);
    EXPECT_FALSE(anim->IsPlaying());
    EXPECT_FLOAT_EQ(Pos().y, 110.f);
    EXPECT_EQ(done.size(), 4u);

    // Frozen time holds a clip.
    anim->Play("flyin");
    // With a time scale of 0 the frames still run but pass no time to the clip, so it stays on its
    // first key.
    engine.frameClock().SetTimeScale(0);
    Frames(4);
    EXPECT_EQ(Pos().x, -400.f);
    // An unknown name returns false and leaves the current clip playing.
    EXPECT_FALSE(anim->Play("missing"));
    EXPECT_TRUE(anim->IsPlaying("flyin"));
}

TEST_F(ClipFixture, CallbackMayStartAnotherClip) {
    anim->AddCompleteListener([this](const std::string& c) {
        if (c == "flyin") anim->Play("spin");
    });
    anim->Play("flyin");
    // The fly-in uses 1 s of the step. The spin started by the listener gets the other 0.25 s
    // within the same call, which lands on its 30 degree key.
    anim->Advance(1.25f);
    EXPECT_TRUE(anim->IsPlaying("spin"));
    EXPECT_FLOAT_EQ(go->transform().localRotationZ(), 30.f);
}

struct ClipTemplateFixture : ::testing::Test {
    ScopedContext ctx;
    Engine engine{nullptr, std::make_unique<SimulatedWallClock>(1000.0), 3};
    ClipTemplateFixture() {
        RegisterRenderComponents();
        RegisterAnimComponents();
        // The loader is used through static calls, so its cache is emptied before and after each
        // test to keep templates from one test out of the next.
        TemplateLoader::ClearCache();
    }
    ~ClipTemplateFixture() override { TemplateLoader::ClearCache(); }
    static TemplateLoader::OrderedJson Egg(const char* clips) {
        return {{"name", "egg"},
                {"components",
                 {{{"type", "ClipAnimation"},
                   {"clip", "egg_idle"},
                   {"playAutomatically", true},
                   {"clips", TemplateLoader::OrderedJson::parse(clips)}}}}};
    }
};

TEST_F(ClipTemplateFixture, ReadsClipsAndPlaysAutomatically) {
    TemplateLoader::Register("Test/egg", Egg(R"([
        {"name": "egg_idle", "loop": true, "keys": [{"time": 0, "scale": 1}, {"time": 0.5, "scale": [1.1, 0.9]},
                                                     {"time": 1, "scale": 1}]},
        {"name": "egg_shake", "keys": [{"time": 0, "rotation": 0}, {"time": 0.1, "rotation": 12, "alpha": 0.5}]}
    ])"));
    GameObject* go = TemplateLoader::Instantiate(engine.scene(), "Test/egg");
    auto* c = go->GetComponent<ClipAnimation>();
    ASSERT_EQ(c->clips.size(), 2u);
    engine.Frame(0.25f, false);
    EXPECT_TRUE(c->IsPlaying("egg_idle"));
    // A single number scales both axes. At 0.25 s the clip is halfway from 1 to [1.1, 0.9], giving
    // 1.05 and 0.95.
    EXPECT_FLOAT_EQ(go->transform().localScale().x, 1.05f);
    EXPECT_FLOAT_EQ(go->transform().localScale().y, 0.95f);
}

TEST_F(ClipTemplateFixture, RejectsBadClips) {
    struct Case {
        const char* json;
        const char* says;
    };
    // The looping case has a single key at time 0, so its clip has no length to loop over.
    const Case cases[] = {
        {R"([{"name": "a", "keys": [{"time": 0, "color": 1}]}])", "unknown key 'color'"},
        {R"([{"name": "a", "keys": [{"scale": 1}]}])", "needs a time"},
        {R"([{"name": "a", "keys": []}])", "no keys"},
        {R"([{"name": "a", "loop": true, "keys": [{"time": 0, "scale": 1}]}])", "looping"},
        {R"([{"name": "a", "keys": [{"time": -1, "scale": 1}]}])", "0 or more"},
        {R"([{"name": "a", "keys": [{"time": 0, "position": [1]}]}])", "position"},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.json);
        // Each case gets its own path, so no case can meet a template registered by an earlier
        // one.
        std::string path = "Test/badclip" + std::to_string(n++);
        TemplateLoader::Register(path, Egg(c.json));
        try {
            TemplateLoader::Instantiate(engine.scene(), path);
            ADD_FAILURE() << "accepted";
        } catch (const TemplateError& e) {
            // The message is checked as well as the type, because a TemplateError raised for some
            // other reason would otherwise pass.
            EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos) << e.what();
        }
    }
}

}  // namespace
