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

    // The scene hands it the language resources to register at creation, by code ("en",
    // "cn"); made empty otherwise.
    AppMain() = default;
    explicit AppMain(std::vector<std::string> languages) : languageTexts(std::move(languages)) {}

    std::vector<std::string> languageTexts;
    bool inited = false;

    // Steps of later systems (sound, ads, offline stamp, notifications, the save), assigned
    // where the game is wired. An unset one is named in the log once and skipped.
    struct Hooks {
        // Creation, after the configuration is loaded.
        std::function<void()> createAds;
        std::function<void()> initSound;
        // First frame.
        std::function<void()> startMenuMusic;
        std::function<void()> showStartScreen;
        // Pause and quit, in this order: the offline stamp, the reminder notification, the
        // pause passed to the ads; then the save folded into its file.
        std::function<void()> setOfflineTime;
        std::function<void()> sendReminder;
        std::function<void(bool paused)> adsPause;
        std::function<void()> flushSave;
        // Resume: the pending notifications cancelled, then the resume passed to the ads.
        std::function<void()> cancelReminders;
        // Every frame, after the scheduled calls: tells the player when saving fails or works
        // again (optional: a run without it says nothing).
        std::function<void()> watchSave;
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
