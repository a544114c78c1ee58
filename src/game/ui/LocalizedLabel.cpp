/*
 * Looks up the key's text and writes it to the text component on the same object. Awake and the
 * OnLocalize message both go through UpdateLocalization, and without a text component nothing
 * happens.
 */
#include "game/ui/LocalizedLabel.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/Text.h"
#include "game/core/GameLocalizationWrap.h"

void LocalizedLabel::SetText(const std::string& text) {
    auto* label = gameObject().GetComponent<eng::Text>();
    if (!label) return;
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        // The length test keeps a lone backslash at the very end as it is.
        if (text[i] == '\\' && i + 1 < text.size() && text[i + 1] == 'n') {
            out += '\n';
            ++i;
        } else {
            out += text[i];
        }
    }
    label->text = std::move(out);
}

void LocalizedLabel::UpdateLocalization() {
    SetText(GameLocalizationWrap::Get(key));
}

eng::MessageTable LocalizedLabel::Messages() const {
    static const eng::MessageEntry table[] = {eng::Msg<&LocalizedLabel::OnLocalize>("OnLocalize")};
    return table;
}
