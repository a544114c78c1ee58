#pragma once
// One run of the engine: the scene, the clocks, input and the platform. Frame() runs the
// fixed frame order: platform events, early components (the root component), starts and
// updates, systems (tweens, animations), invokes and routines, late updates and
// end-of-frame routines, rendering, then the queued destroys.
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/core/Context.h"
#include "engine/core/Input.h"
#include "engine/core/Platform.h"
#include "engine/core/Random.h"
#include "engine/scene/Scene.h"

namespace eng {

class IRenderer;

// A subsystem stepped by the engine each frame (tweens, animation, rendering, audio).
class IFrameSystem {
  public:
    virtual ~IFrameSystem() = default;
    // After the component updates, on the frame clock.
    virtual void OnPostUpdate(float /*dt*/) {}
    // After late updates; unscaled time.
    virtual void OnEndOfFrame(float /*unscaledDt*/) {}
    // Draws; called only when the frame is rendered.
    virtual void OnRender(IRenderer& /*renderer*/) {}
    // Lower runs first within each phase.
    virtual int Priority() const { return 0; }
};

class Engine {
  public:
    // `platform` may be null (pure logic tests: no events, no drawing).
    Engine(IPlatform* platform, std::unique_ptr<WallClock> wallClock, uint64_t seed = 1);
    ~Engine();

    // The engine of the current context.
    static Engine& Current();
    static Engine* TryCurrent();

    Scene& scene() { return m_scene; }
    FrameClock& frameClock() { return m_frameClock; }
    WallClock& wallClock() { return *m_wall; }
    Input& input() { return m_input; }
    Random& random() { return m_random; }
    IPlatform* platform() { return m_platform; }
    IRenderer* renderer();
    int screenWidth() const;
    int screenHeight() const;
    // Overrides the screen size when there is no platform (tests).
    void SetScreenSize(int w, int h) {
        m_screenW = w;
        m_screenH = h;
    }

    void AddSystem(IFrameSystem* system);
    void RemoveSystem(IFrameSystem* system);

    // Runs one frame with the given real frame time. `render` false skips drawing.
    void Frame(float realDt, bool render = true);
    // Feeds input without a platform (tests): called before the frame's updates.
    void SetInputHook(std::function<void(Input&, AppEvents&)> hook) {
        m_inputHook = std::move(hook);
    }

    void Quit() { m_quitRequested = true; }
    // Tells every component the application quits; once per run, whoever asks first.
    void DeliverQuit();
    bool quitRequested() const { return m_quitRequested; }
    int targetFrameRate = 60;
    bool paused() const { return m_paused; }
    // Called when the window reports pause/resume/quit (after components were told).
    std::function<void(const AppEvents&)> onAppEvents;

  private:
    IPlatform* m_platform;
    std::unique_ptr<WallClock> m_wall;
    FrameClock m_frameClock;
    Input m_input;
    Random m_random;
    Scene m_scene;
    std::vector<IFrameSystem*> m_systems;
    std::function<void(Input&, AppEvents&)> m_inputHook;
    bool m_quitRequested = false;
    bool m_paused = false;
    bool m_quitDelivered = false;
    int m_screenW = 450, m_screenH = 800;
    Engine* m_prevEngine = nullptr;
};

}  // namespace eng
