#pragma once
// Named keyframe clips on one object: each clip has keys at times that set some of local
// position, scale, z rotation (degrees) and alpha; a property moves linearly between the keys
// that name it and holds before its first and after its last. Alpha goes to the object's
// CanvasGroup, else its interface graphic, else its sprite. One clip plays at a time; another
// can be queued to follow it. The drone's fly-in and hover and the egg's idle and shake are
// such clips. Advances in its Update on the frame clock; Stop leaves the object where it is.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/scene/Component.h"

namespace eng {

struct ClipKey {
    float time = 0;
    std::optional<Vec2> position;
    std::optional<Vec2> scale;
    std::optional<float> rotation;
    std::optional<float> alpha;
};

struct ClipData {
    std::string name;
    bool loop = false;
    std::vector<ClipKey> keys;  // sorted by time
    // The clip's length: the last key's time.
    float Duration() const { return keys.empty() ? 0.f : keys.back().time; }
};

class ClipAnimation : public Component {
  public:
    using CompleteCallback = std::function<void(const std::string& clip)>;

    // Settings (templates).
    std::vector<ClipData> clips;
    // Played at start when not empty.
    std::string clip;
    bool playAutomatically = false;

    const char* TypeName() const override { return "ClipAnimation"; }
    void Start() override;
    void Update(float dt) override;

    // Sorts each clip's keys and checks names and times; throws TemplateError.
    static void Validate(std::vector<ClipData>& clips);
    const ClipData* FindClip(std::string_view name) const;

    // Plays from the start (replacing the playing clip and the queue); false (logged) for an
    // unknown clip.
    bool Play(std::string_view name);
    // Plays `name` once the playing clip has ended (or at once when nothing plays). A looping
    // clip never ends, so a clip queued behind it waits for a Stop or Play.
    bool PlayQueued(std::string_view name);
    // Stops and forgets the queue; the object keeps its present pose.
    void Stop();
    bool IsPlaying() const { return m_playing != nullptr; }
    bool IsPlaying(std::string_view name) const { return m_playing && m_playing->name == name; }
    // The playing clip's name, empty when stopped.
    std::string_view Current() const;
    float time() const { return m_time; }

    // Told every time a clip plays to its end (a looping clip: at each loop's end).
    int AddCompleteListener(CompleteCallback fn);
    void RemoveListener(int id);

    void Advance(float dt);
    // Writes the values of `data` at `t` to the object.
    void Sample(const ClipData& data, float t);

  private:
    struct Listener {
        int id;
        CompleteCallback fn;
        bool removed = false;
    };
    void NotifyComplete(const std::string& name);

    const ClipData* m_playing = nullptr;
    float m_time = 0;
    std::vector<const ClipData*> m_queue;
    std::vector<Listener> m_listeners;
    int m_nextId = 1;
    int m_dispatchDepth = 0;
};

}  // namespace eng
