#pragma once
// The progression windows' component types, and the calls other subsystems make into the
// wheel, the tasks, the leaderboard and the tutorial.
void RegisterProgressionComponents();
void InstallProgressionHooks();
