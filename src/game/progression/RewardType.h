#pragma once
// The kinds of reward a window hands out. The numbers are stable: callers and saved
// task rows use them.
enum class RewardType : int {
    Coin = 0,
    Gem = 1,
    Frenzy = 2,
    Defender = 3,
    Drone = 4,
    Other = 5,
};
