/*
 * Tells the component registry how to fill the animation components from template JSON. Plain
 * settings are bound straight to members, while the animation and clip lists go through
 * ReadAnimations and ReadClips. Those check keys strictly, read the fields and pass the finished
 * list to the component's Validate before returning it. Errors are thrown as TemplateError with a
 * path to the bad element. A list is assigned to the component only after its reader returns, so
 * an error leaves the old list in place.
 */
#include "engine/anim/RegisterAnim.h"

#include <fmt/format.h>

#include <initializer_list>
#include <string_view>

#include "engine/anim/ClipAnimation.h"
#include "engine/anim/SkeletonAnimation.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/resources/ComponentRegistry.h"

namespace eng {
namespace {

// Strict object reading: every key must be one of `allowed`.
void CheckKeys(const Json& j, const std::string& where,
               std::initializer_list<std::string_view> allowed) {
    // Without this strictness a misspelled optional key would be ignored and its field would
    // silently keep the default.
    if (!j.is_object()) throw TemplateError(where + ": expected an object");
    for (auto it = j.begin(); it != j.end(); ++it) {
        bool known = false;
        for (auto a : allowed) known = known || it.key() == a;
        if (!known) throw TemplateError(fmt::format("{}: unknown key '{}'", where, it.key()));
    }
}

// A missing key leaves `out` at the value it already had, so defaults come from the data
// structures themselves. When the codec refuses a value, the error is thrown again with its path
// in front, such as "animations[0].events[1].time: ...".
template <class T>
void ReadIf(const Json& j, const char* key, T& out, TemplateBuild& b, const std::string& where) {
    auto it = j.find(key);
    if (it == j.end()) return;
    try {
        FieldCodec<T>::Read(out, *it, b);
    } catch (const TemplateError& e) {
        throw TemplateError(fmt::format("{}.{}: {}", where, key, e.what()));
    }
}

// Names are matched exactly, in lower case. The list in the error text is written by hand, so a
// new pose must be added both there and to the table.
SkeletonPose ParsePose(const Json& j, const std::string& where) {
    if (!j.is_string()) throw TemplateError(where + ".pose: expected a string");
    const std::string s = j.get<std::string>();
    static const std::pair<const char*, SkeletonPose> kNames[] = {
        {"auto", SkeletonPose::Auto},     {"none", SkeletonPose::None},
        {"idle", SkeletonPose::Idle},     {"walk", SkeletonPose::Walk},
        {"attack", SkeletonPose::Attack}, {"hit", SkeletonPose::Hit},
        {"die", SkeletonPose::Die}};
    for (auto& [name, pose] : kNames)
        if (s == name) return pose;
    throw TemplateError(fmt::format(
        "{}.pose: unknown pose '{}' (auto, none, idle, walk, attack, hit, die)", where, s));
}

// [{"name": "attack", "duration": 0.8, "loop": false, "events": [{"name": "AttackShoot", "time":
// 0.4}]}]
std::vector<SkeletonAnimationData> ReadAnimations(const Json& j, TemplateBuild& b) {
    if (!j.is_array()) throw TemplateError("animations: expected a list");
    std::vector<SkeletonAnimationData> out;
    for (size_t i = 0; i < j.size(); ++i) {
        // The path uses the index because the entry's name may be missing or wrong at this point.
        const std::string where = fmt::format("animations[{}]", i);
        const Json& a = j[i];
        CheckKeys(a, where, {"name", "duration", "loop", "events", "pose"});
        SkeletonAnimationData d;
        ReadIf(a, "name", d.name, b, where);
        ReadIf(a, "duration", d.duration, b, where);
        ReadIf(a, "loop", d.loop, b, where);
        // Without a "pose" key the entry keeps the default pose of SkeletonAnimationData.
        if (auto p = a.find("pose"); p != a.end()) d.pose = ParsePose(*p, where);
        // Events are optional, but when the key is present it must hold a list, even an empty one.
        if (auto ev = a.find("events"); ev != a.end()) {
            if (!ev->is_array()) throw TemplateError(where + ".events: expected a list");
            for (size_t k = 0; k < ev->size(); ++k) {
                const std::string ew = fmt::format("{}.events[{}]", where, k);
                CheckKeys((*ev)[k], ew, {"name", "time"});
                SkeletonEventData e;
                ReadIf((*ev)[k], "name", e.name, b, ew);
                ReadIf((*ev)[k], "time", e.time, b, ew);
                d.events.push_back(std::move(e));
            }
        }
        out.push_back(std::move(d));
    }
    // Runs once the list is complete, so it can look at the entries together as well as singly.
    SkeletonAnimation::Validate(out);
    return out;
}

// [{"name": "egg_shake", "loop": false, "keys": [{"time": 0, "rotation": 0}, {"time": 0.1,
// "rotation": 12}]}] "scale" may be one number (both axes) or [x, y].
std::vector<ClipData> ReadClips(const Json& j, TemplateBuild& b) {
    if (!j.is_array()) throw TemplateError("clips: expected a list");
    std::vector<ClipData> out;
    for (size_t i = 0; i < j.size(); ++i) {
        const std::string where = fmt::format("clips[{}]", i);
        const Json& c = j[i];
        CheckKeys(c, where, {"name", "loop", "keys"});
        ClipData d;
        ReadIf(c, "name", d.name, b, where);
        ReadIf(c, "loop", d.loop, b, where);
        auto keys = c.find("keys");
        // Keys are required here, while a missing name passes this point as an empty string and is
        // refused by Validate.
        if (keys == c.end() || !keys->is_array())
            throw TemplateError(where + ".keys: expected a list");
        for (size_t k = 0; k < keys->size(); ++k) {
            const std::string kw = fmt::format("{}.keys[{}]", where, k);
            const Json& kj = (*keys)[k];
            CheckKeys(kj, kw, {"time", "position", "scale", "rotation", "alpha"});
            // Checked by hand because ReadIf would quietly leave the time at 0, putting the key at
            // the clip's start.
            if (!kj.contains("time")) throw TemplateError(kw + ": a key needs a time");
            ClipKey key;
            ReadIf(kj, "time", key.time, b, kw);
            // emplace runs before ReadIf is entered, so the check for the key has to come first.
            // Otherwise each key would count as setting a position, and the clip would pull the
            // object to that default instead of leaving the property alone.
            if (kj.contains("position")) ReadIf(kj, "position", key.position.emplace(), b, kw);
            if (auto s = kj.find("scale"); s != kj.end()) {
                // A single number such as 1.2 becomes (1.2, 1.2); anything else goes to the Vec2
                // codec, which reports a wrong shape.
                if (s->is_number())
                    key.scale = Vec2{s->get<float>(), s->get<float>()};
                else
                    ReadIf(kj, "scale", key.scale.emplace(), b, kw);
            }
            if (kj.contains("rotation")) ReadIf(kj, "rotation", key.rotation.emplace(), b, kw);
            if (kj.contains("alpha")) ReadIf(kj, "alpha", key.alpha.emplace(), b, kw);
            d.keys.push_back(key);
        }
        out.push_back(std::move(d));
    }
    // Also sorts each clip's keys by time, so templates may list them in any order.
    ClipAnimation::Validate(out);
    return out;
}

}  // namespace

void RegisterAnimComponents() {
    auto& reg = ComponentRegistry::Instance();
    // The strings here are the names templates use, so changing one breaks the templates that
    // contain it.
    reg.Define<SkeletonAnimation>("SkeletonAnimation")
        .Custom("animations", [](SkeletonAnimation& s, const Json& j,
                                 TemplateBuild& b) { s.animations = ReadAnimations(j, b); })
        .Field("startAnimation", &SkeletonAnimation::startAnimation)
        .Field("timeScale", &SkeletonAnimation::timeScale)
        .Field("facing", &SkeletonAnimation::facing)
        .Field("poseStrength", &SkeletonAnimation::poseStrength)
        .Field("renderer", &SkeletonAnimation::renderer);
    // Declares no fields itself; it refers by name to the SkeletonAnimation definition made just
    // above.
    reg.Define<SkeletonGraphic>("SkeletonGraphic").Base("SkeletonAnimation");
    // Setting clips through ReadClips guarantees that clips from templates have been validated
    // before playback.
    reg.Define<ClipAnimation>("ClipAnimation")
        .Custom("clips", [](ClipAnimation& c, const Json& j,
                            TemplateBuild& b) { c.clips = ReadClips(j, b); })
        .Field("clip", &ClipAnimation::clip)
        .Field("playAutomatically", &ClipAnimation::playAutomatically);
}

}  // namespace eng
