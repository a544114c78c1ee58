/*
 * Maps time progress to value progress with one formula per curve. Evaluate settles the ends and
 * NaN first, so the formulas see only values strictly between 0 and 1. Power and bounce curves
 * share the helpers above it, and the in and in-out bounces are mirrored from the out bounce. The
 * name table is indexed by the enumeration's integer value, for lookup in both directions.
 */
#include "engine/anim/Ease.h"

#include <array>
#include <cmath>

namespace eng {
namespace {

constexpr float kPi = 3.14159265358979f;
constexpr float kBack = 1.70158f;
// The in-out curve halves its overshoot when it squeezes each half into 0.5, so it needs a larger
// constant: both InBack with kBack and InOutBack with this one dip to about -0.1.
constexpr float kBackInOut = kBack * 1.525f;

// Four parabolas that meet at the value 1, since n equals d squared. The later three bottom out at
// 0.75, 0.9375 and 0.984375, so each rebound is a quarter of the one before.
float OutBounce(float t) {
    constexpr float n = 7.5625f, d = 2.75f;
    if (t < 1 / d) return n * t * t;
    if (t < 2 / d) {
        t -= 1.5f / d;
        return n * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return n * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}

// The in-out form of a power curve t^p: the in half scaled into [0, 0.5], mirrored after.
float InOutPow(float t, float p) {
    // For p = 2, t = 0.25 gives 2 * 0.0625 = 0.125 and t = 0.75 gives 1 - 0.25 / 2 = 0.875, its
    // mirror image.
    return t < 0.5f ? std::pow(2.f, p - 1) * std::pow(t, p) : 1 - std::pow(-2 * t + 2, p) / 2;
}

// Entry i must name the enumerator whose value is i; a name out of place would make data files
// select another curve.
constexpr std::array<std::string_view, kEaseCount> kNames = {
    "Linear",    "InSine",     "OutSine",    "InOutSine", "InQuad",    "OutQuad",    "InOutQuad",
    "InCubic",   "OutCubic",   "InOutCubic", "InQuart",   "OutQuart",  "InOutQuart", "InQuint",
    "OutQuint",  "InOutQuint", "InExpo",     "OutExpo",   "InOutExpo", "InCirc",     "OutCirc",
    "InOutCirc", "InBack",     "OutBack",    "InOutBack", "InElastic", "OutElastic", "InOutElastic",
    "InBounce",  "OutBounce",  "InOutBounce"};

}  // namespace

float Evaluate(Ease ease, float t) {
    // NaN fails both tests and lands on 0 rather than poisoning the value.
    if (!(t > 0)) return 0;
    // Some formulas miss the ends: OutExpo would give 1 - 2^-10, about 0.999, at t = 1, and InExpo
    // about 0.001 at t = 0.
    if (t >= 1) return 1;
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::InSine:
            return 1 - std::cos(t * kPi / 2);
        case Ease::OutSine:
            return std::sin(t * kPi / 2);
        case Ease::InOutSine:
            return -(std::cos(kPi * t) - 1) / 2;
        case Ease::InQuad:
            return t * t;
        case Ease::OutQuad:
            return 1 - (1 - t) * (1 - t);
        case Ease::InOutQuad:
            return InOutPow(t, 2);
        case Ease::InCubic:
            return t * t * t;
        case Ease::OutCubic:
            return 1 - std::pow(1 - t, 3.f);
        case Ease::InOutCubic:
            return InOutPow(t, 3);
        case Ease::InQuart:
            return std::pow(t, 4.f);
        case Ease::OutQuart:
            return 1 - std::pow(1 - t, 4.f);
        case Ease::InOutQuart:
            return InOutPow(t, 4);
        case Ease::InQuint:
            return std::pow(t, 5.f);
        case Ease::OutQuint:
            return 1 - std::pow(1 - t, 5.f);
        case Ease::InOutQuint:
            return InOutPow(t, 5);
        case Ease::InExpo:
            return std::pow(2.f, 10 * t - 10);
        case Ease::OutExpo:
            return 1 - std::pow(2.f, -10 * t);
        case Ease::InOutExpo:
            // Both halves give 0.5 at t = 0.5, where each power is 2^0 = 1, so the curve has no
            // step there.
            return t < 0.5f ? std::pow(2.f, 20 * t - 10) / 2
                            : (2 - std::pow(2.f, -20 * t + 10)) / 2;
        case Ease::InCirc:
            return 1 - std::sqrt(1 - t * t);
        case Ease::OutCirc:
            return std::sqrt(1 - (t - 1) * (t - 1));
        case Ease::InOutCirc:
            return t < 0.5f ? (1 - std::sqrt(1 - 4 * t * t)) / 2
                            : (std::sqrt(1 - (-2 * t + 2) * (-2 * t + 2)) + 1) / 2;
        case Ease::InBack:
            return (kBack + 1) * t * t * t - kBack * t * t;
        case Ease::OutBack: {
            const float u = t - 1;
            return 1 + (kBack + 1) * u * u * u + kBack * u * u;
        }
        case Ease::InOutBack: {
            const float u = 2 * t;
            return t < 0.5f
                       ? u * u * ((kBackInOut + 1) * u - kBackInOut) / 2
                       : ((u - 2) * (u - 2) * ((kBackInOut + 1) * (u - 2) + kBackInOut) + 2) / 2;
        }
        case Ease::InElastic:
            // The sine repeats every 0.3 of t while the power grows towards the end. The 10.75
            // offset makes the sine -1 at t = 1, so the curve arrives at exactly 1 there.
            return -std::pow(2.f, 10 * t - 10) * std::sin((10 * t - 10.75f) * (2 * kPi / 3));
        case Ease::OutElastic:
            return std::pow(2.f, -10 * t) * std::sin((10 * t - 0.75f) * (2 * kPi / 3)) + 1;
        case Ease::InOutElastic: {
            // At t = 0.5 this sine is -1 and both powers are 1, so either branch gives 0.5 and the
            // halves join.
            const float s = std::sin((20 * t - 11.125f) * (2 * kPi / 4.5f));
            return t < 0.5f ? -(std::pow(2.f, 20 * t - 10) * s) / 2
                            : std::pow(2.f, -20 * t + 10) * s / 2 + 1;
        }
        case Ease::InBounce:
            return 1 - OutBounce(1 - t);
        case Ease::OutBounce:
            return OutBounce(t);
        case Ease::InOutBounce:
            // Each half runs a full bounce at double speed: t = 0.25 gives (1 - OutBounce(0.5)) /
            // 2, about 0.117.
            return t < 0.5f ? (1 - OutBounce(1 - 2 * t)) / 2 : (1 + OutBounce(2 * t - 1)) / 2;
    }
    // An out-of-range value (bad data cast to the enumeration) eases like the default.
    return Evaluate(kDefaultEase, t);
}

std::string_view EaseName(Ease ease) {
    const int i = int(ease);
    return i >= 0 && i < kEaseCount ? kNames[size_t(i)] : std::string_view();
}

std::optional<Ease> EaseFromName(std::string_view name) {
    // The match is exact, including case; an unknown name gives nullopt, so the caller decides
    // whether to fall back to a default.
    for (size_t i = 0; i < kNames.size(); ++i)
        if (kNames[i] == name) return Ease(int(i));
    return std::nullopt;
}

}  // namespace eng
