#pragma once
// Makes the general dialog windows (settings, tips, message box, rating prompt) known to
// templates. Call once at start, after RegisterGameUiComponents.
void RegisterDialogComponents();
