#pragma once
// Gives an interface button its sound: on click (even while this component is disabled) or
// on press (only while enabled), as its trigger says.
#include <string_view>

#include "engine/scene/Component.h"

class PlayAudio : public eng::Component {
  public:
    enum class Trigger { OnClick = 0, OnPress = 1 };
    enum class AudioType { None = 0, OK = 1, Select = 2, OpenModel = 3, CloseModel = 4 };

    Trigger _Trigger = Trigger::OnClick;
    AudioType AduioType = AudioType::OK;

    // The effect name of a sound type; empty for None.
    static std::string_view GetSoundName(AudioType type);

    // The button's click and press handlers (Start wires them to the object).
    void OnClick();
    void OnPress(bool pressed);
    void PlayOk();
    bool CanPlay() const { return enabled(); }

    const char* TypeName() const override { return "PlayAudio"; }
    void Start() override;

  private:
    void Play();
};
