/*
 * Relinks a waypoint, clearing the old follower's back link before writing the new one, so setting
 * the same follower again keeps both links.
 */
#include "game/battle/PathNode.h"

void PathNode::SetNext(PathNode* node) {
    if (PathNode* old = m_next.Get()) old->m_parent.Reset();
    m_next = node;
    if (node) node->m_parent = this;
}
