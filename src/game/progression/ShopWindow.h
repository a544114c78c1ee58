#pragma once
// The defender shop: every defender of the table in a recycling list, with its stats and
// the way it can be had now (coins, a video for the recommended one, gems, or locked),
// chosen by the best level reached. Also the coin price formula and the coin purchase,
// which the main screen's quick-buy button shares. A child window; its listeners (one
// per row object) go when it closes.
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "game/core/BigInteger.h"
#include "game/ui/UIWindowOf.h"

namespace eng {
class Text;
}
class ScrollViewTool;
class ShopItem;
class ShopSortMeta;
class DefenderMeta;

class ShopWindow : public UIWindowOf<ShopWindow> {
  public:
    static constexpr const char* kName = "ShopWindow";
    // Rows further below the best level than this are always sold for coins.
    static constexpr int kSortDepth = 8;

    enum class Offer { Coin, Video, Gem, Lock };

    eng::Handle<eng::Text> labelCoin, labelGem;
    eng::Handle<ScrollViewTool> svt;
    eng::Handle<eng::GameObject> btnClose, callSetting_;
    std::vector<std::string> coinDisableKey;

    static ShopWindow* Show();

    // Coin price of one more defender `id`: the table price grown by the purchases so far.
    static BigInteger GetDefenderBuyPrice(int id);
    // The coin purchase: refused with a tip when the board is full or coins are short.
    static void CallBuyDefender(int id, bool noegg);
    static void callSetting();
    // How defender `id` is offered when the best level is `maxId` (`row` its sort row).
    static Offer OfferFor(int id, int maxId, const ShopSortMeta* row, bool videoReady);
    // The best level at which the locked row `id` opens, from `maxId` on; 0 when the shop
    // never sells it (only merging makes it).
    static int UnlockLevel(int id, int maxId);
    // What a locked row says opens it.
    static std::string LockCaption(int id, int maxId);

    // Fills row object `go` for the defender whose id is `idText`.
    void BindItem(int index, const std::string& idText, eng::GameObject* go);

    void OnShow() override;
    void OnClose() override;
    eng::MessageTable Messages() const override;
    // The rows' skill marks follow the colour-blind switch while the shop shows.
    void OnColorblind();
    // Building the window and its rows is most of the cost of opening it.
    bool KeptWhenClosed() const override { return true; }
    const char* TypeName() const override { return "ShopWindow"; }
    Role role() const override { return Role::Player; }

  private:
    void ShowCoinOffer(ShopItem& item);
    void RefreshPrice(ShopItem& item);
    void BuyForVideo(int id);
    void BuyForGems(int id);
    // What a row shows of a defender, made the first time the row is bound in an opening
    // so that scrolling back only copies texts into the row objects.
    struct RowTexts {
        bool made = false;
        int notation = -1;  // the number setting the amounts were written in
        std::string icon, level, skill, power, cd, gem, lock;
    };
    const RowTexts& TextsOf(size_t index, int id, const DefenderMeta& meta);
    // A defender's coin price and its text, for the purchase count it was made for.
    struct PriceCache {
        int count = -1;
        int notation = -1;
        BigInteger price;
        std::string text;
    };
    const PriceCache& PriceOf(int id);
    bool m_wired = false;  // the close and setting buttons, once for every opening
    int m_maxId = 0;
    const ShopSortMeta* m_row = nullptr;
    std::vector<std::string> m_ids;
    std::vector<RowTexts> m_texts;
    std::vector<PriceCache> m_prices;  // by id
};
