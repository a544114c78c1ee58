#pragma once
// The main-screen run with the reward windows, the shop and the drone registered and
// wired, and a rewarded-video service the test drives by hand: a video shows when asked
// and pays only when the test sends the reward.
#include <memory>
#include <string>

#include "engine/services/AdServiceHost.h"
#include "game/battle/DefenderManager.h"
#include "game/core/StringTools.h"
#include "game/core/TimeUtil.h"
#include "game/core/TutorialStep.h"
#include "game/platform/ADWrap.h"
#include "game/platform/PlatformFixture.h"
#include "game/progression/RegisterRewardWindows.h"
#include "game/state/UserData.h"
#include "game/tables/GameConstance.h"
#include "game/ui/MainScreenFixture.h"

namespace progressiontest {

struct ProgressionFixture : mainscreentest::MainScreenFixture {
    platformtest::ScriptedAdService* ads = nullptr;

    void SetUp() override {
        MainScreenFixture::SetUp();
        auto s = std::make_unique<platformtest::ScriptedAdService>();
        ads = s.get();
        eng::AdServiceHost::Install(engine, std::move(s));
        ADWrap::Init();
        GameData::setNoviceGuideID(
            TutorialStep::Finished);  // past the tutorial unless a test says otherwise
    }
    void TearDown() override {
        eng::AdServiceHost::Uninstall(engine);
        MainScreenFixture::TearDown();
    }
    // The video that is showing ends with its reward (then closes).
    void FinishVideo() {
        ads->Send(eng::AdService::NoticeKind::Rewarded);
        ads->Send(eng::AdService::NoticeKind::Closed);
    }
    // Long enough for every delayed grant and closing animation.
    void Settle() { Frames(90); }
};

}  // namespace progressiontest
