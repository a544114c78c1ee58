#pragma once
// Makes the interface components of the game known to templates. Call once at start, after
// the engine's own registrations (the window and widget types build on them).
void RegisterGameUiComponents();
