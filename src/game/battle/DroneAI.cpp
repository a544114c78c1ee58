/*
 * Runs a two-state cycle on a single clock, outTime, whose direction depends on isShow: it falls
 * while the drone is away and rises while it is shown. Update changes the state through FlyIn and
 * FlyOut, which keep animation, sound, picture and taps in step. On departure the picture outlasts
 * the sound and the taps, because it has to stay visible during the slide out.
 */
#include "game/battle/DroneAI.h"

#include "engine/anim/ClipAnimation.h"
#include "engine/anim/TransformTweens.h"
#include "engine/core/Context.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/audio/SoundManager.h"
#include "game/core/Logs.h"
#include "game/core/UnsetHook.h"
#include "game/tables/GameConstance.h"

namespace {
struct DroneState {
    DroneAI::Hooks hooks;
    eng::Handle<DroneAI> instance;
};
DroneState& S() {
    return eng::Context::Current().Get<DroneState>();
}
}  // namespace

DroneAI::Hooks& DroneAI::hooks() {
    return S().hooks;
}

DroneAI* DroneAI::Instance() {
    return S().instance.Get();
}

void DroneAI::Awake() {
    if (!Instance()) S().instance = this;
}

void DroneAI::OnDestroy() {
    if (Instance() == this) S().instance = nullptr;
    if (isShow) SoundManager::stopSound(kSound);
}

void DroneAI::Start() {
    outTime = GameConstance::droneOutTime;
    // Away until it comes: nothing there to tap, nothing to see beside a wide board.
    SetTappable(false);
    SetDrawn(false);
    // The listener holds a handle, so a tap that comes after the drone is gone finds null and does
    // nothing.
    eng::Handle<DroneAI> self(this);
    if (eng::GameObject* go = btnDrone.Get())
        if (auto* b = go->GetComponent<eng::Button>())
            b->onClick.AddListener([self] {
                if (DroneAI* d = self.Get()) d->Tapped();
            });
}

void DroneAI::SetTappable(bool on) {
    if (eng::GameObject* go = btnDrone.Get())
        if (auto* img = go->GetComponent<eng::Image>()) img->raycastTarget = on;
}

void DroneAI::SetDrawn(bool on) {
    if (eng::GameObject* go = btnDrone.Get())
        if (auto* img = go->GetComponent<eng::Image>()) img->SetEnabled(on);
}

void DroneAI::Tapped() {
    if (!isShow) return;
    UnsetHook::Call(hooks().openDroneWindow, "DroneAI.openDroneWindow");
    if (eng::ClipAnimation* a = anim.Get()) a->Stop();
}

void DroneAI::Update(float dt) {
    if (!isShow) {
        outTime -= dt;
        if (outTime <= 0) FlyIn();
    } else {
        outTime += dt;
        // With a droneOutTime of 30 and a droneNextTime of 60, the drone leaves when the clock
        // reaches 30 and FlyOut raises it to 90, so the next wait is 90 seconds; the first wait,
        // set in Start, is 30.
        if (outTime >= GameConstance::droneOutTime) FlyOut();
    }
}

void DroneAI::FlyIn() {
    if (eng::ClipAnimation* a = anim.Get()) {
        // Ends a slide out that is still under way, which would otherwise move the same transform
        // as the clip.
        eng::TransformTweens::Kill(a->transform());
        a->Play("drone_flyin");
        a->PlayQueued("drone_flyLeft");
    }
    isShow = true;
    SetTappable(true);
    SetDrawn(true);
    SoundManager::playSound(kSound, true);
}

void DroneAI::FlyOut() {
    if (eng::ClipAnimation* a = anim.Get()) {
        a->Stop();
        eng::Transform& t = a->transform();
        t.SetLocalScale({1, 1, 1});
        eng::Handle<DroneAI> self(this);
        eng::TransformTweens::MoveLocalX(t, kOffscreenX, kFlyOutTime).OnComplete([self] {
            // If the drone flew in again during the slide, isShow is true and the picture must
            // stay.
            if (DroneAI* d = self.Get(); d && !d->isShow) d->SetDrawn(false);
        });
    }
    // A second call while hidden only repeats the move to the same place.
    if (isShow) SoundManager::stopSound(kSound);
    isShow = false;
    SetTappable(false);
    outTime += GameConstance::droneNextTime;
}
