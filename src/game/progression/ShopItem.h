#pragma once
// One row object of the shop list: its parts, found by name once, and the defender it is
// bound to now. The list recycles row objects, so a row is bound again and again; the
// shop rebuilds its offer and listeners on each binding.
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/scene/Component.h"

namespace eng {
class Image;
class Text;
}  // namespace eng
class TierMark;

class ShopItem : public eng::Component {
  public:
    int id = 0;
    eng::Handle<eng::Image> icon;
    // The colour-blind tier badge on the icon, made at the first binding.
    eng::Handle<TierMark> tierMark;
    eng::Handle<eng::GameObject> iconbg1, iconbg2, iconbg3;
    eng::Handle<eng::Text> labelLevel, labelSkill, labelPower, labelAttackSpeed;
    eng::Handle<eng::GameObject> btnCoin, spCoinDisable, btnAd, btnGem, spLock;
    eng::Handle<eng::Text> labelCoin, labelGem, labelLock;
    // The defender's picture and figures, hidden while the row is locked.
    std::vector<eng::Handle<eng::GameObject>> stats;
    // The coin listener's key of this row object (the same for every binding).
    std::string coinKey;
    bool found = false;

    // Finds the named parts under the object (once).
    void FindParts();
    const char* TypeName() const override { return "ShopItem"; }
};
