#pragma once
// Registers every widget type under its template name ("Image", "Text", "Button", ...).
namespace Engine::UI {
void RegisterWidgets();
} // namespace Engine::UI
