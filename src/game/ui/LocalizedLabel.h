#pragma once
// Shows the text of a fixed key in the active language on its object's text, when created
// and again whenever the language is set ("OnLocalize").
#include <string>

#include "engine/scene/Component.h"

class LocalizedLabel : public eng::Component {
  public:
    std::string key;

    // Sets the label's text; each "\n" pair becomes a line break.
    void SetText(const std::string& text);
    void UpdateLocalization();
    void SetLocalizedStringToLabel() { UpdateLocalization(); }
    void OnLocalize() { UpdateLocalization(); }

    void Awake() override { UpdateLocalization(); }
    eng::MessageTable Messages() const override;
    const char* TypeName() const override { return "LocalizedLabel"; }
};
