#pragma once

namespace eng {

// Registers every interface component type and its template fields. Safe to call again.
void RegisterUiComponents();

}  // namespace eng
