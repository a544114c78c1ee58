/*
 * Sells defenders in a recycled list where a row carries one offer: coins, a video, gems or a
 * lock. Opening notes the best level reached and its sort row, prepares the text and price caches
 * and gives the list BindItem as its binding function. BindItem picks the offer through OfferFor
 * and hooks the row to coin changes, which reach the price cache through RefreshPrice. Coin
 * purchases go to DefenderManager, while the video and gem ones are carried out here. The row
 * objects outlive an opening, so OnClose has to take their listeners off.
 */
#include "game/progression/ShopWindow.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <type_traits>

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/audio/PlayAudio.h"
#include "game/audio/SoundManager.h"
#include "game/battle/BattleHooks.h"
#include "game/battle/Bullet.h"
#include "game/battle/DefenderManager.h"
#include "game/battle/TierMark.h"
#include "game/core/GameEvent.h"
#include "game/core/GameLocalizationWrap.h"
#include "game/core/Logs.h"
#include "game/core/StringTools.h"
#include "game/core/TimeUtil.h"
#include "game/platform/ADWrap.h"
#include "game/platform/SDKUtilsWrap.h"
#include "game/progression/ShopItem.h"
#include "game/state/GameData.h"
#include "game/state/PlayerSettings.h"
#include "game/state/ShopPrice.h"
#include "game/state/UserData.h"
#include "game/tables/GameConstance.h"
#include "game/tables/MetaManager.h"
#include "game/ui/GameMainWindow.h"
#include "game/ui/ScrollViewTool.h"
#include "game/ui/SetWindow.h"
#include "game/ui/TitleButtonPanel.h"

namespace {

// An empty handle is skipped, here and in SetText, so a row that lacks a part still binds.
void SetActive(const eng::Handle<eng::GameObject>& h, bool on) {
    if (eng::GameObject* go = h.Get()) go->SetActive(on);
}

void SetText(const eng::Handle<eng::Text>& h, const std::string& text) {
    if (eng::Text* t = h.Get()) t->text = text;
}

// A button's click listeners replaced by `click` (none for nullptr): a recycled row may
// carry the listeners of the defender it showed before. Rows are copied from the list's
// hidden row after the window gave its buttons their sound, so the listener clicks too.
// It goes to the button as it is, small enough to need no heap.
template <class F>
void Rewire(const eng::Handle<eng::GameObject>& h, F click) {
    eng::GameObject* go = h.Get();
    auto* b = go ? go->GetComponent<eng::Button>() : nullptr;
    if (!b) return;
    b->onClick.RemoveAllListeners();
    // nullptr cannot be called, so for it this branch is dropped at compile time and the button is
    // left without listeners.
    if constexpr (!std::is_same_v<F, std::nullptr_t>)
        b->onClick.AddListener([click = std::move(click)] {
            SoundManager::playSound(PlayAudio::GetSoundName(PlayAudio::AudioType::OK));
            click();
        });
}

// Copies into a text only when it differs, so a rebinding keeps the text's buffer.
void SetTextIf(const eng::Handle<eng::Text>& h, const std::string& text) {
    if (eng::Text* t = h.Get(); t && t->text != text) t->text = text;
}

// The skill chance as a percentage with one decimal, shortest form ("12.5").
std::string SkillPercent(float skillValue) {
    // Rounded in tenths of a percent before the division: 0.1234 becomes 123.4, then 123, then
    // 12.3.
    const float tenths = std::nearbyint(skillValue * 1000.0f);
    return fmt::format("{}", tenths / 10.0f);
}

// The stored time is the first moment a video may be offered again: with 100 stored, 99 says no
// and 100 says yes.
bool VideoReady() {
    return TimeUtil::GetCurrentTime() >= double(GameData::getShopAdsTime());
}

void CreateBought(int id) {
    if (DefenderManager* mgr = DefenderManager::Instance())
        mgr->CreateDefenderBuy(id, false);
    else
        Logs::Error("no battlefield to place a bought defender", id);
}

}  // namespace

// The price hint in ShopItem asks ShopPrice directly, so a price rule added here would reach the
// rows but not the hint.
BigInteger ShopWindow::GetDefenderBuyPrice(int id) {
    return ShopPrice::GetDefenderBuyPrice(id);
}

// Hands over the whole coin purchase: unlike BuyForGems, this window neither compares nor takes
// the coins.
void ShopWindow::CallBuyDefender(int id, bool noegg) {
    DefenderManager::BuyDefender(id, noegg);
}

void ShopWindow::callSetting() {
    SetWindow::Show();
}

// Reads the offer from the best level's row, at the cell for the distance below that level. With
// maxId 10 and id 8 the distance is 2, so MAX[2] decides: "M" means coins, "AD" a video, or coins
// while videoReady is false, "G" gems, and other text a lock.
ShopWindow::Offer ShopWindow::OfferFor(int id, int maxId, const ShopSortMeta* row,
                                       bool videoReady) {
    // Must come first: a distance of -1 would turn into a huge size_t below, count as past the
    // row's end and put the defender on sale for coins.
    if (id > maxId) return Offer::Lock;
    const int d = maxId - id;
    // Ids far below the best, distances past the row's cells and a missing row all fall back to
    // coins, not to a lock.
    if (d > kSortDepth || !row || size_t(d) >= row->MAX.size()) return Offer::Coin;
    const std::string& cell = row->MAX[size_t(d)];
    if (cell == "M") return Offer::Coin;
    if (cell == "AD") return videoReady ? Offer::Video : Offer::Coin;
    if (cell == "G") return Offer::Gem;
    return Offer::Lock;
}

// Finds the lowest best level, from the present one up, that opens the id, by asking OfferFor as
// if that level were reached. For id 12 and maxId 9 it starts at 12, since lower levels lock it
// anyway. If MAX[0] of row 12 locks and MAX[1] of row 13 is "G", the answer is 13. 0 means that no
// level up to maxLevel opens it.
int ShopWindow::UnlockLevel(int id, int maxId) {
    for (int m = std::max(id, maxId); m <= GameConstance::maxLevel; ++m)
        if (OfferFor(id, m, MetaManager::shopSortMetas().find(m), true) != Offer::Lock) return m;
    return 0;
}

std::string ShopWindow::LockCaption(int id, int maxId) {
    const int level = UnlockLevel(id, maxId);
    if (level <= 0) return GameLocalizationWrap::Get("ShopWindowLockMergeOnly");
    return StringTools::Format(GameLocalizationWrap::Get("ShopWindowLock"),
                               {std::to_string(level)});
}

ShopWindow* ShopWindow::Show() {
    UIRoot* root = UIRoot::root();
    if (!root) return nullptr;
    ShopWindow* w = root->createInstance<ShopWindow>(kName);
    // Set before the window is shown, so code that runs during the opening already finds it
    // through Instance().
    SetInstance(w);
    return root->showChildWindow<ShopWindow>(w);
}

void ShopWindow::OnShow() {
    if (TitleButtonPanel* bar = TitleButtonPanel::Instance()) bar->SetCli();
    eng::Handle<ShopWindow> self(this);
    // Registered under wndName, the key with which OnClose takes this listener and the gem one off
    // again.
    GameEvent::Register(
        GameEvent::EvnetKey::CoinEvent, wndName,
        [self](const std::vector<std::any>&) {
            if (ShopWindow* w = self.Get()) SetText(w->labelCoin, GameData::getCoinString());
        },
        true);
    GameEvent::Register(
        GameEvent::EvnetKey::GemEvent, wndName,
        [self](const std::vector<std::any>&) {
            if (ShopWindow* w = self.Get())
                SetText(w->labelGem, StringTools::formatNumber(UserData::getUserGem()));
        },
        true);
    // OnShow runs again when the same window object is reopened; these two handlers do not depend
    // on the opening, so they are set once.
    if (!m_wired) {
        m_wired = true;
        UITools::setOnClick(btnClose.Get(), [self] {
            if (ShopWindow* w = self.Get(); w && !w->closing) w->CloseAnimDefault();
        });
        UITools::setOnClick(callSetting_.Get(), [] { ShopWindow::callSetting(); });
    }

    // Read once per opening, so that the offers and lock captions of all rows bound afterwards
    // rest on the same level.
    m_maxId = GameData::getMaxDefenderId();
    m_row = MetaManager::shopSortMetas().find(m_maxId);
    coinDisableKey.clear();
    m_ids.clear();
    m_texts.clear();
    // Indexed by the id itself, hence one entry more than the last id: a last id of 40 gives 41
    // entries. This counts on the table's last row having the highest id.
    m_prices.assign(size_t(MetaManager::defenderMetas().back().first) + 1, PriceCache{});
    for (const auto& [id, meta] : MetaManager::defenderMetas()) m_ids.push_back(std::to_string(id));
    // Entry i belongs to m_ids[i]. The entries start afresh at each opening because the lock
    // captions depend on m_maxId, which may have grown.
    m_texts.resize(m_ids.size());
    ScrollViewTool* list = svt.Get();
    if (!list) {
        Logs::Error("shop window without its list");
        return;
    }
    // Holds a handle instead of `this`, so a call that comes after the window is gone does
    // nothing.
    auto bind = [self](int index, const std::string& id, eng::GameObject* go) {
        if (ShopWindow* w = self.Get()) w->BindItem(index, id, go);
    };
    if (list->reuseInited && !list->items.empty()) {
        // Opened again: the rows of the last opening take the list from its start.
        list->reuseSetInitFunc(bind);
        list->reuseSetData(m_ids);
    } else {
        list->setItem(m_ids, bind);
    }
    // The list counts from 0, so level 7 goes to index 6; a level of 0 is held at index 0.
    list->DirectToIndex(std::max(0, GameData::T(GetDefenderType::Shop) - 1));
}

eng::MessageTable ShopWindow::Messages() const {
    static const eng::MessageEntry table[] = {
        eng::Msg<&ShopWindow::OnColorblind>(PlayerSettings::colorblindMessage)};
    return table;
}

void ShopWindow::OnColorblind() {
    // A closed shop binds its rows again when it opens.
    if (!gameObject().activeInHierarchy()) return;
    if (ScrollViewTool* list = svt.Get()) list->flushData();
}

// Makes a row object show the given defender, whatever it showed before. A missing object, an
// unknown id or an index that does not fit the id ends the binding before the row's contents are
// touched.
void ShopWindow::BindItem(int index, const std::string& idText, eng::GameObject* go) {
    if (!go) return;
    ShopItem* item = go->GetComponent<ShopItem>();
    if (!item) item = go->AddComponent<ShopItem>();
    // Searches at the first binding of this row object; later calls return at once.
    item->FindParts();
    const int id = std::atoi(idText.c_str());
    const DefenderMeta* meta = MetaManager::defenderMetas().find(id);
    if (!meta) {
        Logs::Warning("shop row for an unknown defender", idText);
        return;
    }
    // The texts are cached by index, so index and id must name the same entry, or the row would
    // show another defender's figures.
    if (index < 0 || size_t(index) >= m_texts.size() || m_ids[size_t(index)] != idText) {
        Logs::Warning("shop row out of its list", index, idText);
        return;
    }
    const RowTexts& texts = TextsOf(size_t(index), id, *meta);
    // Set before the offer is shown, because RefreshPrice and ShowCoinOffer take the id from the
    // item.
    item->id = id;
    if (eng::Image* icon = item->icon.Get()) {
        if (icon->sprite != texts.icon) icon->sprite = texts.icon;
        if (TierMark* mark = item->tierMark.Get())
            mark->SetLevel(id);
        else
            item->tierMark = TierMark::OnPicture(icon->gameObject(), id);
    }
    // Video readiness is judged at the moment of binding; BuyForVideo itself switches the rows
    // that are already bound.
    const Offer offer = OfferFor(id, m_maxId, m_row, VideoReady());
    // A locked row shows the lock and what opens it, not figures the player cannot have.
    const bool locked = offer == Offer::Lock;
    for (const auto& part : item->stats) SetActive(part, !locked);
    SetActive(item->iconbg1, !locked && meta->skill == DefenderMeta::SkillSlow);
    SetActive(item->iconbg2, !locked && meta->skill == DefenderMeta::SkillDouble);
    SetActive(item->iconbg3, !locked && meta->skill == DefenderMeta::SkillFreeze);
    SetTextIf(item->labelLevel, texts.level);
    SetTextIf(item->labelSkill, Bullet::SkillMark(meta->skill) + texts.skill);
    SetTextIf(item->labelPower, texts.power);
    SetTextIf(item->labelAttackSpeed, texts.cd);

    // All four are hidden first and the switch below shows one; otherwise a row recycled from a
    // gem offer to a coin offer would show both buttons.
    for (const auto* part : {&item->btnCoin, &item->btnAd, &item->btnGem, &item->spLock})
        SetActive(*part, false);
    for (const auto* button : {&item->btnCoin, &item->btnAd, &item->btnGem})
        Rewire(*button, nullptr);

    // The slot number keeps the keys of different row objects apart, so each can have its own coin
    // listener.
    if (item->coinKey.empty())
        item->coinKey = wndName + GameEvent::EvnetKey::CoinEvent + std::to_string(go->slot());
    eng::Handle<ShopItem> row(item);
    eng::Handle<ShopWindow> self(this);
    // Registered whatever the offer is, so a video row that later turns to coins already follows
    // the coin count. The listener carries no id: RefreshPrice reads the one the row has when the
    // event comes.
    GameEvent::Register(
        GameEvent::EvnetKey::CoinEvent, item->coinKey,
        [self, row](const std::vector<std::any>&) {
            ShopWindow* w = self.Get();
            if (ShopItem* it = row.Get(); w && it) w->RefreshPrice(*it);
        },
        true);
    // A row is bound many times but its key is noted once, for OnClose to unregister.
    if (std::find(coinDisableKey.begin(), coinDisableKey.end(), item->coinKey) ==
        coinDisableKey.end())
        coinDisableKey.push_back(item->coinKey);

    switch (offer) {
        case Offer::Lock:
            SetActive(item->spLock, true);
            SetTextIf(item->labelLock, texts.lock);
            break;
        case Offer::Coin:
            ShowCoinOffer(*item);
            break;
        case Offer::Video:
            SetActive(item->btnAd, true);
            Rewire(item->btnAd, [self, id] {
                if (ShopWindow* w = self.Get()) w->BuyForVideo(id);
            });
            break;
        case Offer::Gem:
            SetActive(item->btnGem, true);
            SetTextIf(item->labelGem, texts.gem);
            Rewire(item->btnGem, [self, id] {
                if (ShopWindow* w = self.Get()) w->BuyForGems(id);
            });
            break;
    }
}

// Makes a row's texts at its first binding and keeps them while the number notation stays the
// same. The power figure depends on the notation, so a change makes the whole entry again. The
// reference points into m_texts and holds until OnShow refills it.
const ShopWindow::RowTexts& ShopWindow::TextsOf(size_t index, int id, const DefenderMeta& meta) {
    RowTexts& t = m_texts[index];
    const int notation = int(StringTools::notation());
    if (t.made && t.notation == notation) return t;
    t.made = true;
    t.notation = notation;
    t.icon = "DefenderShop/" + meta.shopIcon;
    t.level = m_ids[index];
    t.skill = StringTools::Format(
        GameLocalizationWrap::Get("ShopWindowSkillDetail" + std::to_string(meta.skill)),
        {SkillPercent(meta.skillValue)});
    t.power = StringTools::BigintToFormatString(meta.power);
    t.cd = fmt::format("{:.2f}", meta.cd);
    t.gem = std::to_string(meta.gem);
    t.lock = LockCaption(id, m_maxId);
    return t;
}

const ShopWindow::PriceCache& ShopWindow::PriceOf(int id) {
    // at() throws for an id beyond the table; RefreshPrice, the caller here, rules such ids out
    // first.
    PriceCache& c = m_prices.at(size_t(id));
    // The price changes only with a purchase of this id; the coins with every kill.
    const int count = GameData::getBuyDefenderNum(id);
    const int notation = int(StringTools::notation());
    // The count decides the price and the notation its text, so a change in either makes both
    // again.
    if (count != c.count || notation != c.notation) {
        c.price = GetDefenderBuyPrice(id);
        c.text = StringTools::BigintToFormatString(c.price);
        c.count = count;
        c.notation = notation;
    }
    return c;
}

void ShopWindow::RefreshPrice(ShopItem& item) {
    // An id of 0 means a row that is not bound yet.
    if (item.id <= 0 || size_t(item.id) >= m_prices.size()) return;
    const PriceCache& c = PriceOf(item.id);
    SetTextIf(item.labelCoin, c.text);
    // Having exactly the price is enough: at a price of 500 the mark shows with 499 coins and is
    // gone with 500. It does not touch the button's listener.
    SetActive(item.spCoinDisable, GameData::getCoinRef() < c.price);
}

// Used by BindItem and by BuyForVideo, which turns a bound row from video to coins; that is why it
// hides btnAd itself.
void ShopWindow::ShowCoinOffer(ShopItem& item) {
    SetActive(item.btnAd, false);
    SetActive(item.btnCoin, true);
    RefreshPrice(item);
    const int id = item.id;
    Rewire(item.btnCoin, [id] { CallBuyDefender(id, false); });
}

void ShopWindow::BuyForVideo(int id) {
    if (closing || closed()) return;
    eng::Handle<ShopWindow> self(this);
    ADWrap::ShowVideo(
        [self, id] {
            // The defender and the waiting time do not depend on the window, so they take effect
            // even if it was closed during the video. The time is set before the rows change, so
            // rows bound later get the coin offer from VideoReady as well.
            CreateBought(id);
            GameData::setShopAdsTime(GameConstance::adsTime);
            if (GameMainWindow* main = GameMainWindow::Instance()) main->OpenShopAdsTimes();
            // Every video offer shares the cooling-down: the visible ones turn to coins.
            if (ShopWindow* w = self.Get())
                if (ScrollViewTool* list = w->svt.Get())
                    for (auto& [k, h] : list->items)
                        if (eng::GameObject* go = h.Get())
                            if (ShopItem* it = go->GetComponent<ShopItem>();
                                it && it->btnAd && it->btnAd->activeSelf())
                                w->ShowCoinOffer(*it);
        },
        "shopDefender");
}

// Checks the gems before the saving step: with a price of 30, 29 gems end here and 30 buy. If the
// step is refused, the purchase is not logged.
void ShopWindow::BuyForGems(int id) {
    if (closing || closed()) return;
    const DefenderMeta* meta = MetaManager::defenderMetas().find(id);
    if (!meta || UserData::getUserGem() < meta->gem) return;
    // The gems and the defender are saved together: a crash never takes one without the other.
    if (!GameData::SaveAsOneStep([id, gem = meta->gem] {
            UserData::changeUserGem(-gem);
            CreateBought(id);
        }))
        return;
    SDKUtilsWrap::SdkLogEvent("ShopDefenderDiamond", {{"id", std::to_string(id)}});
}

void ShopWindow::OnClose() {
    GameEvent::Unregister(GameEvent::EvnetKey::CoinEvent, wndName);
    GameEvent::Unregister(GameEvent::EvnetKey::GemEvent, wndName);
    // Without this the kept rows, whose handles still work, would go on refreshing their prices at
    // every coin event while the shop is closed.
    for (const std::string& key : coinDisableKey)
        GameEvent::Unregister(GameEvent::EvnetKey::CoinEvent, key);
    coinDisableKey.clear();
    // The rows stay for the next opening, without the offers of this one.
    if (ScrollViewTool* list = svt.Get())
        for (auto& [k, h] : list->items)
            if (eng::GameObject* go = h.Get())
                if (ShopItem* item = go->GetComponent<ShopItem>())
                    for (const auto* button : {&item->btnCoin, &item->btnAd, &item->btnGem})
                        Rewire(*button, nullptr);
    // Cleared only if it still points here, so that closing this window cannot wipe out another
    // one that has become the instance.
    if (Instance() == this) SetInstance(nullptr);
}
