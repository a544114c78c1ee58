#pragma once
// How a new defender arrives: grown in without an egg, or hatched from the gold (bought),
// silver (automatic) or flag (dropped) egg.
enum class DefenderBurnType { Null = 0, Gold = 1, Silver = 2, Flag = 3 };
