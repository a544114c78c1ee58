#pragma once
// The battlefield's path: its waypoints in walking order (index 0 is the spawn point).
// Sits on the battle controller's object and lives as long as the battlefield.
#include <vector>

#include "engine/core/Object.h"
#include "engine/scene/Component.h"
#include "game/battle/PathNode.h"

class GameManager : public eng::Component {
  public:
    // Editor drawing of the links; no effect in play.
    bool m_debug = true;
    std::vector<eng::Handle<PathNode>> m_PathNodes;

    const char* TypeName() const override { return "GameManager"; }
    // An authoring step: the path becomes every object tagged "pathnode", in scene order.
    void BuildPath();
    // Whether every node but the last links to the one after it and the last to none.
    bool IsPathLinked() const;
    // Length of the path in world units (balance checks).
    float PathLength() const;
};
