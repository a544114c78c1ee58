#pragma once
// The root component of the game scene (on the object tagged "AppMain"). Brings the
// application up when created, then each frame runs the first-frame steps, the back key
// and the scheduled-call pumps, and reacts to pause, resume and quit. Lives for the run.
#include <functional>
#include <string>
#include <vector>

#include "engine/scene/Component.h"

class AppMain : public eng::Component {
public:
    static AppMain* Instance();

    // Language resources registered at creation, by code ("en", "cn").
    std::vector<std::string> languageTexts{"en", "cn"};
    bool inited = false;

    // Steps of later systems, set by whoever owns them (sound, ads, offline stamp, ...).
    struct Hooks {
        std::function<void()> initSound;
        std::function<void()> createAds;
        std::function<void()> startMenuMusic;
        std::function<void()> showStartScreen;
        std::function<void()> onPauseOrQuit;
        std::function<void()> onResume;
    };
    static Hooks& hooks();

    void Awake() override;
    void Update(float dt) override;
    void OnDestroy() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;
    int ExecutionOrder() const override { return -1000; }
    const char* TypeName() const override { return "AppMain"; }

    // Editing-environment start: configuration and languages only.
    static void loadConfigInEdit();

private:
    void LeaveSteps();
};
