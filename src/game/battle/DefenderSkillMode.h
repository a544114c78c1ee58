#pragma once
// What a defender's hit may do besides its damage; the value is the table's "skill" cell.
enum class DefenderSkillMode { None = 0, Slow = 1, Double = 2, Freeze = 3 };
