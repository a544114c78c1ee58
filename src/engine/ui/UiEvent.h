#pragma once
// A list of listeners called in the order added (button clicks, value changes). A listener may add
// or remove listeners while the event runs; those changes apply from the next call.
#include <functional>
#include <vector>

namespace eng {

template <class... Args>
class UiEvent {
  public:
    using Listener = std::function<void(Args...)>;

    void AddListener(Listener fn) { m_listeners.push_back(std::move(fn)); }
    void RemoveAllListeners() { m_listeners.clear(); }
    size_t listenerCount() const { return m_listeners.size(); }
    bool empty() const { return m_listeners.empty(); }

    void Invoke(Args... args) const {
        const auto listeners = m_listeners;
        for (const auto& fn : listeners)
            if (fn) fn(args...);
    }

  private:
    std::vector<Listener> m_listeners;
};

}  // namespace eng
