/*
 * Drives the back key stack, event registry, logging, configuration, screen size and scene
 * helpers, and checks what they leave behind. Callbacks append to a shared list, so its contents
 * show both which ones ran and in what order. Log checks read the engine's recent lines, which are
 * cleared before each test. Tests that need a scene, a screen or frames build their own engine
 * with a simulated clock. Configuration has an order to keep: settings are put in place first,
 * then loaded, and only then read by key.
 */
#include <gtest/gtest.h>

#include <map>
#include <optional>

#include "engine/core/Log.h"
#include "engine/core/Settings.h"
#include "engine/scene/Engine.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/core/AppMain.h"
#include "game/core/BackKeyManager.h"
#include "game/core/Constance.h"
#include "game/core/GameConfigWrap.h"
#include "game/core/GameEvent.h"
#include "game/core/KeyValueText.h"
#include "game/core/Logs.h"
#include "game/core/SceneExtensions.h"
#include "game/core/TransformTools.h"

namespace {
struct Services : ::testing::Test {
    eng::ScopedContext ctx;
    std::vector<std::string> calls;
    void SetUp() override { eng::EngineLog::ClearRecent(); }
    // Call this only after something has been logged, since back() on an empty container is
    // undefined and SetUp has just cleared the list.
    const std::string& LastLine() const { return eng::EngineLog::Recent().back(); }
};
}  // namespace

TEST_F(Services, BackKeyCallsTheTopEntryUntilItIsUnregistered) {
    BackKeyManager::callEvnet();  // empty stack: nothing
    // Popping an empty stack must be harmless too; the count further down would show an entry lost
    // or left over.
    BackKeyManager::unregisterBackEvent();
    BackKeyManager::registerBackEvent([&] { calls.push_back("window"); });
    BackKeyManager::registerBackEvent([&] { calls.push_back("dialog"); });
    BackKeyManager::callEvnet();
    // Calling an entry does not remove it, so a second press reaches the dialog again.
    BackKeyManager::callEvnet();
    EXPECT_EQ(calls, (std::vector<std::string>{"dialog", "dialog"}));
    BackKeyManager::unregisterBackEvent();
    BackKeyManager::callEvnet();
    EXPECT_EQ(calls.back(), "window");
    // An entry that closes its own window pops itself while it runs.
    BackKeyManager::registerBackEvent([&] {
        // The entry leaves the stack before its last statement, which still reads the lambda's
        // capture. callEvnet therefore has to keep the callback alive until it returns.
        BackKeyManager::unregisterBackEvent();
        calls.push_back("closed");
    });
    BackKeyManager::callEvnet();
    EXPECT_EQ(calls.back(), "closed");
    EXPECT_EQ(BackKeyManager::count(), 1);
    // A null entry still covers the one below it: the window callback is not reached, and the list
    // stays at dialog, dialog, window, closed.
    BackKeyManager::registerBackEvent(Callbacks::NullCallback);
    BackKeyManager::callEvnet();  // placeholder entries do nothing
    EXPECT_EQ(calls.size(), 4u);
}

TEST_F(Services, EventRegistrationReplacesAndRunsImmediately) {
    int first = 0, second = 0;
    EXPECT_TRUE(
        GameEvent::Register(GameEvent::EvnetKey::CoinEvent, "Shop", [&](auto&) { first++; }));
    // Adding the argument count tells the two kinds of run apart: the immediate one adds 0 and the
    // dispatch with one amount adds 1.
    EXPECT_TRUE(GameEvent::Register(
        GameEvent::EvnetKey::CoinEvent, "Shop",
        [&](const std::vector<std::any>& a) { second += int(a.size()); }, true));
    EXPECT_EQ(second, 0);  // run at once with an empty argument list...
    GameEvent::Dispatch(GameEvent::EvnetKey::CoinEvent, {BigInteger(5)});
    EXPECT_EQ(first, 0);  // ...and only the later callback is kept
    EXPECT_EQ(second, 1);
    int immediate = 0;
    GameEvent::Register(
        "GemEvent", "Title", [&](auto&) { immediate++; }, true);
    EXPECT_EQ(immediate, 1);
    // Registering null succeeds and stores the name, but the immediate run has to be skipped as
    // well.
    EXPECT_TRUE(GameEvent::Register("GemEvent", "Null", nullptr, true));
    GameEvent::Dispatch("GemEvent", {});  // null callbacks are skipped
    // One run came from registration and one from the dispatch, where the null entry did not stop
    // Title from being called.
    EXPECT_EQ(immediate, 2);
    EXPECT_TRUE(GameEvent::Unregister("GemEvent", "Null"));  // the key was stored
}

TEST_F(Services, UnregisterAndUnknownEvents) {
    EXPECT_FALSE(GameEvent::Unregister("QuestEvent", "Task"));
    GameEvent::Register("QuestEvent", "Task", [&](auto&) { calls.push_back("task"); });
    EXPECT_FALSE(GameEvent::Unregister("QuestEvent", "Other"));
    // A subscriber is identified by event and name together, so Task under another event is not
    // found.
    EXPECT_FALSE(GameEvent::Unregister("RankEvent", "Task"));
    // Dispatching a name that has no subscribers does nothing and does not throw.
    GameEvent::Dispatch("NoSuchEvent", {});
    GameEvent::Dispatch("QuestEvent");
    EXPECT_EQ(calls.size(), 1u);
    EXPECT_TRUE(GameEvent::Unregister("QuestEvent", "Task"));
    GameEvent::Dispatch("QuestEvent");
    EXPECT_EQ(calls.size(), 1u);
}

TEST_F(Services, SubscriberRemovedDuringADispatchIsNotCalled) {
    // The first dispatch has to cope with its own list changing: b is dropped before its turn, and
    // c, added midway, waits for the next dispatch.
    GameEvent::Register("CoinEvent", "a", [&](auto&) {
        calls.push_back("a");
        GameEvent::Unregister("CoinEvent", "b");
        GameEvent::Register("CoinEvent", "c", [&](auto&) { calls.push_back("c"); });
    });
    GameEvent::Register("CoinEvent", "b", [&](auto&) { calls.push_back("b"); });
    GameEvent::Dispatch("CoinEvent");
    EXPECT_EQ(calls, (std::vector<std::string>{"a"}));
    GameEvent::Dispatch("CoinEvent");
    // In the second dispatch a replaces c before c's turn, and c still runs exactly once.
    EXPECT_EQ(calls, (std::vector<std::string>{"a", "a", "c"}));
}

TEST_F(Services, ASubscriberReplacingItselfWhileItRunsKeepsWhatItHolds) {
    // The running callback's captures must outlive its replacement, whether it was called
    // by a dispatch or at once on registration.
    const std::string name(40, 'x');  // long enough to live on the heap
    // The name is captured by copy and read after Register has replaced the running callback. If
    // the replacement destroyed that callback at once, the push would read freed memory.
    auto selfReplacing = [&, name](auto&) {
        GameEvent::Register("CoinEvent", "row", [&](auto&) { calls.push_back("next"); });
        calls.push_back(name);
    };
    GameEvent::Register("CoinEvent", "row", selfReplacing);
    GameEvent::Dispatch("CoinEvent");
    // The original goes back in and runs at once, replacing itself again, so the dispatch after it
    // finds only the short callback. That gives name, name, next.
    GameEvent::Register("CoinEvent", "row", selfReplacing, true);
    GameEvent::Dispatch("CoinEvent");
    EXPECT_EQ(calls, (std::vector<std::string>{name, name, "next"}));
}

TEST_F(Services, FailingSubscriberStopsTheDispatch) {
    GameEvent::Register("CoinEvent", "a", [&](auto&) { throw std::runtime_error("bad"); });
    GameEvent::Register("CoinEvent", "b", [&](auto&) { calls.push_back("b"); });
    // The exception reaches whoever dispatched, and subscribers later in the order are not called
    // for that dispatch.
    EXPECT_THROW(GameEvent::Dispatch("CoinEvent"), std::runtime_error);
    EXPECT_TRUE(calls.empty());
}

TEST_F(Services, LogsJoinTheirArguments) {
    Logs::Log("coins", BigInteger("12345678901234567890"), 3, 2.5f, true, nullptr);
    EXPECT_EQ(LastLine(), "coins, 12345678901234567890, 3, 2.5, true, null");
    Logs::Log(eng::Vec2(1.5f, 2), eng::Vec3(0, -1, 0.25f), std::string("s"));
    EXPECT_EQ(LastLine(), "{1.5000,2.0000}, {0.0000,-1.0000,0.2500}, s");
    // A null C string has to be caught before it becomes text, because building a std::string from
    // it is undefined.
    const char* none = nullptr;
    std::optional<int> empty;
    // Values inside std::any are written by their held type, and an empty one reads as null, like
    // an empty optional.
    std::vector<std::any> args{std::any(7), std::any(std::string("x")), std::any()};
    Logs::Log(none, empty, std::optional<int>(4), args[0], args[1], args[2]);
    EXPECT_EQ(LastLine(), "null, null, 4, 7, x, null");
}

TEST_F(Services, LogLevelsAndTheErrorMarker) {
    // Measured before the first call so that the check proves both lines were dropped at the
    // starting level, whatever the list already holds.
    const size_t before = eng::EngineLog::Recent().size();
    Logs::Debug("dropped");
    Logs::Info("dropped");
    EXPECT_EQ(eng::EngineLog::Recent().size(), before);
    Logs::Error("a", nullptr, 3);
    // The marker is put straight in front of the joined text, with no separator.
    EXPECT_EQ(LastLine(), "~~## ERROR ##~~a, null, 3");
    EXPECT_EQ(Logs::errorCount(), 1);
    Logs::setLevel(Logs::Level::Info);
    Logs::setEnableDebug(true);
    Logs::Info("info");
    EXPECT_EQ(LastLine(), "info");
    Logs::Debug("debug");
    EXPECT_EQ(LastLine(), "debug");
    Logs::setLevel(Logs::Level::Error);
    // At the Error level plain and warning lines are dropped too, so the last line is still the
    // earlier debug text.
    Logs::Log("dropped");
    Logs::Warning("dropped");
    EXPECT_EQ(LastLine(), "debug");
}

TEST_F(Services, ARepeatedRunTimeErrorIsWrittenOnceAndEachSinkCallSeesIt) {
    std::vector<std::string> sunk;
    Logs::setErrorSink([&](const std::string& text) { sunk.push_back(text); });
    // Sixty rounds make 120 calls but only two different texts. Repeats are judged on the whole
    // joined text, so the same message with 7 and with 8 counts as two errors.
    for (int frame = 0; frame < 60; ++frame) {
        Logs::ErrorOnce("airdrop has no row for the best defender", 7);
        Logs::ErrorOnce("airdrop has no row for the best defender", 8);
    }
    EXPECT_EQ(Logs::errorCount(), 2);
    // The sink receives the text without the error marker.
    EXPECT_EQ(sunk, (std::vector<std::string>{"airdrop has no row for the best defender, 7",
                                              "airdrop has no row for the best defender, 8"}));
}

TEST_F(Services, AFailingBackKeyCallIsReportedAsTheBackKey) {
    eng::Engine engine{nullptr, std::make_unique<eng::SimulatedWallClock>(1000.0)};
    engine.scene().CreateGameObject("AppMain")->AddComponent<AppMain>();
    BackKeyManager::registerBackEvent([] { throw std::runtime_error("window gone"); });
    // The hook stands in for the player pressing the key, so the call travels through a real frame
    // instead of being made directly.
    engine.SetInputHook([](eng::Input& in, eng::AppEvents&) { in.BackKey(); });
    // The callback's exception must not leave the frame, or the test would end here.
    engine.Frame(1 / 60.f, false);
    bool named = false;
    // Searches all recent lines, as the frame may log others after the failure.
    for (const auto& line : eng::EngineLog::Recent())
        named = named || line.find("back key call failed: window gone") != std::string::npos;
    EXPECT_TRUE(named);
}

TEST_F(Services, KeyValueTextFormat) {
    // The byte order mark sits in a literal of its own because a hex escape takes every hex digit
    // after it, and the f of "first" would be read as part of it. The second line ends in a lone
    // carriage return, which must end a line too, or the comment after it would join the value.
    const char* text =
        "\xEF\xBB\xBF"
        "first = 1\r\n"
        "\t\x01  second=two words  \r"
        "// comment = no\n"
        "no equals sign\n"
        "=no key\n"
        "no value=\n"
        "blank =   \n"
        "  padded   =  x = y  \n"
        "first = later wins\n"
        "lines = a\\nb\n"
        "\n\n";
    const auto plain = KeyValueText::Parse(text, false);
    // The split is at the first equals sign, so "padded" keeps "x = y". A line with nothing after
    // the sign is dropped, while one with only spaces gives an empty value. Comparing the whole
    // map also proves that the rejected lines left no entry.
    const std::map<std::string, std::string> expected = {
        {"first", "later wins"}, {"second", "two words"}, {"blank", ""},
        {"padded", "x = y"},     {"lines", "a\\nb"},
    };
    EXPECT_EQ(plain, expected);
    // The flag turns a written backslash and n into a real line break; without it both characters
    // stay.
    EXPECT_EQ(KeyValueText::Parse(text, true).at("lines"), "a\nb");
}

TEST_F(Services, BuiltInConfigurationTakesServiceKeysFromTheSettings) {
    EXPECT_EQ(GameConfigWrap::Get("LanguageDefault"), "");  // not loaded yet
    EXPECT_FALSE(GameConfigWrap::LoadEnded());
    // The settings must be set before LoadConfig, which fills the service keys from them under
    // other names: ads.appKeyAndroid is read back as AdMediationAppKeyAndroid.
    eng::Settings::SetAll({{"ads.appKeyAndroid", "0a1b2c3d"}, {"ads.storeIdOther", "1234567890"}});
    GameConfigWrap::LoadConfig();
    EXPECT_TRUE(GameConfigWrap::LoadEnded());
    EXPECT_EQ(GameConfigWrap::Get("Language"),
              "English:en;Chinese:cn;ChineseSimplified:cn;ChineseTraditional:cn;Spanish:es;"
              "French:fr;German:de;Portuguese:pt;Russian:ru;Japanese:ja;Korean:ko");
    EXPECT_EQ(GameConfigWrap::Get("LanguageDefault"), "en");
    EXPECT_EQ(GameConfigWrap::Get("LanguageSelects"),
              "English:en;中文:cn;Español:es;Français:fr;Deutsch:de;Português:pt;Русский:ru;"
              "日本語:ja;한국어:ko");
    EXPECT_EQ(GameConfigWrap::Get("AppId"), "0");
    EXPECT_EQ(GameConfigWrap::Get("AdMediationAppKeyAndroid"), "0a1b2c3d");
    EXPECT_EQ(GameConfigWrap::Get("StoreIdOther"), "1234567890");
    EXPECT_EQ(GameConfigWrap::Get("StoreIdMore"), "");  // only in a comment line
    EXPECT_EQ(GameConfigWrap::Get("//StoreIdMore"), "");
    // An unknown key gives an empty string, so callers cannot tell it from a key with an empty
    // value.
    EXPECT_EQ(GameConfigWrap::Get("Nothing"), "");
    // The exact count shows that comment lines added no entries.
    EXPECT_EQ(GameConfigWrap::configDic().size(), 9u);
}

TEST_F(Services, ShippedSettingsFillTheServiceKeys) {
    GameConfigWrap::LoadConfig();  // loads assets/settings.ini on demand
    // Only the length and character set of each value are checked, so a key can be replaced by
    // another of the same shape without changing the test.
    const std::string key = GameConfigWrap::Get("AdMediationAppKeyAndroid");
    EXPECT_EQ(key.size(), 8u);
    EXPECT_EQ(key.find_first_not_of("0123456789abcdefABCDEF"), std::string::npos);
    EXPECT_EQ(GameConfigWrap::Get("AdNetworkKey").size(), 86u);
    EXPECT_EQ(GameConfigWrap::Get("AnalyticsAppId").size(), 20u);
    EXPECT_EQ(GameConfigWrap::Get("StoreIdOther").size(), 10u);
}

TEST_F(Services, ReviewModeFollowsTheOnlineVersion) {
    GameConfigWrap::LoadConfig();
    // With no online version set, the build counts as being under review. A much higher online
    // version ends that and a much lower one brings it back, each without loading again.
    EXPECT_TRUE(GameConfigWrap::IsReview());
    GameConfigWrap::SetResult("online_version", "999.0");
    EXPECT_FALSE(GameConfigWrap::IsReview());
    GameConfigWrap::SetResult("online_version", "0.0.1");
    EXPECT_TRUE(GameConfigWrap::IsReview());
    GameConfigWrap::SetResult("LanguageDefault", "cn");  // the overlay wins
    EXPECT_EQ(GameConfigWrap::Get("LanguageDefault"), "cn");
}

TEST_F(Services, ScreenSizeInPixelsOrBattleWorldUnits) {
    EXPECT_EQ(Constance::getScreenWidth(), 0.f);  // no engine
    eng::Engine engine{nullptr, std::make_unique<eng::SimulatedWallClock>(0.0)};
    engine.SetScreenSize(450, 800);
    EXPECT_EQ(Constance::getScreenWidth(), 450.f);
    EXPECT_EQ(Constance::getScreenHeight(), 800.f);
    // The function gives half the visible height: 8 makes 16 units high, and the width follows the
    // screen's shape, 16 * 450 / 800 = 9.
    Constance::SetBattleCameraSize([] { return 8.f; });
    EXPECT_FLOAT_EQ(Constance::getScreenHeight(), 16.f);
    EXPECT_FLOAT_EQ(Constance::getScreenWidth(), 9.f);
    // Clearing the function switches back to pixels at once.
    Constance::SetBattleCameraSize(nullptr);
    EXPECT_EQ(Constance::getScreenHeight(), 800.f);
    EXPECT_TRUE(Constance::emptyDic.empty());
}

TEST_F(Services, SceneShortcutsChangeOnePartAndDestroyChildren) {
    eng::Engine engine{nullptr, std::make_unique<eng::SimulatedWallClock>(0.0)};
    auto& scene = engine.scene();
    eng::GameObject* parent = scene.CreateGameObject("parent");
    // Three different values make it visible if a helper touches a part it should leave alone.
    parent->transform().SetLocalPosition({1, 2, 3});
    SceneExtensions::setLocalPositionX(parent, 5);
    SceneExtensions::setLocalPositionY(&parent->transform(), 6);
    EXPECT_EQ(parent->transform().localPosition(), eng::Vec3(5, 6, 3));
    SceneExtensions::setLocalPositionXY(parent, -1, -2);
    EXPECT_EQ(parent->transform().localPosition(), eng::Vec3(-1, -2, 3));
    SceneExtensions::setLocalRotationZ(parent, 45);
    EXPECT_EQ(parent->transform().localRotationZ(), 45.f);
    SceneExtensions::setLocalPositionX(static_cast<eng::GameObject*>(nullptr), 1);  // ignored

    // Handles are kept instead of pointers because they can still be asked about an object after
    // it is destroyed.
    std::vector<eng::Handle<eng::GameObject>> kids;
    for (const char* n : {"a", "b", "c"})
        kids.emplace_back(scene.CreateGameObject(n, &parent->transform()));
    SceneExtensions::destroyAllChildren(parent);
    // A frame runs before the checks, so they do not require the children to be gone the moment
    // the call returns.
    engine.Frame(1 / 60.f);
    for (auto& k : kids) EXPECT_TRUE(k.IsDead());
    EXPECT_EQ(parent->transform().childCount(), 0);
    // A null parent is accepted and ignored.
    TransformTools::DestroyAllChildren(nullptr);
}

TEST_F(Services, RectAndAlphaShortcuts) {
    eng::Engine engine{nullptr, std::make_unique<eng::SimulatedWallClock>(0.0)};
    eng::GameObject* panel = engine.scene().CreateGameObject("panel");
    eng::RectTransform& rect = eng::RectTransform::Ensure(*panel);
    rect.SetSizeDelta({100, 50});
    // The set helpers replace a side and the change helpers add to it: the width goes 100, 300,
    // 250, and the height 50, 75, 10. Each leaves the other side as it was.
    SceneExtensions::setRectWidth(panel, 300);
    SceneExtensions::changeRectHeight(panel, 25);
    EXPECT_EQ(rect.sizeDelta(), eng::Vec2(300, 75));
    SceneExtensions::changeRectWidth(panel, -50);
    SceneExtensions::setRectHeight(panel, 10);
    EXPECT_EQ(rect.sizeDelta(), eng::Vec2(250, 10));
    SceneExtensions::setRectWidth(engine.scene().CreateGameObject("plain"), 5);  // no rectangle

    auto* image = panel->AddComponent<eng::Image>();
    image->color = eng::Color(0.2f, 0.4f, 0.6f, 1);
    // Alpha is clamped to the range 0 to 1, so 1.5 becomes 1 and -0.5 becomes 0, while the three
    // colour channels keep their values.
    SceneExtensions::SetAlpha(image, 1.5f);
    EXPECT_EQ(image->color, eng::Color(0.2f, 0.4f, 0.6f, 1));
    SceneExtensions::SetAlpha(image, -0.5f);
    EXPECT_EQ(image->color, eng::Color(0.2f, 0.4f, 0.6f, 0));
    SceneExtensions::SetAlpha(image, 0.25f);
    // An exact comparison works here because 0.25 has an exact float form.
    EXPECT_EQ(image->color.a, 0.25f);
    SceneExtensions::SetAlpha(nullptr, 1);
}
