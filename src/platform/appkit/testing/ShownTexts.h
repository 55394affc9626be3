#pragma once

#include <string>

class NSView;
class NSWindow;

// Texts as the desktop shows them, for tests: what Qt makes of what the kit hands it.
namespace ShownTexts {

// The title the window manager is given for the window, or for the frame of tabs it
// stands in.
std::string desktopTitle(const NSWindow& window);
// The view's tool tip as the tip label draws it: text that Qt takes for rich text is
// read as markup, any other as it stands.
std::string drawnToolTip(const NSView& view);

} // namespace ShownTexts
