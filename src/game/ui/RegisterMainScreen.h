#pragma once
// Makes the main screen, its title bar, the wave result and the boss warning known to
// templates. Call once at start, after RegisterGameUiComponents.
void RegisterMainScreenComponents();
