#pragma once
// The steps of the first-run tutorial, as the saved tutorial counter numbers them. Whoever
// completes a step advances the counter; the rules that hold during a step read it.
namespace TutorialStep {

inline constexpr int Finished = -1;
inline constexpr int BuyFirst = 1;  // buy a defender (no enemies come yet)
inline constexpr int BuySecond = 2;
inline constexpr int Merge = 3;  // drag the defender of cell 1 onto cell 0
inline constexpr int ClaimNewDefender = 4;
inline constexpr int Move = 5;  // drag the merged defender from cell 0 to cell 3
inline constexpr int BuyThird = 6;
inline constexpr int BuyLast = 7;
inline constexpr int Last = BuyLast;
// Saved by the last step's buy; the tutorial finishes when it reads it.
inline constexpr int PastLast = Last + 1;

// A step is being shown (the overlay, no video offers).
constexpr bool Running(int step) {
    return step > 0;
}
// The counter still counts (0 to the last step and one past it).
constexpr bool Counting(int step) {
    return step >= 0 && step <= Last;
}

}  // namespace TutorialStep
