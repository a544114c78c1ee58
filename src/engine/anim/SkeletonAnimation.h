#pragma once
// A unit's body animation: named animations (a duration, a loop flag and named events at
// given times) played on tracks, each with a current entry and a queue of entries waiting
// for it to finish. Listeners hear every event and every completion (a looping entry
// completes at the end of each loop). No bones: the body's sprite is posed procedurally from
// the animation playing on the highest busy track, so a unit reads as alive (idle breathing,
// walk bob, attack lunge, hit flinch, death fall and fade).
//
// SkeletonAnimation poses the SpriteRenderer of its object (or `renderer`) through the
// sprite's size, pivot and alpha, never through the transform, which stays free for the
// game's own tweens. The pose of an update is written when something draws (PendingLooks)
// or asks (ApplyPendingPose), as it stood at that update: a frame nobody draws costs no
// posing. SkeletonGraphic is the interface variant for units shown in windows: it poses its
// object's transform scale and rotation instead, at once.
//
// Advances in its Update on the frame clock, so a frame time scale of 0 freezes it, and so
// does its own `timeScale` of 0. Lives as long as its object.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/Material.h"
#include "engine/render/PendingLooks.h"
#include "engine/scene/Component.h"

namespace eng {

class SpriteRenderer;

struct SkeletonEventData {
    std::string name;
    float time = 0;  // seconds from the animation's start
};

// How the sprite moves while an animation plays. Auto picks by the animation's name:
// "walk"/"run"/"move" walk, "attack"/"shoot" attack, "off"/"hit"/"hurt" hit, "die"/"death"
// die, "none" none, anything else idle.
enum class SkeletonPose { Auto, None, Idle, Walk, Attack, Hit, Die };

struct SkeletonAnimationData {
    std::string name;
    float duration = 1;
    bool loop = false;  // default loop flag when the game does not say
    std::vector<SkeletonEventData> events;
    SkeletonPose pose = SkeletonPose::Auto;
};

// One animation on a track. Pointers to entries stay valid until the entry is replaced,
// cleared or ends; do not keep them across frames.
struct SkeletonTrackEntry {
    std::string animation;
    int track = 0;
    bool loop = false;
    float duration = 0;
    float timeScale = 1;
    // Seconds played on this entry (keeps running past the end of a non-looping one).
    float trackTime = 0;
    // Queued: seconds after the previous entry started at which this one takes over.
    float startAt = 0;
    // The animation's own time: within [0, duration].
    float AnimationTime() const;
    bool IsComplete() const { return trackTime >= duration; }

  private:
    friend class SkeletonAnimation;
    const SkeletonAnimationData* m_data = nullptr;
    SkeletonPose m_pose = SkeletonPose::None;  // resolved from Auto when made
    uint64_t m_serial = 0;
    bool m_ended = false;  // a non-looping entry reached its end
};

// Where the pose is while an animation plays: offsets in fractions of the sprite's size,
// scale factors, a tilt in degrees and an alpha factor.
struct SkeletonPoseValues {
    Vec2 offset;
    Vec2 scale{1, 1};
    float rotation = 0;
    float alpha = 1;
};

class SkeletonAnimation : public Component, private IPendingLook {
  public:
    using EventCallback = std::function<void(const SkeletonTrackEntry&, const std::string& event)>;
    using CompleteCallback = std::function<void(const SkeletonTrackEntry&)>;

    // Settings (templates).
    std::vector<SkeletonAnimationData> animations;
    // Played on track 0 (with its own loop flag) at start when nothing was set before.
    std::string startAnimation;
    float timeScale = 1;
    // Which way the art faces along its local x (1 right, -1 left): the lunge goes that way.
    float facing = 1;
    // How strongly the sprite is posed (0 keeps it still).
    float poseStrength = 1;

    ~SkeletonAnimation() override;
    const char* TypeName() const override { return "SkeletonAnimation"; }
    void Start() override;
    void Update(float dt) override;

    // --- animation data ---
    const SkeletonAnimationData* FindAnimation(std::string_view name) const;
    // Seconds; 0 when there is no such animation.
    float AnimationDuration(std::string_view name) const;
    // Checks names, durations and event times; throws TemplateError naming the animation.
    static void Validate(const std::vector<SkeletonAnimationData>& animations);

    // --- tracks ---
    // Replaces the track's current entry and empties its queue. Null (logged) for an unknown
    // animation, leaving the track as it was.
    SkeletonTrackEntry* SetAnimation(int track, std::string_view name, bool loop);
    // Queues after the track's last entry: it takes over `delay` seconds after that entry
    // starts, or for a delay <= 0 when that entry's duration (plus the delay) has passed. On an
    // empty track it becomes the current entry at once, waiting `delay` seconds first.
    SkeletonTrackEntry* AddAnimation(int track, std::string_view name, bool loop, float delay = 0);
    void ClearTrack(int track);
    void ClearTracks();
    // Null when the track is empty.
    SkeletonTrackEntry* GetCurrent(int track) const {
        if (track < 0 || size_t(track) >= m_tracks.size()) return nullptr;
        return m_tracks[size_t(track)].current.get();
    }
    // The name of the track's current animation; empty when none.
    std::string_view CurrentAnimation(int track = 0) const {
        const SkeletonTrackEntry* e = GetCurrent(track);
        return e ? std::string_view(e->animation) : std::string_view();
    }
    int QueuedCount(int track) const;
    // Advances every track by `dt` seconds of frame time (Update does this).
    void Advance(float dt);

    // --- listeners: safe to add or remove from inside a callback (an added one hears the
    // next report on) ---
    int AddEventListener(EventCallback fn);
    int AddCompleteListener(CompleteCallback fn);
    void RemoveListener(int id);

    // --- the look ---
    // The body sprite's material (the tint look sets "_FillColor" and "_FillPhase" on a copy
    // and puts it back); null without a sprite.
    Material* GetMaterial() const;
    void SetMaterial(const Material& material);
    SpriteRenderer* GetRenderer() const;
    // The sprite this animation poses; its object's own when not set.
    Handle<SpriteRenderer> renderer;
    // The pose for the current state (for tests and the interface variant).
    SkeletonPoseValues CurrentPose() const;
    // Writes the pose of the last update onto the sprite now, if it is still owed: for code
    // that reads the sprite's size, pivot or alpha outside a draw.
    void ApplyPendingPose();
    // Takes the sprite's present size, pivot and alpha as the rest pose.
    void CaptureRestPose();

  protected:
    virtual void ApplyPose(const SkeletonPoseValues& pose);
    // After each update: owes the new pose to the next draw (the interface variant poses at
    // once).
    virtual void PoseChanged();

  private:
    struct Track {
        std::unique_ptr<SkeletonTrackEntry> current;
        std::vector<std::unique_ptr<SkeletonTrackEntry>> queue;
        float delayLeft = 0;  // an entry added to an empty track waits this long
    };
    struct Listener {
        int id;
        // On the heap, so a callback stays put while callbacks grow the list; removals wait
        // for the end of the dispatch.
        std::unique_ptr<const EventCallback> onEvent;
        std::unique_ptr<const CompleteCallback> onComplete;
        bool removed = false;
    };
    // What the pose is made of, as of one moment.
    struct PoseInput {
        const SkeletonAnimationData* data = nullptr;  // null: the rest pose
        SkeletonPose kind = SkeletonPose::None;
        float trackTime = 0, duration = 0, strength = 1, facing = 1;
        bool loop = false, ended = false;
    };

    Track& TrackAt(int track);
    std::unique_ptr<SkeletonTrackEntry> MakeEntry(int track, std::string_view name, bool loop);
    void Retire(std::unique_ptr<SkeletonTrackEntry> entry);
    // True while `entry` is still the current one of its track.
    bool IsCurrent(const SkeletonTrackEntry* entry) const;
    void AdvanceTrack(int index, float dt);
    // Plays `entry` from its track time by `dt`; false when it stopped being current inside a
    // callback.
    bool Play(SkeletonTrackEntry* entry, float dt);
    bool FireEvents(SkeletonTrackEntry* entry, float from, float to, bool includeEnd);
    bool FireComplete(SkeletonTrackEntry* entry);
    void PruneListeners();
    void TakePoseInput(PoseInput& in) const;
    static SkeletonPoseValues PoseFor(const PoseInput& in);
    void ApplyPendingLook() override;

    std::vector<Track> m_tracks;
    std::vector<std::unique_ptr<SkeletonTrackEntry>> m_retired;  // freed after the pass
    std::vector<std::unique_ptr<SkeletonTrackEntry>> m_free;     // ready for reuse
    static constexpr size_t kMaxFreeEntries = 8;
    std::vector<Listener> m_listeners;
    int m_nextListenerId = 1;
    int m_dispatchDepth = 0;
    bool m_listenersRemoved = false;
    uint64_t m_nextSerial = 1;
    bool m_restCaptured = false;
    Vec2 m_restSize, m_restPivot{0.5f, 0.5f};
    float m_restAlpha = 1;
    mutable Handle<SpriteRenderer> m_ownRenderer;  // found on the object, kept while it lives
    PendingLooks* m_pendingIn = nullptr;           // the list this waits in while a pose is owed
    PoseInput m_owedPose;
};

// The interface variant: the same timeline posing its object's transform scale and rotation
// (an interface picture has no sprite size to pose). Its rest scale and rotation are taken
// at start.
class SkeletonGraphic : public SkeletonAnimation {
  public:
    const char* TypeName() const override { return "SkeletonGraphic"; }
    void Start() override;

  protected:
    void ApplyPose(const SkeletonPoseValues& pose) override;
    void PoseChanged() override { ApplyPose(CurrentPose()); }

  private:
    Vec3 m_restScale{1, 1, 1};
    float m_restRotation = 0;
    float m_restGraphicAlpha = 1;
};

}  // namespace eng
