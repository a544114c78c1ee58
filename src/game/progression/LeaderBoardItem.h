#pragma once
// One row of the leaderboard (a list item or the player's pinned row): the handles of its
// parts, resolved once from the template so binding a recycled row looks nothing up.
#include "engine/core/Object.h"
#include "engine/scene/Component.h"

namespace eng {
class Image;
class Text;
}  // namespace eng

class LeaderBoardItem : public eng::Component {
  public:
    eng::Handle<eng::Image> OrderIcon, LinePro, CheckPoint_BG, PeopleIcon, ItemBG, HeadIcon;
    eng::Handle<eng::Text> OrderText, CurrentLv, UpLvText, SliderPro, CheckPoint_Text, Name;
    const char* TypeName() const override { return "LeaderBoardItem"; }
};
