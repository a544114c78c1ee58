// Script timing: actions fire on the first frame at or after their time, and a gesture
// spread over frames does not push back what follows it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/Script.h"
#include "app/ScriptRunner.h"

namespace {

struct Recorder {
    std::vector<std::string> events;  // "<frame> <what>"
    int frame = 0;
    void Add(const std::string& what) { events.push_back(std::to_string(frame) + " " + what); }
    app::ScriptRunner::Hooks Hooks() {
        app::ScriptRunner::Hooks h;
        h.locate = [](const std::string& path) -> std::optional<eng::Vec2> {
            if (path == "absent") return std::nullopt;
            return eng::Vec2{float(path.size()), 0};
        };
        h.pointerDown = [this](eng::Vec2) { Add("down"); };
        h.pointerUp = [this](eng::Vec2) { Add("up"); };
        h.pointerMove = [this](eng::Vec2) {};
        h.back = [this] { Add("back"); };
        h.pause = [this] { Add("pause"); };
        h.resume = [this] { Add("resume"); };
        h.quit = [this] { Add("quit"); };
        h.advanceClock = [this](double s) { Add("advance " + std::to_string(int(s))); };
        h.screenshot = [this](const std::string& f) { Add("shot " + f); };
        return h;
    }
};

// Runs `frames` frames of `dt` and returns what fired, with the frame it fired in.
std::vector<std::string> Play(const std::string& script, int frames, double dt) {
    Recorder rec;
    app::ScriptRunner runner(app::ParseScript(script, "t.script"), rec.Hooks());
    double t = 0;
    for (rec.frame = 0; rec.frame < frames; ++rec.frame, t += dt) runner.Step(t);
    return rec.events;
}

using Events = std::vector<std::string>;

TEST(ScriptRunner, ActionsAfterAGestureKeepTheirTime) {
    // A drag takes ten frames; the clock jump and the quit come at their own frames.
    EXPECT_EQ(Play("0 drag a b\n0.05 advance-clock 60\n0.1 quit\n", 20, 0.05),
              (Events{"0 down", "1 advance 60", "2 quit", "9 up"}));
}

TEST(ScriptRunner, GesturesPilingUpDoNotDelayALateQuit) {
    // Clicks every frame for a long run, then a quit at 7200 s with a third-of-a-second step.
    std::string script;
    for (int i = 0; i < 3000; ++i) script += std::to_string(i * 0.3333) + " drag a b\n";
    script += "7200 quit\n";
    auto ev = Play(script, 21700, 0.3333);
    ASSERT_FALSE(ev.empty());
    int quitFrame = -1;
    for (auto& e : ev)
        if (e.ends_with(" quit")) quitFrame = std::stoi(e);
    EXPECT_EQ(quitFrame, 21603);  // 21603 × 0.3333 s is the first frame time at or after 7200 s
}

TEST(ScriptRunner, ANewGestureEndsTheOneInProgress) {
    EXPECT_EQ(Play("0 drag a b\n0.1 click c\n", 6, 0.05),
              (Events{"0 down", "2 up", "2 down", "3 up"}));
}

TEST(ScriptRunner, MissingObjectsAreCountedAndSkipped) {
    Recorder rec;
    app::ScriptRunner runner(app::ParseScript("0 click absent\n0 back\n", "t"), rec.Hooks());
    runner.Step(0);
    EXPECT_EQ(rec.events, (Events{"0 back"}));
    EXPECT_EQ(runner.missingObjects(), 1);
    EXPECT_TRUE(runner.finished());
}

TEST(ScriptParse, RefusesTimesThatAreNotPlainDecimals) {
    for (const char* line :
         {"0x10 quit", "nan quit", "inf quit", "-1 quit", "+1 quit", "1e999 quit", "1,5 quit"})
        EXPECT_THROW(app::ParseScript(line, "t"), app::ScriptError) << line;
    EXPECT_DOUBLE_EQ(app::ParseScript("1.5e1 quit", "t").at(0).at, 15.0);
}

TEST(ScriptParse, AnErrorNamesTheLineAndQuotesAtMostEightyCharacters) {
    const std::string longVerb(5000, 'v');
    try {
        app::ParseScript("0 quit\n\n3 " + longVerb + "\n", "run.script");
        FAIL() << "no error";
    } catch (const app::ScriptError& e) {
        const std::string what = e.what();
        EXPECT_EQ(what.rfind("run.script:3: ", 0), 0u) << what;
        EXPECT_LT(what.size(), 250u) << what;
    }
}

}  // namespace
