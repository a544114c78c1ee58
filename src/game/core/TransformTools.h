#pragma once
// One-step operations on the hierarchy. Stateless.
namespace eng {
class Transform;
}

class TransformTools {
  public:
    // Queues every child object for destruction, last child first; null is ignored.
    static void DestroyAllChildren(eng::Transform* transform);
};
