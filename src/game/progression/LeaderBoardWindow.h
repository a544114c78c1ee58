#pragma once
// The leaderboard: the rivals of the table in a recycling list with the player's own row
// inserted at the player's place (the rivals below move down one), medals for the first
// three, and the player's row pinned below the list. The place is computed by the main
// screen (GameData::GetRefreshUserOrder); the window only reads it, and a recomputation
// while it is open rewrites the two rank texts. A child window of the main screen.
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "game/ui/UIWindowOf.h"

namespace eng {
class Text;
class GameObject;
}  // namespace eng
class LeaderBoardItem;
class ScrollViewTool;

class LeaderBoardWindow : public UIWindowOf<LeaderBoardWindow> {
  public:
    static constexpr const char* kName = "LeaderBoardWindow";
    static constexpr const char* kItem = "UI/Component/LeaderBoardItem";
    static constexpr int MedalCount = 3;
    // The pinned row never shows the next level as reached.
    static constexpr float PinnedPercentCap = 99;

    eng::Handle<eng::GameObject> CloseButton;
    eng::Handle<eng::GameObject> OnePosition;
    eng::Handle<ScrollViewTool> sr;
    eng::Handle<eng::Text> tex;
    eng::Handle<eng::Text> orderText;

    static LeaderBoardWindow* Show();

    void OnShow() override;
    void OnClose() override;
    const char* TypeName() const override { return "LeaderBoardWindow"; }
    Role role() const override { return Role::Player; }

    void CreatSelfDownItem();
    void RefreshItem();
    // Fills the list row at `position` (0-based) with the rival or the player it shows.
    void BindRow(int position, LeaderBoardItem& row);

    // What one row shows; all rows are worked out when the window opens (and when the
    // place changes), so binding a row while scrolling only copies into kept strings.
    struct RowView {
        bool medal = false, player = false;
        std::string order, orderIcon, checkBg, head, currentLv, upLv, people, name, percent,
            checkpoint, itemBg;
        float fill = 0;
        // The defender level the `people` portrait shows (0: none), for its tier badge.
        int peopleLevel = 0;
        // At the last defender level: no next level, so no progress toward one.
        bool atTop = false;
    };
    static RowView PlayerView(int position, float percentCap, int level, int wave);
    static RowView RivalView(int position, int rowId);
    static void Apply(const RowView& view, LeaderBoardItem& row);
    const std::vector<RowView>& views() const { return m_views; }

  private:
    static void SetOrder(RowView& v, int position);
    void BuildViews();
    std::vector<RowView> m_views;
    std::vector<std::string> m_ids;
    eng::Handle<LeaderBoardItem> m_pinned;
};
