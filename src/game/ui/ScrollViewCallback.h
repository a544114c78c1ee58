#pragma once
// The fill callback of a recycling list: the entry's position in the data, the entry and
// the item object to fill.
#include <functional>
#include <string>

namespace eng {
class GameObject;
}

using ScrollViewCallback =
    std::function<void(int index, const std::string& id, eng::GameObject* go)>;
