#pragma once
// Makes the main screen, its title bar, the wave result and the boss warning known to
// templates. Call once at start, after RegisterGameUiComponents.
void RegisterMainScreenComponents();

// Points the battle's and the saved state's interface hooks of the current run at these
// windows: the wave result, the boss warning, the level labels, the frenzy countdown, the
// shop badge, the finger hints' layer, the rank and the daily gem fly-in. Call once per
// run, after its context is made.
void InstallMainScreenHooks();
