#pragma once
// Component types and picture folders of the reward windows, the shop and the drone.
void RegisterRewardWindowComponents();
