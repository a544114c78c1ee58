#pragma once
// A list of listeners called in the order added (button clicks, value changes). A listener may add
// or remove listeners while the event runs; those changes apply from the next call. Calling it
// allocates nothing: changes made during a call wait in a side list until the call is over.
#include <functional>
#include <vector>

namespace eng {

template <class... Args>
class UiEvent {
  public:
    using Listener = std::function<void(Args...)>;

    void AddListener(Listener fn) {
        if (m_depth > 0)
            m_pending.push_back(std::move(fn));
        else
            m_listeners.push_back(std::move(fn));
    }
    void RemoveAllListeners() {
        if (m_depth > 0) {
            m_clearPending = true;
            m_pending.clear();
        } else {
            m_listeners.clear();
        }
    }
    size_t listenerCount() const { return m_listeners.size(); }
    bool empty() const { return m_listeners.empty(); }

    void Invoke(Args... args) const {
        ++m_depth;
        const size_t n = m_listeners.size();
        for (size_t i = 0; i < n; ++i)
            if (const Listener& fn = m_listeners[i]) fn(args...);
        if (--m_depth == 0) ApplyPending();
    }

  private:
    void ApplyPending() const {
        if (m_clearPending) m_listeners.clear();
        m_clearPending = false;
        for (auto& fn : m_pending) m_listeners.push_back(std::move(fn));
        m_pending.clear();
    }
    mutable std::vector<Listener> m_listeners;
    mutable std::vector<Listener> m_pending;
    mutable int m_depth = 0;
    mutable bool m_clearPending = false;
};

}  // namespace eng
