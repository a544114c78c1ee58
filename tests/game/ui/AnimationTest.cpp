/*
 * Checks the small interface animations by instantiating templates, stepping frames of a sixtieth
 * of a second and reading back position, scale, alpha and rotation. Tests of enter and close
 * effects build one image through Animated, whose settings choose the effect, and compare it
 * midway or at the end with the values it started from. The others cover the offset tween, the
 * stepping rotation, the scale pulse and the coin pop-up. Frame counts fall just short of or just
 * past a moment in the effect, so a changed duration means recounting them.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "UiFixture.h"
#include "engine/anim/Tweens.h"
#include "engine/resources/TemplateLoader.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/state/PlayerSettings.h"
#include "game/ui/CoinsAnim.h"
#include "game/ui/EnterCloseAnim.h"
#include "game/ui/RotateAnim.h"
#include "game/ui/ScaleAnim.h"
#include "game/ui/UIPosEffect.h"

using namespace uitest;
using eng::TemplateBuilder;
using OJ = eng::TemplateLoader::OrderedJson;

namespace {

struct AnimFixture : UiFixture {
    // An image at (10, 20) with a 200 x 80 rectangle and the given animation settings.
    eng::GameObject* Animated(const OJ& settings, bool active = true) {
        // Registering again under the same name has to replace the earlier template: the close
        // test comes here three times with different settings and expects a different result each
        // time.
        TemplateBuilder("piece")
            .Active(active)
            .Component("RectTransform", {{"sizeDelta", {200, 80}}, {"anchoredPosition", {10, 20}}})
            .Component("Image", {{"color", "#ffffffff"}})
            .Component("EnterCloseAnim", settings)
            .Register("Test/Piece");
        return eng::TemplateLoader::Instantiate("Test/Piece", &root->transform());
    }
    // Needs a piece that carries an Image, as those from Animated do.
    static float Alpha(eng::GameObject* go) { return go->GetComponent<eng::Image>()->alpha(); }
    static eng::Vec3 Pos(eng::GameObject* go) { return go->transform().localPosition(); }
};

}  // namespace

// Each decimal digit of _enterAnim picks one effect, so 321 runs three at once: 1 fades from
// e_alpha, 2 scales from e_scale and 3 moves in from the e_dx, e_dy offset. The start values are
// in place right after instantiation, before a frame has run.
TEST_F(AnimFixture, EnterDigitsRunTogetherFromTheirStartValuesBackToTheRecordedOnes) {
    eng::GameObject* go = Animated({{"_enterAnim", 321},
                                    {"e_alpha", 0},
                                    {"e_scale", 0.5},
                                    {"e_dx", 100},
                                    {"e_dy", -40},
                                    {"e_esae", "Linear"}});
    auto* anim = go->GetComponent<EnterCloseAnim>();
    EXPECT_EQ(anim->start_width, 200);
    EXPECT_EQ(anim->start_height, 80);
    EXPECT_FLOAT_EQ(Alpha(go), 0);
    EXPECT_FLOAT_EQ(go->transform().localScale().x, 0.5f);
    EXPECT_FLOAT_EQ(Pos(go).x, anim->start_x + 100);
    EXPECT_FLOAT_EQ(Pos(go).y, anim->start_y - 40);
    // With linear easing, 6 of 12 frames put alpha near 0.5, scale near 0.75 and the x offset near
    // 50 of its 100. The bounds below are loose around those values, so a frame more or less does
    // not matter.
    Frames(6);  // halfway through 0.2 s: every effect has moved
    EXPECT_GT(Alpha(go), 0.2f);
    EXPECT_LT(Alpha(go), 0.8f);
    EXPECT_GT(go->transform().localScale().x, 0.6f);
    EXPECT_LT(Pos(go).x, anim->start_x + 80);
    // 16 frames in all, about 0.27 s, are past the 0.2 s, so the recorded values must be back.
    Frames(10);
    EXPECT_FLOAT_EQ(Alpha(go), 1);
    EXPECT_FLOAT_EQ(go->transform().localScale().x, 1);
    EXPECT_NEAR(Pos(go).x, anim->start_x, 1e-4);
    EXPECT_NEAR(Pos(go).y, anim->start_y, 1e-4);
}

// The close effect is started by broadcasting OnCloseAnim to the piece, not by calling the
// component. Position and scale are both checked in each case, so an effect that also touched the
// other value would fail.
TEST_F(AnimFixture, CloseEffectsAnswerTheWindowMessage) {
    struct Case {
        int closeAnim;
        eng::Vec3 endPos;
        float endScale;
    };
    // Disable does nothing; 1001 pulls the piece to the centre; 2 shrinks it.
    for (const Case& c :
         {Case{0, {10, 20, 0}, 1}, Case{1001, {0, 0, 0}, 1}, Case{2, {10, 20, 0}, 0}}) {
        SCOPED_TRACE(c.closeAnim);
        eng::GameObject* go = Animated({{"_closeAnim", c.closeAnim}, {"c_scale", 0}});
        go->BroadcastMessage("OnCloseAnim");
        Frames(15);
        EXPECT_NEAR(Pos(go).x, c.endPos.x, 1e-3);
        EXPECT_NEAR(Pos(go).y, c.endPos.y, 1e-3);
        EXPECT_NEAR(go->transform().localScale().x, c.endScale, 1e-4);
        scene.Destroy(go);
        // The frame lets the destroy take effect before the next case builds its piece.
        Frames(1);
    }
}

// An enter effect that ran would first set alpha to e_alpha, 0, so an alpha still at 1 shows that
// not even the start value was applied.
TEST_F(AnimFixture, InactivePiecesIgnoreEnterAndClose) {
    eng::GameObject* go = Animated({{"_enterAnim", 1}, {"_closeAnim", 2}, {"e_alpha", 0}}, false);
    EXPECT_FLOAT_EQ(Alpha(go), 1);
    go->BroadcastMessage("OnCloseAnim");
    // Calling the component directly tests its own handling of an inactive object, however the
    // broadcast treats one.
    go->GetComponent<EnterCloseAnim>()->OnEnterAnim();
    Frames(15);
    EXPECT_FLOAT_EQ(Alpha(go), 1);
    EXPECT_FLOAT_EQ(go->transform().localScale().x, 1);
    EXPECT_FALSE(eng::Tweens::IsTweening(go));
}

// Unlike the other enter effects, this one does not return to the recorded 200 x 80: it ends at
// e_width, and the height ends at 0 as the settings give none.
TEST_F(AnimFixture, SizeEnterEndsAtTheTargetWidthWithNoHeight) {
    eng::GameObject* go = Animated({{"_enterAnim", 4}, {"e_width", 300}});
    Frames(15);
    EXPECT_EQ(go->GetComponent<eng::RectTransform>()->sizeDelta(), eng::Vec2(300, 0));
}

// A zero offset must still give a real tween, so that whatever waits for its end waits the full
// time. Delay and duration make 0.1 + 0.3 = 0.4 s, or 24 frames: still active after 20, over after
// 26.
TEST_F(AnimFixture, PositionEffectWithoutOffsetStillLastsItsTime) {
    eng::GameObject* go = MakeRect("still", {10, 10});
    eng::Tween t = UIPosEffect::Do(go, 0, 0, 0.3f);
    t.SetDelay(0.1f).SetEase(eng::Ease::InBack);
    EXPECT_TRUE(t.IsActive());
    EXPECT_FLOAT_EQ(t.Duration(), 0.3f);
    Frames(20);  // 0.33 s: delay and duration not over
    EXPECT_TRUE(t.IsActive());
    Frames(6);
    EXPECT_FALSE(t.IsActive());
    EXPECT_EQ(go->transform().localPosition(), eng::Vec3(0, 0, 0));
}

// A full turn of 360 degrees in steps of 30 takes 12 steps, and 1.2 s over 12 steps gives one
// every 0.1 s. Clockwise is negative z, so four turns read -120.
TEST_F(UiFixture, StepRotationTurnsClockwiseEveryTenthOfASecond) {
    TemplateBuilder("ray")
        .Component("RotateAnim", {{"time", 1.2}, {"delay", 0}, {"step", 30}})
        .Register("Test/Ray");
    eng::GameObject* go = eng::TemplateLoader::Instantiate("Test/Ray", &root->transform());
    Frames(1);
    EXPECT_FLOAT_EQ(go->transform().localRotationZ(), -30);
    Frames(20);  // 0.35 s: turns at 0, 0.1, 0.2 and 0.3 s
    EXPECT_FLOAT_EQ(go->transform().localRotationZ(), -120);
    go->GetComponent<RotateAnim>()->stop();
    // Twelve frames are 0.2 s, long enough for two more turns, so a rotation still at 0 shows that
    // stop() both reset the angle and ended the repeats.
    Frames(12);
    EXPECT_FLOAT_EQ(go->transform().localRotationZ(), 0);
}

// The pulse starts after 0.5 s and tops out halfway through its 1 s, at 1.0 s. The next top comes
// 1 s of cycle plus 0.5 s of rest later, at 2.5 s, and a third would fall at 4.0 s, outside the 3
// s watched.
TEST_F(UiFixture, ScalePulseWaitsItsDelayAndRepeatsEveryCyclePlusRest) {
    TemplateBuilder("icon")
        .Component("ScaleAnim", {{"time", 1}, {"delay", 0.5}, {"minScale", 1}, {"maxScale", 1.2}})
        .Register("Test/Icon");
    eng::GameObject* go = eng::TemplateLoader::Instantiate("Test/Icon", &root->transform());
    eng::GameObject* stopped = eng::TemplateLoader::Instantiate("Test/Icon", &root->transform());
    std::vector<float> peaks;  // times the pulse reached its top
    float lastPeak = -10;
    for (int frame = 1; frame <= 180; ++frame) {  // 3 s
        Frames(1);
        const float t = frame / 60.f;
        const float s = go->transform().localScale().x;
        if (t < 0.49f) {
            EXPECT_FLOAT_EQ(s, 1) << t;
        }
        // Several neighbouring frames can lie above 1.199, so a top counts as new if more than 0.3
        // s have passed since the last one. Starting lastPeak at -10 lets the first one through.
        if (s > 1.199f && t - lastPeak > 0.3f) peaks.push_back(lastPeak = t);
        if (frame == 12) stopped->GetComponent<ScaleAnim>()->stop();  // within the delay
    }
    ASSERT_EQ(peaks.size(), 2u);
    EXPECT_NEAR(peaks[0], 1.0f, 0.05f);
    EXPECT_NEAR(peaks[1] - peaks[0], 1.5f, 0.05f);
    EXPECT_FLOAT_EQ(stopped->transform().localScale().x, 1);
    // An id of -1 means no start is pending: stop() came at 0.2 s, before the 0.5 s delay had run
    // out, and had to cancel the waiting start rather than a running tween.
    EXPECT_EQ(stopped->GetComponent<ScaleAnim>()->startInvokeId, -1);
    EXPECT_FALSE(eng::Tweens::IsTweening(stopped));
}

TEST_F(UiFixture, CoinPopUpStaysOnScreenSpawnsItsCoinsAndRemovesItself) {
    eng::GameObject* pop =
        eng::TemplateLoader::Instantiate("UI/Component/coinEnemy", &root->transform());
    pop->transform().SetLocalPosition({-300, 100, 0});
    eng::Handle<eng::GameObject> h(pop);
    auto count = [pop] {
        int n = 0;
        for (eng::Transform* ch : pop->transform().children())
            n += ch->gameObject().name() == "coin";
        return n;
    };
    pop->GetComponent<CoinsAnim>()->Show(2);
    // Show() moves a pop-up placed too far left, here at -300, to the limit at once, before a
    // frame runs.
    EXPECT_FLOAT_EQ(pop->transform().localPosition().x, CoinsAnim::kMinX);
    Frames(20);  // 0.33 s: both coins out
    // The count takes in inactive children too, which is why it is one more than the two coins
    // asked for.
    EXPECT_EQ(count(), 3);
    Frames(50);  // 1.17 s: risen and faded
    EXPECT_NEAR(pop->transform().localPosition().y, 140, 1e-3);
    EXPECT_LT(pop->transform().Find("Text")->gameObject().GetComponent<eng::Text>()->alpha(),
              0.01f);
    EXPECT_TRUE(h);
    Frames(35);  // 1.75 s
    // The object is gone by now, so its end is read from the handle and not from the raw pointer.
    EXPECT_FALSE(h);
}

// Reduced motion: enter effects take half their time and never overshoot; the coin pop-up
// fades where it is, with no swell, rise or jumping coins, and still removes itself.
TEST_F(AnimFixture, ReducedMotionShortensFlyInsAndKeepsCoinPopUpsStill) {
    PlayerSettings::setReducedMotion(true);
    eng::GameObject* go = Animated({{"_enterAnim", 2}, {"e_scale", 0.5}, {"e_AnimTime", 0.4}});
    float largest = 0;
    // Half of 0.4 s is 12 frames, so 13 are enough with reduced motion and too few without it. The
    // largest scale is kept on the way, because an overshoot would be gone again by the end.
    for (int i = 0; i < 13; ++i) {  // 0.22 s: past half of 0.4 s
        Frames(1);
        largest = std::max(largest, go->transform().localScale().x);
    }
    EXPECT_FLOAT_EQ(go->transform().localScale().x, 1);
    EXPECT_LE(largest, 1.f);  // no out-back swell past the size

    eng::GameObject* pop =
        eng::TemplateLoader::Instantiate("UI/Component/coinEnemy", &root->transform());
    pop->transform().SetLocalPosition({0, 100, 0});
    eng::Handle<eng::GameObject> h(pop);
    pop->GetComponent<CoinsAnim>()->Show(4);
    for (int i = 0; i < 70; ++i) {
        Frames(1);
        EXPECT_NEAR(pop->transform().localPosition().y, 100, 1e-3);
        EXPECT_NEAR(pop->transform().localScale().x, 1, 1e-3);
        int coins = 0;
        // Unlike the count in the test above, this one leaves out inactive children, so it stays 0
        // unless a coin is really shown.
        for (eng::Transform* ch : pop->transform().children())
            coins += ch->gameObject().name() == "coin" && ch->gameObject().activeSelf();
        EXPECT_EQ(coins, 0);
    }
    Frames(35);
    EXPECT_FALSE(h);
    // The setting does not belong to the fixture, so it is switched back for the tests that
    // follow. Failed EXPECT checks do not end the test early, so this line is still reached after
    // one.
    PlayerSettings::setReducedMotion(false);
}
