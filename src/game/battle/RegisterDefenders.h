#pragma once
// Registers the defender, bullet, egg, trash and effect components for templates.
void RegisterDefenderComponents();
