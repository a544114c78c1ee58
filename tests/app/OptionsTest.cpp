// The command line: good values are taken, bad ones are refused with the option named.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/Options.h"

namespace {

// Feeds argument lists to the option parser as a real argv and checks the value stored or the
// UsageError thrown. The helper takes the list by value, so the writable pointers in argv stay
// valid until parsing returns. The tests probe both sides of a limit where they can.
app::Options Parse(std::vector<std::string> args) {
    // Goes in before the pointers are collected, since inserting moves the strings.
    args.insert(args.begin(), "ramparts");
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    return app::ParseOptions(int(argv.size()), argv.data());
}

TEST(Options, TimesAndFrameStepsMustBeFiniteAndInRange) {
    for (const char* opt : {"--dt", "--start-time"})
        for (const char* bad :
             {"nan", "NaN", "inf", "-inf", "0x10", "1e400", "-1", "", "1s", " 1"}) {
            try {
                Parse({opt, bad});
                ADD_FAILURE() << opt << " " << bad << " was taken";
            } catch (const app::UsageError& e) {
                // rfind from position 0 matches only at the start, so the message has to begin
                // with the option.
                EXPECT_EQ(std::string(e.what()).rfind(opt, 0), 0u) << e.what();
            }
        }
    EXPECT_THROW(Parse({"--dt", "0"}), app::UsageError);
    EXPECT_THROW(Parse({"--dt", "1e-300"}), app::UsageError);  // a run that never ends
    // Just under the 0.0001 accepted next, which pins the lower limit between the two.
    EXPECT_THROW(Parse({"--dt", "0.000099"}), app::UsageError);
    EXPECT_DOUBLE_EQ(*Parse({"--dt", "0.0001"}).dt, 0.0001);
    EXPECT_THROW(Parse({"--dt", "3600"}), app::UsageError);
    EXPECT_THROW(Parse({"--start-time", "1e12"}), app::UsageError);  // after year 9999
    EXPECT_DOUBLE_EQ(*Parse({"--dt", "0.3333"}).dt, 0.3333);
    EXPECT_DOUBLE_EQ(*Parse({"--start-time", "4102444800"}).startTime, 4102444800.0);  // 2100
    EXPECT_DOUBLE_EQ(*Parse({"--start-time", "0"}).startTime, 0.0);
}

TEST(Options, WindowSidesStayWithinWhatADisplayCanShow) {
    for (const char* bad : {"4000000000x64", "100000x100000", "63x800", "450x8193", "-450x800",
                            "450x", "x800", "450*800"})
        EXPECT_THROW(Parse({"--window", bad}), app::UsageError) << bad;
    // Both sides sit on their limits: 8193 and 63 are refused above.
    const app::Options o = Parse({"--window", "8192x64"});
    EXPECT_EQ(o.windowWidth, 8192);
    EXPECT_EQ(o.windowHeight, 64);
}

}  // namespace
