#pragma once
// Puts the sound service into the start scene: a "SoundManager" object with its music player
// and first effect player, and the root component's two sound steps (read the switches when
// it is created, start the menu music on the first frame). Call before the root component
// is created. The audio output itself belongs to the engine (eng::AudioSystem::Install).
namespace eng {
class Scene;
}
class SoundManager;

SoundManager* SetupGameSound(eng::Scene& scene);
