#pragma once
// Sits on an effect player's object and lets go of the clip once the sound has finished,
// so a finished player neither keeps its clip alive nor answers to the clip's name.
#include "engine/audio/AudioSource.h"
#include "engine/core/Object.h"
#include "engine/scene/Component.h"

class SoundPlayObject : public eng::Component {
  public:
    eng::Handle<eng::AudioSource> m_audio;

    const char* TypeName() const override { return "SoundPlayObject"; }
    void Start() override;
    void Update(float dt) override;
};
