/*
 * Presses the settings window's buttons and checks the result in up to three places: the window's
 * own widgets, the static getters the game reads, and the preference store behind them. A later
 * run is imitated by opening a second window, reopening the store, or resetting a static value and
 * calling GameData::Init() to load it back. The store, the tip list and the text scale are shared
 * by the whole process, so tests clear or restore them where it matters. The name rules are also
 * tested without a window, by calling CleanName and LongEnough directly.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "DialogFixture.h"
#include "engine/storage/PrefStore.h"
#include "engine/storage/SqlitePrefStore.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "engine/ui/Utf8.h"
#include "game/audio/SoundManager.h"
#include "game/core/GameLocalizationWrap.h"
#include "game/core/StringTools.h"
#include "game/state/CodePlayerPrefs.h"
#include "game/state/GameData.h"
#include "game/state/PlayerName.h"
#include "game/state/PlayerSettings.h"
#include "game/state/SaveTransfer.h"
#include "game/state/UserData.h"
#include "game/ui/SetWindow.h"
#include "game/ui/TipWindow.h"
#include "support/TempFolder.h"

using namespace dialogtest;

namespace {

// Counts copies, not bytes: Repeat("名", 16) is 48 bytes long. A count of zero or less gives an
// empty string.
std::string Repeat(const std::string& s, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += s;
    return out;
}

}  // namespace

TEST_F(DialogFixture, SwitchesActAtOnceAndAreStoredForTheNextRun) {
    SetWindow* w = SetWindow::Show();
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->SoundOpen->activeSelf());
    EXPECT_FALSE(w->SoundClose->activeSelf());
    EXPECT_TRUE(w->MusicOpen->activeSelf());

    // Each switch is a pair of objects with one showing at a time. The Open one shows while the
    // setting is on, so pressing it turns the setting off and brings up its Close partner.
    Click(w->SoundOpen.Get());
    EXPECT_FALSE(UserData::getUserSESwitch());
    EXPECT_EQ(SoundManager::seVolume(), 0);  // effects are silent at once
    EXPECT_FALSE(w->SoundOpen->activeSelf());
    EXPECT_TRUE(w->SoundClose->activeSelf());
    EXPECT_TRUE(UserData::getUserBGMSwitch());  // the other switch is untouched

    Click(w->MusicOpen.Get());
    EXPECT_FALSE(UserData::getUserBGMSwitch());
    EXPECT_EQ(SoundManager::bgmVolume(), 0);
    EXPECT_TRUE(w->MusicClose->activeSelf());

    // A window opened later shows what was stored.
    w->CloseAnimDefault();
    // Lets the closing animation run out before the next Show(). Twenty frames are enough for
    // Instance() to become null, as CloseButtonAnimatesTheWindowAway checks.
    Frames(20);
    SetWindow* again = SetWindow::Show();
    EXPECT_TRUE(again->SoundClose->activeSelf());
    EXPECT_TRUE(again->MusicClose->activeSelf());
    Click(again->SoundClose.Get());
    EXPECT_TRUE(UserData::getUserSESwitch());
    EXPECT_TRUE(again->SoundOpen->activeSelf());
}

TEST_F(DialogFixture, SwitchesSurviveARestart) {
    const std::string dir = ::testing::TempDir() + "dialogs_switches";
    // The folder name is fixed, so files left by an earlier run would start this one with the
    // music already off.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    eng::PrefStore::OpenFile(dir);
    Click(SetWindow::Show()->MusicOpen.Get());
    SetWindow::Close();
    eng::PrefStore::SetCurrent(nullptr);  // the run ends: the file is closed
    // With the file closed the switch reads as on again. That proves the off state found after
    // reopening comes from the file and not from a value still held in memory.
    EXPECT_TRUE(UserData::getUserBGMSwitch());

    eng::PrefStore::OpenFile(dir);
    SetWindow* w = SetWindow::Show();
    EXPECT_TRUE(w->MusicClose->activeSelf());
    EXPECT_FALSE(w->MusicOpen->activeSelf());
    EXPECT_TRUE(w->SoundOpen->activeSelf());
    // Drops the file store so that it does not stay current once this test ends.
    eng::PrefStore::SetCurrent(nullptr);
}

TEST_F(DialogFixture, NotationChoiceSwitchesEveryAmountAndIsSaved) {
    EXPECT_EQ(UserData::getUserNumberNotation(), 0);  // letters unless chosen
    // 226 followed by 33 zeros is 2.26 times ten to the 35th, an amount that reads differently in
    // each of the three notations.
    GameData::setCoin(BigInteger("226" + std::string(33, '0')));
    SetWindow* w = SetWindow::Show();
    ASSERT_NE(w, nullptr);
    ASSERT_EQ(w->notationList.size(), 3u);
    // The choice is shown by swapping the button's sprite, so the art is what has to be compared;
    // no active flag changes here.
    auto chosen = [&](size_t i) {
        return w->notationList[i]->GetComponent<eng::Image>()->sprite == SetWindow::kChosenArt;
    };
    EXPECT_TRUE(chosen(0));
    EXPECT_EQ(GameData::getCoinString(), "226U");
    // The letters' order sits beside the choice, smallest first.
    EXPECT_NE(w->labelLegend->text.find("K < M < B"), std::string::npos) << w->labelLegend->text;

    const struct {
        size_t button;
        const char* coins;
    } steps[] = {{1, "2.26e35"}, {2, "226e33"}, {0, "226U"}, {2, "226e33"}};
    // Notation 2 is reached from 1 and again from 0. Ending on it leaves a stored value that
    // differs from the default, which the reload check below depends on.
    for (const auto& step : steps) {
        Click(w->notationList[step.button].Get());
        // A button's place in notationList is also the number that gets saved, so reordering the
        // buttons would change the meaning of existing saves.
        EXPECT_EQ(UserData::getUserNumberNotation(), int(step.button));
        EXPECT_EQ(GameData::getCoinString(), step.coins);
        for (size_t i = 0; i < 3; ++i) EXPECT_EQ(chosen(i), i == step.button);
    }

    // The choice is saved with the other settings and applied when the progress loads.
    StringTools::SetNotation(StringTools::Notation::Letters);
    // The notation in use was just put back to letters, so without the load the coins would read
    // 226U. Getting 226e33 shows that Init() applies the stored 2.
    GameData::Init();
    EXPECT_EQ(GameData::getCoinString(), "226e33");
    // A saved value out of range reads as letters.
    CodePlayerPrefs::SetInt(UserData::numberNotationSaveKey, 7);
    EXPECT_EQ(UserData::getUserNumberNotation(), 0);
}

// Text size, reduced motion and colour-blind marks are plain preferences beside the language:
// each button acts at once and the next run reads it back; a bad saved value is the default.
TEST_F(DialogFixture, ComfortSettingsActAtOnceAndAreKept) {
    SetWindow* w = SetWindow::Show();
    ASSERT_NE(w, nullptr);
    ASSERT_EQ(w->textScaleList.size(), 3u);
    EXPECT_EQ(PlayerSettings::getTextScale(), 100);
    Click(w->textScaleList[2].Get());
    // One choice has three forms: the percentage 150, the factor 1.5 used by the text, and the
    // string "150" in the store.
    EXPECT_EQ(PlayerSettings::getTextScale(), 150);
    EXPECT_FLOAT_EQ(eng::Text::textScale(), 1.5f);
    EXPECT_EQ(eng::PrefStore::Current().GetString(PlayerSettings::textScaleKey), "150");

    EXPECT_TRUE(w->ReducedClose->activeSelf());
    // As with sound and music, the Close object shows while the setting is off, so pressing it
    // turns reduced motion on.
    Click(w->ReducedClose.Get());
    EXPECT_TRUE(PlayerSettings::getReducedMotion());
    EXPECT_TRUE(w->ReducedOpen->activeSelf());
    EXPECT_FALSE(w->ReducedClose->activeSelf());
    Click(w->ColorblindClose.Get());
    EXPECT_TRUE(PlayerSettings::getColorblind());
    Click(w->ColorblindOpen.Get());
    EXPECT_FALSE(PlayerSettings::getColorblind());

    // The next run applies the saved size when the progress loads.
    eng::Text::SetTextScale(1);
    GameData::Init();
    EXPECT_FLOAT_EQ(eng::Text::textScale(), 1.5f);
    // Two of these are not numbers and two lie far outside the offered sizes. The check accepts
    // either 100 or 150 and does not pin which input gives which.
    for (const char* bad : {"abc", "", "9999", "-3"}) {
        eng::PrefStore::Current().SetString(PlayerSettings::textScaleKey, bad);
        const int got = PlayerSettings::getTextScale();
        EXPECT_TRUE(got == 100 || got == 150) << bad;  // the nearest offered, else 100
        eng::PrefStore::Current().SetString(PlayerSettings::reducedMotionKey, bad);
    }
    eng::PrefStore::Current().SetString(PlayerSettings::reducedMotionKey, "x");
    EXPECT_FALSE(PlayerSettings::getReducedMotion());
    // The scale is static and would otherwise carry over into whatever test runs next.
    eng::Text::SetTextScale(1);
}

// Each language is offered in its own name; a pick is saved and every label changes at once.
TEST_F(DialogFixture, LanguageChoiceAppliesAtOnceAndIsSaved) {
    // Loading this text is what puts row 1 on offer. A language without loaded text keeps its row
    // in the list but inactive, so the row numbers still match kLanguages.
    ASSERT_TRUE(GameLocalizationWrap::LoadLanguageResource("cn"));
    SetWindow* w = SetWindow::Show();
    ASSERT_NE(w, nullptr);
    ASSERT_EQ(w->languageList.size(), std::size(SetWindow::kLanguages));
    EXPECT_FALSE(w->languagePanel->activeSelf());
    Click(w->btnLanguage.Get());
    EXPECT_TRUE(w->languagePanel->activeSelf());
    eng::GameObject* chinese = w->languageList[1].Get();
    ASSERT_TRUE(chinese->activeSelf());              // its text is loaded
    EXPECT_FALSE(w->languageList[2]->activeSelf());  // this run loaded no Spanish
    EXPECT_EQ(chinese->transform().Find("label")->gameObject().GetComponent<eng::Text>()->text,
              "简体中文");
    // The same Text component is read before and after the pick, which shows that open labels
    // change in place without the window being shown again.
    eng::Text* title = w->transform().Find("panel/title")->gameObject().GetComponent<eng::Text>();
    EXPECT_EQ(title->text, "Settings");
    Click(chinese);
    EXPECT_EQ(GameLocalizationWrap::CurrentLanguage(), "cn");
    EXPECT_EQ(eng::PrefStore::Current().GetString(GameLocalizationWrap::UserLanguageSetKey), "cn");
    // Get() now answers in the chosen language. The check after it rules out a match that holds
    // only because both sides are still English.
    EXPECT_EQ(title->text, GameLocalizationWrap::Get("SetWindowTitle"));
    EXPECT_NE(title->text, "Settings");
    EXPECT_EQ(w->labelLanguage->text, "简体中文");
    EXPECT_FALSE(w->languagePanel->activeSelf());
    EXPECT_EQ(GameLocalizationWrap::GetLanguage(), "cn");  // what the next start selects
}

// Control characters are removed outright, not turned into spaces, so a tab between two letters
// joins them. The cap is 16 characters as seen, whatever their size: 16 castles take 64 bytes, and
// 17 flags of two code points each are cut to 32 code points.
TEST(SetWindowName, CleanNameDropsControlCharactersAndCapsTheLength) {
    struct Case {
        std::string typed, kept;
    } cases[] = {
        {"", ""},
        {"Ramparts", "Ramparts"},
        {"城墙守卫", "城墙守卫"},
        {"Zoë Ørsted", "Zoë Ørsted"},
        {"a\tb\nc\x01\x7f", "abc"},
        {"<b>%s{0}</b>", "<b>%s{0}</b>"},  // never interpreted
        {Repeat("x", 20), Repeat("x", 16)},
        {Repeat("名", 17), Repeat("名", 16)},
        {Repeat("\xF0\x9F\x8F\xB0", 20), Repeat("\xF0\x9F\x8F\xB0", 16)},  // castles
        // Counted as they show: a letter with eight accents is one, a flag is one.
        {Repeat("a" + Repeat("\u0301", 8), 17), Repeat("a" + Repeat("\u0301", 8), 16)},
        {Repeat("\U0001F1EB\U0001F1F7", 17), Repeat("\U0001F1EB\U0001F1F7", 16)},
    };
    for (const auto& c : cases) EXPECT_EQ(SetWindow::CleanName(c.typed), c.kept) << c.typed;
}

// Two separate rules meet here. CleanName removes zero-width and direction characters, while blank
// ones such as the ideographic space stay in the name but do not count towards its length. The
// minimum is three visible characters: "abc" passes, "a b" has only two.
TEST(SetWindowName, InvisibleAndBidiControlCharactersDoNotCount) {
    struct Case {
        std::string typed, kept;
        bool longEnough;
    } cases[] = {
        {"\u200B\u200B\u200B", "", false},                    // zero-width spaces
        {"\uFEFF\uFEFF\uFEFF\uFEFF", "", false},              // byte-order marks
        {"\u2066\u2067\u2068\u2069", "", false},              // isolates
        {"\u202E\u202E\u202E", "", false},                    // right-to-left override
        {"\u3000\u3000\u3000", "\u3000\u3000\u3000", false},  // ideographic spaces show nothing
        {"\u3164\u2800\u115F\u00A0", "\u3164\u2800\u115F\u00A0", false},  // blank fillers
        {"e\u0301\u0301", "e\u0301\u0301", false},  // one letter, however many accents
        {"a\u200Bb\u202Ec", "abc", true},
        {"\u202Eevil\u202C", "evil", true},
        {"a b", "a b", false},
        {Repeat("\u200B", 40) + "name", "name", true},  // dropped before the length cap
    };
    for (const auto& c : cases) {
        // Order matters for the last case: if the cut came first, the forty zero-width spaces
        // would fill all 16 places and nothing of "name" would remain.
        const std::string kept = SetWindow::CleanName(c.typed);
        EXPECT_EQ(kept, c.kept) << c.typed;
        EXPECT_EQ(PlayerName::LongEnough(kept), c.longEnough) << c.typed;
    }
}

TEST_F(DialogFixture, RenameKeepsALongEnoughNameAsTypedAndRefusesAShortOne) {
    GameData::SetUserName("Old Name");
    SetWindow* w = SetWindow::Show();
    EXPECT_EQ(w->Name_Text->text, "Old Name");
    EXPECT_FALSE(w->RenamePanel->activeSelf());

    // The accepted names sit on the limits: "城墙守" has exactly three characters and "Sir Lancelot
    // III" exactly 16.
    struct Case {
        std::string typed;
        bool taken;
    } cases[] = {
        {"", false},      {"ab", false},
        {" \t", false},  // the tab is dropped: one character left
        {"城墙守", true}, {"Sir Lancelot III", true},
    };
    // Follows the name the game should hold. A refused case leaves it alone, so the next case must
    // still find the last accepted name.
    std::string current = "Old Name";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        // The tip list is shared and keeps growing, so it is emptied for each case; otherwise an
        // earlier refusal would make an accepted name look refused.
        TipWindow::msgs().clear();
        Click(w->Rename.Get());
        ASSERT_TRUE(w->RenamePanel->activeSelf());
        EXPECT_EQ(w->InputFile_Name->text(), current);  // starts from the current name
        w->InputFile_Name->SetText(c.typed);
        Click(w->ClalmButton.Get());
        if (c.taken) current = c.typed;
        EXPECT_EQ(GameData::GetUserName(), current);
        EXPECT_EQ(w->Name_Text->text, current);
        EXPECT_EQ(TipWindow::msgs().empty(), c.taken);
        if (!c.taken) {
            EXPECT_EQ(TipWindow::msgs().front(), SetWindow::kNameTooShort);
        }
        // Accepted or refused, the confirm button empties the field and closes the panel, so a
        // refused player has to press Rename again.
        EXPECT_EQ(w->InputFile_Name->text(), "");
        EXPECT_FALSE(w->RenamePanel->activeSelf());
    }

    // Cancel leaves the name alone.
    Click(w->Rename.Get());
    w->InputFile_Name->SetText("Never Mind");
    Click(w->CloseButton.Get());
    EXPECT_FALSE(w->RenamePanel->activeSelf());
    EXPECT_EQ(GameData::GetUserName(), current);
}

TEST_F(DialogFixture, TypingTenThousandCharactersKeepsSixteen) {
    SetWindow* w = SetWindow::Show();
    Click(w->Rename.Get());
    eng::InputField* input = w->InputFile_Name.Get();
    // The panel opens with the current name in the field, which would use up part of the 16
    // characters.
    input->SetText("");
    input->ActivateInputField();
    const std::string typed = Repeat("\xE5\x90\x8D\x01", 10000);  // a letter and a control byte
    // All 40,000 bytes arrive as a single text event. The hook holds typed by reference and is
    // cleared right after one frame, so it can neither type again nor outlive the string.
    engine.SetInputHook([&](eng::Input& in, eng::AppEvents&) { in.TextInput(typed); });
    Frames(1);
    engine.SetInputHook(nullptr);
    // The limit already holds in the field itself, before the confirm button is pressed.
    EXPECT_EQ(input->text(), Repeat("\xE5\x90\x8D", 16));
    Click(w->ClalmButton.Get());
    EXPECT_EQ(GameData::GetUserName(), Repeat("\xE5\x90\x8D", 16));
    EXPECT_EQ(eng::Utf8::Length(w->Name_Text->text), 16u);
}

TEST_F(DialogFixture, PickedPortraitIsSavedAtOnceWhicheverButtonClosesThePanel) {
    SetWindow* w = SetWindow::Show();
    EXPECT_EQ(w->headICon->sprite, "art/headIcon/profile_pic1");
    Click(w->headIConBtn.Get());
    ASSERT_TRUE(w->setHeadPanel->activeSelf());
    ASSERT_EQ(w->headList.size(), 12u);
    // Besides telling whether a portrait is marked, this checks on each call that exactly one of
    // its two marks is active.
    auto marked = [&](int i) {
        eng::Transform& t = w->headList[i]->transform();
        const bool on = t.Find("pitchON")->gameObject().activeSelf();
        EXPECT_NE(on, t.Find("pitchOFF")->gameObject().activeSelf());
        return on;
    };
    for (int i = 0; i < 12; ++i) {
        EXPECT_EQ(marked(i), i == 0);
        EXPECT_EQ(w->headList[i]->GetComponent<eng::Image>()->sprite,
                  "art/headIcon/profile_pic" + std::to_string(i + 1));
    }

    Click(w->headList[4].Get());
    // List positions start at 0 and picture names at 1, so entry 4 is profile_pic5. The bare name
    // is saved; the sprite path adds the folder in front.
    EXPECT_EQ(UserData::getUserHeadIcon(), "profile_pic5");
    for (int i = 0; i < 12; ++i) EXPECT_EQ(marked(i), i == 4);
    EXPECT_EQ(w->headICon->sprite, "art/headIcon/profile_pic1");  // until the panel closes

    // Closing is not cancelling: the pick was saved when it was pressed, and closing the panel
    // only brings the window's own portrait up to date.
    Click(w->headCloseBtn.Get());
    EXPECT_FALSE(w->setHeadPanel->activeSelf());
    EXPECT_EQ(w->headICon->sprite, "art/headIcon/profile_pic5");

    // Reopened, the saved one is marked; a second pick confirmed with OK.
    Click(w->headIConBtn.Get());
    for (int i = 0; i < 12; ++i) EXPECT_EQ(marked(i), i == 4);
    Click(w->headList[11].Get());
    Click(w->headClalmBtn.Get());
    EXPECT_EQ(UserData::getUserHeadIcon(), "profile_pic12");
    EXPECT_EQ(w->headICon->sprite, "art/headIcon/profile_pic12");
}

TEST_F(DialogFixture, CloseButtonAnimatesTheWindowAway) {
    // Held through a handle because the window may be destroyed while the frames run, and a raw
    // pointer could then dangle.
    eng::Handle<SetWindow> w(SetWindow::Show());
    Click(w->btnClose.Get());
    EXPECT_TRUE(w->closing);
    Frames(20);
    EXPECT_TRUE(ClosedOrGone(w));
    EXPECT_EQ(SetWindow::Instance(), nullptr);
    EXPECT_EQ(eng::EngineLog::ErrorCount(), 0);
}

TEST_F(DialogFixture, SaveButtonsExportToTheDataFolderAndStageAnImportForTheNextStart) {
    testutil::TempFolder dir;
    // The store lives in the same temporary folder where the exported file and the staged import
    // are looked for below.
    eng::PrefStore::SetCurrent(std::make_unique<eng::SqlitePrefStore>(dir.str()));
    eng::PrefStore::Current().SetString("UserLanguageSet", "en");
    GameData::SetUserName("Carrier");
    SetWindow* w = SetWindow::Show();
    ASSERT_NE(w, nullptr);
    eng::Transform* panel = w->transform().Find("panel");
    ASSERT_NE(panel, nullptr);
    eng::GameObject* exportButton = &panel->Find("callExportSave")->gameObject();
    eng::GameObject* importButton = &panel->Find("callImportSave")->gameObject();
    const std::string file = dir / SaveTransfer::kWindowFile;
    const std::string pending = dir / SaveTransfer::kPendingFile;
    TipWindow::msgs().clear();

    // Nothing exported yet: the import is refused with the reason, nothing is staged.
    Click(importButton);
    ASSERT_EQ(TipWindow::msgs().size(), 1u);
    EXPECT_NE(TipWindow::msgs().back().find(SaveTransfer::kWindowFile), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(pending));

    Click(exportButton);
    ASSERT_EQ(TipWindow::msgs().size(), 2u);
    EXPECT_NE(TipWindow::msgs().back().find(SaveTransfer::kWindowFile), std::string::npos);
    // Confirms that the exported file passes the transfer's own check, so the refusal further down
    // is due to the cut made there.
    ASSERT_TRUE(SaveTransfer::Check(file).ok);

    // A damaged file is refused with the reason in the tip; nothing is staged.
    const std::string good = testutil::TempFolder::Read(file);
    // Keeps only the first half of the file. The good copy is written back afterwards so the last
    // import has a whole file to work with.
    testutil::TempFolder::Write(file, good.substr(0, good.size() / 2));
    Click(importButton);
    EXPECT_NE(TipWindow::msgs().back().find("truncated"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(pending));
    testutil::TempFolder::Write(file, good);

    Click(importButton);
    // Staging copies the export byte for byte into the pending file and does not touch the store
    // in use.
    EXPECT_EQ(testutil::TempFolder::Read(pending), testutil::TempFolder::Read(file));
    EXPECT_EQ(GameData::GetUserName(), "Carrier");  // the running game keeps its save
    // The store's file lies inside dir, so the store is released before dir goes out of scope.
    eng::PrefStore::SetCurrent(nullptr);
}
