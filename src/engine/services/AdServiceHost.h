#pragma once
// Holds the run's rewarded-video service and steps it once per frame, at the end of the
// frame after the late updates: first its real-time timers (with the unscaled frame time,
// since a playing video sets the time scale to 0), then its queued notifications. So every
// notification reaches the game between frames. Lives in the run's context; the app installs
// it once and uninstalls it before the engine goes.
#include <memory>
#include <string>

#include "engine/scene/Engine.h"
#include "engine/services/AdService.h"

namespace eng {

class AdServiceHost : public IFrameSystem {
  public:
    static AdServiceHost& Current();
    // Makes `service` the run's service (dropping an earlier one) and adds the host to
    // `engine`, once however often it is called.
    static void Install(Engine& engine, std::unique_ptr<AdService> service);
    // Takes the host out of `engine` and drops the service.
    static void Uninstall(Engine& engine);
    // The run's service; null before Install.
    static AdService* Service();

    // The service of a mode: "simulated", "none" or "instant"; null for any other name.
    static std::unique_ptr<AdService> Create(const std::string& mode);

    void OnEndOfFrame(float unscaledDt) override;

  private:
    std::unique_ptr<AdService> m_service;
};

}  // namespace eng
