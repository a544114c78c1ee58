#pragma once
// Makes the general dialog windows (settings, tips, message box, rating prompt) known to
// templates. Call once at start, after RegisterGameUiComponents.
void RegisterDialogComponents();

// Points the other subsystems' tip and message-box hooks of the current run at these
// windows: the battle's localized tips and the "no video" message box of the ad wrapper.
// Call once per run, after its context is made.
void InstallDialogHooks();
