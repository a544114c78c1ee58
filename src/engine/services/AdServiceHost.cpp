/*
 * Ties one service to the engine's frame loop through a single host object kept in the context.
 * Creating a service by mode and installing it are separate steps, and from then on the engine's
 * end-of-frame call drives it.
 */
#include "engine/services/AdServiceHost.h"

#include "engine/core/Context.h"
#include "engine/services/InstantAdService.h"
#include "engine/services/NoAdService.h"
#include "engine/services/SimulatedAdService.h"

namespace eng {

AdServiceHost& AdServiceHost::Current() {
    return Context::Current().Get<AdServiceHost>();
}

void AdServiceHost::Install(Engine& engine, std::unique_ptr<AdService> service) {
    AdServiceHost& host = Current();
    host.m_service = std::move(service);
    // Taken out before it is added, so that a second Install does not have the service stepped
    // twice a frame.
    engine.RemoveSystem(&host);
    engine.AddSystem(&host);
}

void AdServiceHost::Uninstall(Engine& engine) {
    AdServiceHost& host = Current();
    engine.RemoveSystem(&host);
    host.m_service.reset();
}

AdService* AdServiceHost::Service() {
    return Current().m_service.get();
}

std::unique_ptr<AdService> AdServiceHost::Create(const std::string& mode) {
    if (mode == "simulated") return std::make_unique<SimulatedAdService>();
    if (mode == "none") return std::make_unique<NoAdService>();
    if (mode == "instant") return std::make_unique<InstantAdService>();
    return nullptr;
}

void AdServiceHost::OnEndOfFrame(float unscaledDt) {
    if (!m_service) return;
    // Timers go first, so that notices they post go out in this same frame.
    m_service->Tick(unscaledDt);
    m_service->Pump();
}

}  // namespace eng
