/*
 * Checks the easing functions against a table with one value for each curve, then with input
 * outside their normal range. The table also drives the check that each curve's name converts back
 * to the same curve.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/anim/Ease.h"

using namespace eng;

TEST(Ease, EndsAreExactAndQuarterPointMatchesTheCurve) {
    struct Case {
        Ease ease;
        float atQuarter;
    };
    // Reference values computed independently in double precision.
    const Case cases[] = {
        {Ease::Linear, 0.25f},           {Ease::InSine, 0.0761205f},
        {Ease::OutSine, 0.3826834f},     {Ease::InOutSine, 0.1464466f},
        {Ease::InQuad, 0.0625f},         {Ease::OutQuad, 0.4375f},
        {Ease::InOutQuad, 0.125f},       {Ease::InCubic, 0.015625f},
        {Ease::OutCubic, 0.578125f},     {Ease::InOutCubic, 0.0625f},
        {Ease::InQuart, 0.00390625f},    {Ease::OutQuart, 0.68359375f},
        {Ease::InOutQuart, 0.03125f},    {Ease::InQuint, 0.0009765625f},
        {Ease::OutQuint, 0.7626953f},    {Ease::InOutQuint, 0.015625f},
        {Ease::InExpo, 0.0055243f},      {Ease::OutExpo, 0.8232233f},
        {Ease::InOutExpo, 0.015625f},    {Ease::InCirc, 0.0317542f},
        {Ease::OutCirc, 0.6614378f},     {Ease::InOutCirc, 0.0669873f},
        {Ease::InBack, -0.0641366f},     {Ease::OutBack, 0.8174097f},
        {Ease::InOutBack, -0.0996818f},  {Ease::InElastic, -0.0055243f},
        {Ease::OutElastic, 0.9116117f},  {Ease::InOutElastic, 0.0119694f},
        {Ease::InBounce, 0.02734375f},   {Ease::OutBounce, 0.47265625f},
        {Ease::InOutBounce, 0.1171875f},
    };
    // Ties the table to the enumeration's count: when kEaseCount grows, this stops compiling until
    // the new curve has a reference value.
    static_assert(std::size(cases) == size_t(kEaseCount));
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(EaseName(c.ease)));
        // Both ends are compared without tolerance, so an eased value starts and finishes exactly
        // on its end points.
        EXPECT_EQ(Evaluate(c.ease, 0.f), 0.f);
        EXPECT_EQ(Evaluate(c.ease, 1.f), 1.f);
        // For example, OutQuad at a quarter is 1 - 0.75 * 0.75 = 0.4375. Back and elastic curves
        // may go below 0 here.
        EXPECT_NEAR(Evaluate(c.ease, 0.25f), c.atQuarter, 2e-6f);
        EXPECT_EQ(EaseFromName(EaseName(c.ease)), c.ease);
    }
    // Every in-out curve is symmetric about its middle.
    for (Ease e :
         {Ease::InOutSine, Ease::InOutQuad, Ease::InOutCubic, Ease::InOutQuart, Ease::InOutQuint,
          Ease::InOutExpo, Ease::InOutCirc, Ease::InOutBack, Ease::InOutElastic, Ease::InOutBounce})
        EXPECT_NEAR(Evaluate(e, 0.5f), 0.5f, 1e-6f) << EaseName(e);
}

TEST(Ease, OutOfRangeInputIsSafe) {
    // Time is limited to 0..1 before the curve counts, so even an overshooting curve gives exactly
    // 0 below the range and 1 above it. NaN gives 0.
    EXPECT_EQ(Evaluate(Ease::OutBack, -2.f), 0.f);
    EXPECT_EQ(Evaluate(Ease::InElastic, 7.f), 1.f);
    EXPECT_EQ(Evaluate(Ease::OutQuad, std::numeric_limits<float>::quiet_NaN()), 0.f);
    // A value outside the enumeration (bad data) eases like the default.
    EXPECT_EQ(Evaluate(Ease(99), 0.25f), Evaluate(kDefaultEase, 0.25f));
    EXPECT_EQ(kDefaultEase, Ease::OutQuad);
    EXPECT_TRUE(EaseName(Ease(99)).empty());
    // An unknown name gives an empty optional, not the default ease; the all-lower-case spelling
    // counts as unknown.
    EXPECT_FALSE(EaseFromName("outquad").has_value());
}
