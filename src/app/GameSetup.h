#pragma once
// The game-specific part of a run: which components exist, what the scene holds at
// start, how scripts find objects, and what the report says about the game.
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "app/Options.h"
#include "engine/core/Math.h"
#include "engine/scene/Engine.h"

namespace app {

// Registers every component type templates may name (engine and game). Idempotent.
void RegisterAllComponents();
// Adds the engine systems (tweens, audio) that the game needs; rendering is added by the run.
void AddGameSystems(eng::Engine& engine, const Options& options);
void RemoveGameSystems(eng::Engine& engine);
// Builds the start scene: the interface root, the root component, the game's state loaded.
// Throws on shipped-data errors (tables, templates).
void BuildScene(eng::Engine& engine, const Options& options, const std::string& dataDir);
// The screen point (canvas space, y up) of an object path, "cell:N" or "trash".
std::optional<eng::Vec2> LocateForScript(eng::Engine& engine, const std::string& path);
// Adds the game's fields to the run report.
void FillReport(nlohmann::ordered_json& report);
// Steps taken when the run ends (flush the store).
void Shutdown(eng::Engine& engine);

}  // namespace app
