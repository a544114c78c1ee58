#pragma once
// The main screen: the window that stays open over the battlefield for the whole run,
// opened by the start screen. For now it holds the title bar area and the battlefield
// backdrop; its counters, buttons and the battle start grow into it.
#include "game/ui/UIWindowOf.h"

class GameMainWindow : public UIWindowOf<GameMainWindow> {
  public:
    static constexpr const char* kName = "GameMainWindow";

    static GameMainWindow* Show();

    void OnShow() override {}
    void OnClose() override {}
    const char* TypeName() const override { return "GameMainWindow"; }
};
