#pragma once
// A hook slot nobody assigned. Its first call in a run writes one log line naming the slot;
// later calls stay quiet, so a stand-in reached every frame never floods the log. The set of
// slots already named lives in the run's context.
#include <functional>
#include <string_view>
#include <type_traits>
#include <utility>

class UnsetHook {
  public:
    // Logs "<name> is not wired" the first time `name` is reported in this run.
    static void Report(std::string_view name);
    // Whether `name` was reported in this run.
    static bool WasReported(std::string_view name);

    // Runs `hook` with `args`; when it is empty, reports `name` and returns R's default.
    template <class R, class... P, class... A>
    static R Call(const std::function<R(P...)>& hook, std::string_view name, A&&... args) {
        if (hook) return hook(std::forward<A>(args)...);
        Report(name);
        if constexpr (!std::is_void_v<R>) return R{};
    }
};
