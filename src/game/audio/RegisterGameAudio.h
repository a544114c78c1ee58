#pragma once
// Makes the game's sound components known to templates (SoundManager, PlayAudio,
// SoundPlayObject), and the engine's sound player with them. Safe to call more than once.
void RegisterGameAudioComponents();
