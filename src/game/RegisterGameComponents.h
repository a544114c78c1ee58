#pragma once
// Registers every component type that templates may name, engine and game alike. Safe to
// call more than once; the app and template tests call it before building anything.
void RegisterGameComponents();
