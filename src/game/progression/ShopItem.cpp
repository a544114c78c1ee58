/*
 * Searches a shop row's object tree by name and stores what it finds as handles for the shop to
 * fill. A name that is not found leaves its handle empty, so users test a handle before they use
 * it.
 */
#include "game/progression/ShopItem.h"

#include <string_view>

#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/state/ShopPrice.h"
#include "game/ui/FullAmountHint.h"

namespace {

// The first object of that name below `root`, depth first.
eng::GameObject* Part(eng::GameObject& root, std::string_view name) {
    // A child is tested before its own subtree, and that subtree before the next sibling. The root
    // is not tested, and of two namesakes the first in this order wins.
    for (eng::Transform* ch : root.transform().children()) {
        if (ch->gameObject().name() == name) return &ch->gameObject();
        if (eng::GameObject* deeper = Part(ch->gameObject(), name)) return deeper;
    }
    return nullptr;
}

template <class T>
eng::Handle<T> PartOf(eng::GameObject& root, std::string_view name) {
    eng::GameObject* go = Part(root, name);
    return eng::Handle<T>(go ? go->GetComponent<T>() : nullptr);
}

}  // namespace

void ShopItem::FindParts() {
    if (found) return;
    // A second run would add the stats again and attach another hint.
    found = true;
    eng::GameObject& go = gameObject();
    icon = PartOf<eng::Image>(go, "icon");
    iconbg1 = Part(go, "iconbg1");
    iconbg2 = Part(go, "iconbg2");
    iconbg3 = Part(go, "iconbg3");
    labelLevel = PartOf<eng::Text>(go, "labelLevel");
    labelSkill = PartOf<eng::Text>(go, "labelSkill");
    labelPower = PartOf<eng::Text>(go, "labelPower");
    labelAttackSpeed = PartOf<eng::Text>(go, "labelAttackSpeed");
    btnCoin = Part(go, "btnCoin");
    if (eng::GameObject* b = btnCoin.Get()) {
        eng::Handle<ShopItem> self(this);
        // The id is read when the hint asks, so a recycled row quotes the defender it shows then.
        FullAmountHint::Attach(*b, [self] {
            const ShopItem* row = self.Get();
            return row && row->id > 0 ? ShopPrice::GetDefenderBuyPrice(row->id) : BigInteger(0);
        });
    }
    labelCoin = PartOf<eng::Text>(go, "labelCoin");
    spCoinDisable = Part(go, "spCoinDisable");
    btnAd = Part(go, "btnAd");
    btnGem = Part(go, "btnGem");
    labelGem = PartOf<eng::Text>(go, "labelGem");
    spLock = Part(go, "spLock");
    labelLock = PartOf<eng::Text>(go, "labelLock");
    // The icon is listed as an object too, because hiding works on objects.
    for (const char* name : {"icon", "levelTag", "labelSkill", "powerCaption", "labelPower",
                             "speedCaption", "labelAttackSpeed"})
        if (eng::GameObject* part = Part(go, name)) stats.emplace_back(part);
}
