#pragma once
// Registers the battlefield, wave, enemy and pool components for templates.
void RegisterBattleFieldComponents();
