#pragma once
// Fixed tuning values of the battle and the reward features. Compile-time constants: the
// balance that is data lives in the tables, these are the few values the code is built around.
#include <array>

class GameConstance {
  public:
    static constexpr int gridCount = 12;
    // Content of each cell on a first start: 0 open and empty, -1 locked.
    static constexpr std::array<int, gridCount> userGridStatus = {0,  0,  0,  0,  0,  -1,
                                                                  -1, -1, -1, -1, -1, -1};
    // Coins to unlock each cell; the first five start open.
    static constexpr std::array<int, gridCount> gridLockCoin = {
        0, 0, 0, 0, 0, 100, 1500, 10560, 73785, 344163, 1767845, 3069284};
    // Highest level, also the highest defender level.
    static constexpr int maxLevel = 120;

    static constexpr float defenderAttackRange = 400.0f;
    static constexpr float enemySlowSpeedScale = 0.5f;
    static constexpr float enemySlowTime = 1.0f;
    static constexpr float enemyFreezeTime = 1.0f;

    // Defenders in a drone prize of the wheel.
    static constexpr int droneAwardNumber = 4;
    static constexpr float droneOutTime = 30.0f;
    static constexpr float droneNextTime = 30.0f;

    static constexpr float frenzyMaxTime = 150.0f;
    static constexpr float frenzyAddTime = 30.0f;
    static constexpr int frenzyWheelAddTime = 60;
    static constexpr float frenzyAttackSpeed = 2.0f;

    // Gem prices of the drone offer, frenzy and wheel spins.
    static constexpr int DroneDim = 5;
    static constexpr int FrenzyDim = 5;
    static constexpr int WheelDim = 5;
    static constexpr int WheelNextFreeDim = 5;
    static constexpr int WheelNumberOfFree = 3;

    static constexpr int OfflineFreeSeveralfold = 2;
    static constexpr int OfflineGemSeveralfold = 3;
    static constexpr int OfflineExpendGem = 5;
    // Kept for the saved-data shape; nothing caps offline time with it.
    static constexpr int OfflineMaxTime = 480;

    // Seconds before the shop's video offer comes back.
    static constexpr int adsTime = 300;
    // Seconds between automatic free defenders.
    static constexpr float adsTcreateDefenderAutoTimeime = 15.0f;
    static constexpr float FingerAnimTime = 30.0f;
    static constexpr float CloseDefenderAnimTime = 10.0f;
};
