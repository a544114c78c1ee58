/*
 * Turns tagged scene objects into an ordered list of waypoint handles, then checks their links and
 * sums the distances between them.
 */
#include "game/battle/GameManager.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

void GameManager::BuildPath() {
    m_PathNodes.clear();
    scene().ForEach([&](eng::GameObject& go) {
        if (go.tag() != PathNode::kTag || go.destroyPending()) return;
        if (auto* n = go.GetComponent<PathNode>()) m_PathNodes.emplace_back(n);
    });
}

bool GameManager::IsPathLinked() const {
    if (m_PathNodes.empty()) return false;
    for (size_t i = 0; i < m_PathNodes.size(); ++i) {
        const PathNode* n = m_PathNodes[i].Get();
        if (!n) return false;
        // With three nodes, 0 must link to 1, 1 to 2, and 2 to null.
        const PathNode* want = i + 1 < m_PathNodes.size() ? m_PathNodes[i + 1].Get() : nullptr;
        if (n->m_next.Get() != want) return false;
    }
    return true;
}

float GameManager::PathLength() const {
    float total = 0;
    for (size_t i = 1; i < m_PathNodes.size(); ++i) {
        const PathNode* a = m_PathNodes[i - 1].Get();
        const PathNode* b = m_PathNodes[i].Get();
        // A dead node in the middle of three drops both segments around it; the gap is not
        // bridged.
        if (a && b) total += (b->transform().position() - a->transform().position()).Length();
    }
    return total;
}
