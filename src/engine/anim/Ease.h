#pragma once
// Easing curves: how a tween's progress (0 to 1 in time) maps to progress in value. The
// classic in / out / in-out families; a tween that sets none uses kDefaultEase. The integer
// values are stable (templates store them).
#include <optional>
#include <string_view>

namespace eng {

enum class Ease : int {
    Linear = 0,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InQuint,
    OutQuint,
    InOutQuint,
    InExpo,
    OutExpo,
    InOutExpo,
    InCirc,
    OutCirc,
    InOutCirc,
    InBack,
    OutBack,
    InOutBack,
    InElastic,
    OutElastic,
    InOutElastic,
    InBounce,
    OutBounce,
    InOutBounce,
};

inline constexpr int kEaseCount = int(Ease::InOutBounce) + 1;
inline constexpr Ease kDefaultEase = Ease::OutQuad;

// Eased progress for time progress `t`; `t` is clamped to [0, 1] and the ends are exact
// (0 gives 0, 1 gives 1), so a tween lands precisely on its end value. Back and elastic
// curves overshoot in between.
float Evaluate(Ease ease, float t);

// "OutQuad", "InOutBack", ...: names for data files and logs; empty outside the enumeration.
std::string_view EaseName(Ease ease);
std::optional<Ease> EaseFromName(std::string_view name);

}  // namespace eng
