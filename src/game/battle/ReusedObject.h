#pragma once
// Places a kept battle object handed out again as if just made, so it draws over, and
// updates after, everything made before it, as a new copy would.
namespace eng {
class GameObject;
}

struct ReusedObject {
    // New creation orders for its renderers in tree order (the order instantiation makes
    // them in), and the back of the update order for its components.
    static void PlaceAsNew(eng::GameObject& go);
};
