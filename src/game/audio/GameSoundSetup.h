#pragma once
// Puts the sound service into the start scene: a "SoundManager" object with its music player
// and first effect player. Call before the root component is created (its creation reads the
// switches through the game's wiring). The audio output itself belongs to the engine
// (eng::AudioSystem::Install).
namespace eng {
class Scene;
}
class SoundManager;

SoundManager* SetupGameSound(eng::Scene& scene);
