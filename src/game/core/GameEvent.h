#pragma once
// The named-event bus: screens subscribe to a few kinds of state change under a key of
// their own and are told when it changes, without the state owners knowing who listens.
// Lives in the run's context; an event's subscriber table, once made, stays for the run.
#include <any>
#include <string>
#include <vector>

#include "game/core/Callbacks.h"

class GameEvent {
  public:
    // The event names in use.
    struct EvnetKey {
        static constexpr const char* GemEvent = "GemEvent";
        static constexpr const char* CoinEvent = "CoinEvent";
        static constexpr const char* QuestEvent = "QuestEvent";
        static constexpr const char* RankEvent = "RankEvent";
        static constexpr const char* RefreshLeaderBoard = "RefreshLeaderBoard";
    };

    // Stores `method` under `key` (replacing what was there); with runImmediately calls it
    // once at once with no arguments. Always true.
    static bool Register(const std::string& eventname, const std::string& key,
                         Callbacks::ParamCallback method, bool runImmediately = false);
    // False when the event or the key is not registered.
    static bool Unregister(const std::string& eventname, const std::string& key);
    // Calls every subscriber of the event once with `args`. A subscriber removed by an
    // earlier one during the same dispatch is not called; one added is called next time.
    static void Dispatch(const std::string& eventname, const std::vector<std::any>& args = {});
};
