#pragma once
// The interface fixture with the dialog windows registered and the test pass phrase for
// the enciphered save (names, switches and portraits go through it).
#include "UiFixture.h"
#include "engine/ui/Button.h"
#include "game/ui/RegisterDialogs.h"
#include "support/StateFixture.h"

namespace dialogtest {

struct DialogFixture : uitest::UiFixture {
    void SetUp() override {
        testutil::UseTestSettings();
        UiFixture::SetUp();
        RegisterDialogComponents();
    }
    // Clicks a button the way the pointer would, through its listeners.
    static void Click(eng::GameObject* go) {
        ASSERT_NE(go, nullptr);
        auto* b = go->GetComponent<eng::Button>();
        ASSERT_NE(b, nullptr) << go->name();
        b->onClick.Invoke();
    }
    static void Click(eng::Button* b) {
        ASSERT_NE(b, nullptr);
        b->onClick.Invoke();
    }
};

}  // namespace dialogtest
