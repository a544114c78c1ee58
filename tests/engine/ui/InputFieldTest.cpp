/*
 * Drives a text field with simulated taps and keys and checks its text, focus, events and caret.
 * The fixture builds a field with a text and a placeholder child and counts changes and finished
 * edits through listeners. Tests tap the field to focus it, send keys through Type, which also
 * runs a frame, and then read the state.
 */
#include "UiTestSupport.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"

using namespace uitest;

namespace {

struct InputFixture : UiFixture {
    InputField* field = nullptr;
    Text* shown = nullptr;
    Image* placeholder = nullptr;
    std::vector<std::string> ended;
    int changes = 0;

    InputFixture() {
        GameObject* go = Node("name", nullptr, {300, 60});
        Add<Image>(go);
        field = Add<InputField>(go);
        shown = Add<Text>(Node("text", go, {280, 50}));
        // Neither child takes pointer hits, so a tap in the middle reaches the field behind them.
        shown->raycastTarget = false;
        placeholder = Add<Image>(Node("placeholder", go, {280, 50}));
        placeholder->raycastTarget = false;
        field->textComponent = shown;
        field->placeholder = placeholder;
        field->characterLimit = 5;
        field->onEndEdit.AddListener([this](const std::string& t) { ended.push_back(t); });
        field->onValueChanged.AddListener([this](const std::string&) { changes++; });
        // Lays the field out, so that the first tap already finds it in its place.
        Frame();
    }
    void Type(std::string text, int backspaces = 0, bool enter = false) {
        // Text, backspaces and Enter are queued together and handled in that order within one
        // frame, so Enter ends the edit with the new text already in it.
        Queue([=](Input& in) {
            in.TextInput(text);
            for (int i = 0; i < backspaces; ++i) in.Backspace();
            if (enter) in.Enter();
        });
        Frame();
    }
};

}  // namespace

TEST_F(InputFixture, TypingNeedsFocusFromAClick) {
    Type("abc");
    EXPECT_EQ(field->text(), "");
    EXPECT_TRUE(placeholder->enabled());
    Tap({320, 568});
    ASSERT_TRUE(field->isFocused());
    Type("abc");
    EXPECT_EQ(field->text(), "abc");
    EXPECT_EQ(shown->text, "abc");
    EXPECT_FALSE(placeholder->enabled());
    // Three characters arriving in one frame raise one change event, not three.
    EXPECT_EQ(changes, 1);
}

TEST_F(InputFixture, LengthCapCountsCharactersAndControlCharactersAreDropped) {
    Tap({320, 568});
    // Tabs, newlines, escapes and broken bytes never reach the text; markup stays literal.
    Type(std::string("a\tb\n\x1b[0m\x7f") + "\xff" + "\xc2\x85");
    // Just the escape byte is dropped from the colour sequence, so its printable rest, [0m, stays.
    EXPECT_EQ(field->text(), "ab[0m");
    field->SetText("");
    Type("王者<b>");  // two Chinese characters count as two
    // Two Chinese characters and three of markup make 5, exactly the limit, although they take 9
    // bytes in UTF-8.
    EXPECT_EQ(field->text(), "王者<b>");
    Type("zz");
    EXPECT_EQ(field->text(), "王者<b>");  // full
    Type("", 2);
    EXPECT_EQ(field->text(), "王者<");
    Type("", 2);
    EXPECT_EQ(field->text(), "王");  // a whole character per backspace
    Type("", 5);
    // Backspaces beyond the start of the text do nothing.
    EXPECT_EQ(field->text(), "");
}

TEST_F(InputFixture, EnterOrAPressElsewhereEndsTheEdit) {
    Tap({320, 568});
    Type("hi", 0, true);
    EXPECT_FALSE(field->isFocused());
    EXPECT_EQ(ended, (std::vector<std::string>{"hi"}));
    Type("more");
    EXPECT_EQ(field->text(), "hi");

    Tap({320, 568});
    EXPECT_TRUE(field->isFocused());
    Tap({20, 20});  // nothing there
    EXPECT_FALSE(field->isFocused());
    // Leaving the field by a press elsewhere reports an end of edit even though the text did not
    // change.
    EXPECT_EQ(ended.size(), 2u);
}

TEST_F(InputFixture, CaretBlinksOnlyWhileFocused) {
    EXPECT_FALSE(shown->caretVisible);
    Tap({320, 568});
    int on = 0;
    for (int i = 0; i < 60; ++i) {
        Frame();
        on += shown->caretVisible ? 1 : 0;
    }
    // A caret that never blinked would count 60 and one that never showed 0. The wide range around
    // half leaves the exact blink phase open.
    EXPECT_GT(on, 20);
    EXPECT_LT(on, 40);
    field->SetTextWithoutNotify("abcdefgh");
    EXPECT_EQ(field->text(), "abcde");  // the cap holds for code too
}
