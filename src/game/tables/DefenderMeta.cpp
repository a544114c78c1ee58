/*
 * Fills one defender level from its row, splitting the skill cell into kind and chance and
 * deriving two picture names from the prefab.
 */
#include "game/tables/DefenderMeta.h"

#include "game/tables/MetaRow.h"

void DefenderMeta::OnLoad(const MetaRow& source) {
    id = source.Int("id");
    cd = source.Float("cd");
    power = source.Big("power");

    // "kind|percent"
    const std::string& skillText = source.Text("skill");
    const size_t bar = skillText.find('|');
    if (bar == std::string::npos) source.Fail("skill", "expected kind|percent");
    // "2|25" becomes kind 2 and chance 0.25; the dereferences below rely on Fail not returning
    // when either half does not parse.
    const auto kind = MetaText::ParseInt(std::string_view(skillText).substr(0, bar));
    const auto percent = MetaText::ParseFloat(std::string_view(skillText).substr(bar + 1));
    if (!kind || !percent) source.Fail("skill", "expected kind|percent");
    skill = *kind;
    skillValue = *percent / 100.0f;

    offline = source.Big("offline");
    price = source.Big("price");
    gem = source.Int("gem");
    prefab = source.Text("prefab");
    head = "head_" + prefab;
    shopIcon = "shop_" + prefab;
}
