#pragma once
// The callback shapes passed between windows, game logic, the event bus, scheduled calls
// and the back-key stack. The interface utilities derive from this so the types read as
// UITools::Callback there; core code names them through Callbacks.
#include <any>
#include <functional>
#include <vector>

struct Callbacks {
    using Callback = std::function<void()>;
    using BoolCallback = std::function<void(bool)>;
    using ParamCallback = std::function<void(const std::vector<std::any>&)>;
    // One shared callback that does nothing (placeholder entries on the back-key stack).
    static inline const Callback NullCallback = [] {};
};
