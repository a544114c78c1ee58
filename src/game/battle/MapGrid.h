#pragma once
// One of the twelve map cells. What the cell holds is the saved grid id (-1 locked,
// 0 empty, n a defender of level n); the cell shows the lock with its price, the merge
// highlight, and gives the defender on it its anchor. A locked cell opens when clicked
// with enough coins. Lives as long as the battlefield.
#include <string>

#include "engine/core/Object.h"
#include "engine/scene/Component.h"
#include "game/core/StringTools.h"

namespace eng {
class GameObject;
class TextRenderer;
}  // namespace eng

class MapGrid : public eng::Component {
  public:
    int index = 0;
    eng::Handle<eng::GameObject> spSelect;
    eng::Handle<eng::GameObject> spLock;
    eng::Handle<eng::TextRenderer> labelLock;
    eng::Handle<eng::GameObject> spParent;

    const char* TypeName() const override { return "MapGrid"; }
    eng::MessageTable Messages() const override;

    void GameInit(int i);
    // A lock's price follows the number setting chosen while it shows.
    void Update(float dt) override;
    void OnClick();
    void OnTouchUp();
    void ShowSelect();
    void HideSelect();

    // The lock's price text for cell `i`.
    static std::string LockText(int i);

  private:
    NotationWatch m_lockNotation;
    bool m_locked = false;
};
