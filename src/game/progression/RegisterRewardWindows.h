#pragma once
// Component types and picture folders of the reward windows, the shop and the drone.
void RegisterRewardWindowComponents();
// Points the main screen's and the battle's hooks at these windows.
void InstallRewardWindowHooks();
