/*
 * Turns the leaderboard table and the player's saved progress into finished RowViews, then copies
 * them into row objects as the list recycles them. OnShow builds the views, hands the list its ids
 * with a bind callback, and creates the pinned row; after that BindRow only picks a view by
 * position. A RefreshLeaderBoard event rewrites the rank texts held in tex and orderText and
 * rebuilds the views. Places are counted from 0 inside and shown plus one.
 */
#include "game/progression/LeaderBoardWindow.h"

#include <algorithm>
#include <cmath>

#include "engine/resources/TemplateLoader.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/battle/TierMark.h"
#include "game/core/GameEvent.h"
#include "game/core/GameLocalizationWrap.h"
#include "game/core/StringTools.h"
#include "game/progression/LeaderBoardItem.h"
#include "game/state/GameData.h"
#include "game/state/UserData.h"
#include "game/tables/GameConstance.h"
#include "game/tables/MetaManager.h"
#include "game/ui/ScrollViewTool.h"
#include "game/ui/TitleButtonPanel.h"

namespace {

// Apply gives this size to the checkpoint background whichever picture it carries.
constexpr eng::Vec2 kCheckBgSize{112, 64};

// A level without a row gives an empty path, which Apply also takes as a sign to show no tier.
std::string DefenderHead(int id) {
    const DefenderMeta* d = MetaManager::defenderMetas().find(id);
    return d ? "DefenderHead/" + d->head : std::string();
}

std::string Levels(int lv) {
    return StringTools::Format(GameLocalizationWrap::Get("DefenderLv"), {std::to_string(lv)});
}

std::string Checkpoint(int level, int wave) {
    return StringTools::Format(GameLocalizationWrap::Get("Checkpoint"),
                               {std::to_string(level), std::to_string(wave)});
}

std::string Percent(int p) {
    return StringTools::Format("{0}%", {std::to_string(p)});
}

// Copies into the kept string: no allocation once it has grown to the longest text.
void Put(const eng::Handle<eng::Text>& h, const std::string& s) {
    if (eng::Text* t = h.Get(); t && t->text != s) t->text.assign(s);
}

void Put(const eng::Handle<eng::Image>& h, const std::string& s) {
    if (eng::Image* i = h.Get(); i && i->sprite != s) i->sprite.assign(s);
}

// Acts only on a real change of state, so rebinding a row that already looks right toggles
// nothing.
void SetShown(eng::Component* c, bool on) {
    if (c && c->gameObject().activeSelf() != on) c->gameObject().SetActive(on);
}

}  // namespace

LeaderBoardWindow* LeaderBoardWindow::Show() {
    UIRoot* root = UIRoot::root();
    if (!root) return nullptr;
    LeaderBoardWindow* w = root->createInstance<LeaderBoardWindow>(kName);
    SetInstance(w);
    return root->showChildWindow<LeaderBoardWindow>(w);
}

// Fills either the medal picture or the number, and Apply uses medal to pick between them.
// Position 2 gives phb_jp3 and phb_bg3; position 3 is past the medals and gives the text "4" with
// phb_bg4, the background shared by all later places.
void LeaderBoardWindow::SetOrder(RowView& v, int position) {
    v.medal = position < MedalCount;
    const std::string n = std::to_string(position + 1);
    if (v.medal) {
        v.orderIcon = "DynamicUI/phb_jp" + n;
        v.checkBg = "DynamicUI/phb_bg" + n;
    } else {
        v.order = n;
        v.checkBg = "DynamicUI/phb_bg4";
    }
}

LeaderBoardWindow::RowView LeaderBoardWindow::PlayerView(int position, float percentCap, int level,
                                                         int wave) {
    RowView v;
    v.player = true;
    SetOrder(v, position);
    const int m = GameData::getMaxDefenderId();
    v.head = "headIcon/" + UserData::getUserHeadIcon();
    v.currentLv = Levels(m);
    // At the last level there is no next one: upLv stays empty and Apply hides the progress bar.
    v.atTop = m >= int(GameConstance::maxLevel);
    v.upLv = v.atTop ? "" : Levels(m + 1);
    v.people = DefenderHead(m);
    v.peopleLevel = m;
    v.name = GameData::GetUserName();
    const float p = GameData::UserUpLevelProgres();
    // The list passes a cap of 100, the pinned row 99. With progress at 99.6 both read "99%",
    // since the text is rounded down, but the list's bar fills to 0.996 and the pinned one to
    // 0.99.
    const float shown = std::clamp(p, 0.f, percentCap);
    v.percent = Percent(int(std::floor(shown)));
    v.fill = shown / 100;
    v.checkpoint = Checkpoint(level, wave);
    v.itemBg = "DynamicUI/phb_d2";
    return v;
}

// The place shown and the table row differ for rivals below the player, so both are passed.
LeaderBoardWindow::RowView LeaderBoardWindow::RivalView(int position, int rowId) {
    RowView v;
    SetOrder(v, position);
    const LeaderBoardMeta* r = MetaManager::leaderBoardMetas().find(rowId);
    // Without a table row the view keeps only its place and background; the other texts stay
    // empty.
    if (!r) return v;
    v.head = "headIcon/profile_pic" + std::to_string(r->HeadIcon);
    v.currentLv = Levels(r->UserLv);
    v.atTop = r->UserLv >= int(GameConstance::maxLevel);
    v.upLv = v.atTop ? "" : Levels(r->UserLv + 1);
    v.people = DefenderHead(r->UserLv);
    v.peopleLevel = r->UserLv;
    v.name = r->Name;
    // Table progress is a whole percentage; 120 would count as 100 and fill the bar to 1.
    const int q = std::clamp(r->Progres, 0, 100);
    v.percent = Percent(q);
    v.fill = float(q) / 100;
    v.checkpoint = Checkpoint(r->Check, r->Checkpoint);
    v.itemBg = "DynamicUI/phb_d1";
    return v;
}

// The row object may still carry the look of another place, so each show or hide choice is made in
// both directions, not just when something has to appear.
void LeaderBoardWindow::Apply(const RowView& v, LeaderBoardItem& row) {
    SetShown(row.OrderText.Get(), !v.medal);
    SetShown(row.OrderIcon.Get(), v.medal);
    if (v.medal)
        Put(row.OrderIcon, v.orderIcon);
    else
        Put(row.OrderText, v.order);
    Put(row.CheckPoint_BG, v.checkBg);
    if (eng::Image* bg = row.CheckPoint_BG.Get())
        if (auto* rt = bg->gameObject().GetComponent<eng::RectTransform>();
            rt && rt->sizeDelta() != kCheckBgSize)
            rt->SetSizeDelta(kCheckBgSize);
    Put(row.HeadIcon, v.head);
    Put(row.CurrentLv, v.currentLv);
    Put(row.UpLvText, v.upLv);
    SetShown(row.UpLvText.Get(), !v.atTop);
    if (eng::Image* line = row.LinePro.Get())
        if (eng::Transform* bar = line->transform().parent()) {
            // The bar should be shown exactly when atTop is false, so equal values mean its state
            // has to flip.
            if (bar->gameObject().activeSelf() == v.atTop) bar->gameObject().SetActive(!v.atTop);
        }
    Put(row.PeopleIcon, v.people);
    // The tier follows the picture: with no portrait the level passed is 0, even if the row names
    // one.
    if (eng::Image* people = row.PeopleIcon.Get())
        TierMark::OnPicture(people->gameObject(), v.people.empty() ? 0 : v.peopleLevel);
    Put(row.Name, v.name);
    Put(row.SliderPro, v.percent);
    if (eng::Image* line = row.LinePro.Get()) line->fillAmount = v.fill;
    Put(row.CheckPoint_Text, v.checkpoint);
    Put(row.ItemBG, v.itemBg);
}

// Walks the table's ids as places and slips the player in. With ids 0 to 4 and the player at 2,
// places 0 and 1 show rivals 0 and 1, place 2 the player, and places 3 and 4 rivals 2 and 3; the
// last rival drops out, so the list stays as long as the table. Both vectors grow together, which
// lets a list index serve as a view index.
void LeaderBoardWindow::BuildViews() {
    m_views.clear();
    m_ids.clear();
    if (!MetaManager::IsLoaded()) return;
    const int order = GameData::UserOrder();
    for (const auto& [id, row] : MetaManager::leaderBoardMetas()) {
        m_ids.push_back(std::to_string(id));
        if (id == order)
            m_views.push_back(PlayerView(id, 100, GameData::getLevel(), GameData::getWave()));
        else
            m_views.push_back(RivalView(id, id > order ? id - 1 : id));
    }
}

void LeaderBoardWindow::BindRow(int position, LeaderBoardItem& row) {
    // This row may have held the player's rank and now be reused for a rival. Letting go of it
    // first keeps RefreshItem from writing the player's rank into the rival's row.
    if (eng::Text* t = orderText.Get(); t && t == row.OrderText.Get()) orderText = nullptr;
    if (position < 0 || size_t(position) >= m_views.size()) return;
    const RowView& v = m_views[size_t(position)];
    Apply(v, row);
    if (v.player) orderText = row.OrderText;
}

void LeaderBoardWindow::OnShow() {
    if (TitleButtonPanel* p = TitleButtonPanel::Instance()) p->SetCli();
    eng::Handle<LeaderBoardWindow> self(this);
    UITools::setOnClick(CloseButton.Get(), [self] {
        if (LeaderBoardWindow* w = self.Get(); w && !w->closing) w->CloseAnimDefault();
    });
    // The views must exist before the list gets its ids, because BindRow leaves a row untouched
    // when its position has no view.
    BuildViews();
    if (ScrollViewTool* list = sr.Get()) {
        list->setItem(m_ids, [self](int index, const std::string&, eng::GameObject* go) {
            LeaderBoardWindow* w = self.Get();
            LeaderBoardItem* row = go ? go->GetComponent<LeaderBoardItem>() : nullptr;
            if (w && row) w->BindRow(index, *row);
        });
    }
    CreatSelfDownItem();
    // Registered under wndName, the same key OnClose uses to unregister.
    GameEvent::Register(
        GameEvent::EvnetKey::RefreshLeaderBoard, wndName,
        [self](const std::vector<std::any>&) {
            if (LeaderBoardWindow* w = self.Get()) w->RefreshItem();
        },
        false);
}

// Builds the player's row below the list from the list's own item template. If it returns early,
// tex is not set here and the list still works without the pinned row.
void LeaderBoardWindow::CreatSelfDownItem() {
    eng::GameObject* slot = OnePosition.Get();
    if (!slot || !MetaManager::IsLoaded()) return;
    eng::GameObject* go = eng::TemplateLoader::Instantiate(scene(), kItem, &slot->transform());
    go->SetActive(true);
    go->transform().SetLocalScale({1, 1, 1});
    // Centres the row in its slot, whatever anchors the template carries for use in the list.
    if (auto* rt = go->GetComponent<eng::RectTransform>()) {
        rt->SetPivot({0.5f, 0.5f});
        rt->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
        rt->SetAnchoredPosition({0, 0});
    }
    LeaderBoardItem* row = go->GetComponent<LeaderBoardItem>();
    if (!row) return;
    m_pinned = row;
    tex = row->OrderText;
    // The record packs level and wave into one number: 1205 splits into level 12, wave 5. The
    // player's row in the list shows the current level and wave instead.
    const int record = GameData::getMaxLevelId();
    Apply(PlayerView(GameData::UserOrder(), PinnedPercentCap, record / 100, record % 100), *row);
}

// Only the rank texts change at once. A text that is not bound, such as when the player's row is
// scrolled away, is skipped by Put.
void LeaderBoardWindow::RefreshItem() {
    const std::string rank = std::to_string(GameData::UserOrder() + 1);
    Put(tex, rank);
    Put(orderText, rank);
    // Rows bound from now on follow the new place; bound rows keep theirs.
    BuildViews();
}

void LeaderBoardWindow::OnClose() {
    GameEvent::Unregister(GameEvent::EvnetKey::RefreshLeaderBoard, wndName);
}
