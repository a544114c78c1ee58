#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Context.h"

namespace {

using eng::Context;
using eng::ScopedContext;

// What the states saw as they went.
std::vector<std::string>& Gone() {
    static std::vector<std::string> gone;
    return gone;
}

struct First {
    ~First() { Gone().push_back("First"); }
};
struct Second {
    ~Second() { Gone().push_back("Second"); }
};
// Asks for another state while it goes, as a service that logs at teardown does.
struct Late {
    ~Late() { Gone().push_back("Late"); }
};
struct AsksWhileGoing {
    ~AsksWhileGoing() {
        Context::Current().Get<Late>();
        Gone().push_back("AsksWhileGoing");
    }
};

struct Config {
    static constexpr bool kInherited = true;
    std::string where = "default";
};
struct RunState {
    int count = 0;
};

TEST(Context, EachContextTearsDownInReverseOfItsOwnCreationOrder) {
    // The same two types made in opposite orders: each context undoes its own order.
    Gone().clear();
    {
        Context a(nullptr), b(nullptr);
        a.Get<First>();
        a.Get<Second>();
        b.Get<Second>();
        b.Get<First>();
        {
            Context c(nullptr);
            c.Get<Second>();
            c.Get<First>();
        }
        EXPECT_EQ(Gone(), (std::vector<std::string>{"First", "Second"}));
        Gone().clear();
    }
    // b goes before a (declared later); b made Second first, a made First first.
    EXPECT_EQ(Gone(), (std::vector<std::string>{"First", "Second", "Second", "First"}));
}

TEST(Context, AStateAskedForDuringTeardownIsMadeAndTornDownToo) {
    Gone().clear();
    {
        ScopedContext scope;
        scope.get().Get<First>();
        scope.get().Get<AsksWhileGoing>();
    }
    EXPECT_EQ(Gone(), (std::vector<std::string>{"AsksWhileGoing", "Late", "First"}));
}

TEST(Context, ResetDropsOneStateAndItsPlaceInTheOrder) {
    Gone().clear();
    {
        Context c(nullptr);
        c.Get<First>();
        c.Get<Second>();
        c.Reset<First>();
        EXPECT_FALSE(c.Has<First>());
        c.Get<First>();  // now the newest
    }
    EXPECT_EQ(Gone(), (std::vector<std::string>{"First", "First", "Second"}));
}

TEST(Context, ANewScopeInheritsConfigurationButNotRunState) {
    ScopedContext outer;
    Context::Current().Get<Config>().where = "elsewhere";
    Context::Current().Get<RunState>().count = 7;
    {
        ScopedContext inner;
        EXPECT_EQ(Context::Current().Get<Config>().where, "elsewhere");
        EXPECT_EQ(Context::Current().Get<RunState>().count, 0);
        Context::Current().Get<Config>().where = "inner only";
    }
    EXPECT_EQ(Context::Current().Get<Config>().where, "elsewhere");
    EXPECT_EQ(&Context::Current(), &outer.get());
}

}  // namespace
