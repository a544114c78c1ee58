#pragma once
// The component types of the wheel, task, leaderboard and tutorial windows, and their part
// of the run report.
void RegisterProgressionComponents();
#include <nlohmann/json.hpp>

// The run report's fields of these features: video spins left, the quest badge's count,
// the rank shown on the main screen (when shown), today's four task counts and the
// defender counts of the achievements by level (levels above 0 only).
void FillProgressionReport(nlohmann::ordered_json& report);
