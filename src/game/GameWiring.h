#pragma once
// Where the game is assembled: every hook slot of every subsystem (the root component, the
// saved state, the ad wrapper, the battle, the main screen) and the error sink of the log
// are assigned in GameWiring.cpp, and nowhere else, so the connections between the folders
// read in one place. A slot set to null there is one whose window is still to come; calling
// it names the slot in the log once.

// Assigns every hook of the current run's context. Call once per run, after the context is
// made and before the root component is created.
void WireGame();
