#pragma once

#include <any>

class NSMenuItem;

// The quit commands as any screen in the responder chain answers them: they go to the
// window manager of the first window, and do nothing without one.
void toggleConfirmOnQuitOfWindowManager(const std::any& sender);
void quitThroughWindowManager();
// Confirm on Quit is usable, and ticked as the preference says, while a window manager
// owns the first window.
bool validateConfirmOnQuitItem(NSMenuItem& item);
