#pragma once
// One waypoint of the enemies' path, a scene object whose position is the point. Links to
// the next waypoint (none on the last) and back to the one before.
#include "engine/core/Object.h"
#include "engine/scene/Component.h"

class PathNode : public eng::Component {
  public:
    static constexpr const char* kTag = "pathnode";
    // Turning towards a node of this name mirrors the walker.
    static constexpr const char* kEndName = "pathnode_end";

    eng::Handle<PathNode> m_parent;
    eng::Handle<PathNode> m_next;

    const char* TypeName() const override { return "PathNode"; }
    // An authoring step: links this node to `node` and unlinks the old follower.
    void SetNext(PathNode* node);
};
