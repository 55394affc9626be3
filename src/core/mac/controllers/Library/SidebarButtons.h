#pragma once

#include <memory>
#include <optional>
#include <string>

class LibraryCoordinator;
class NSImage;

// The five action buttons at the foot of the library sidebar, top to bottom. Both
// sidebars build their buttons from these titles and icons and end a press in `press`.
enum class SidebarButtons { store, myAccount, help, feedback, signOut };

// Every case, in the order the buttons stand.
inline constexpr SidebarButtons allSidebarButtons[] = {SidebarButtons::store, SidebarButtons::myAccount,
                                                       SidebarButtons::help, SidebarButtons::feedback,
                                                       SidebarButtons::signOut};

// The localised title ("Store", "My Account", "Help", "Feedback", "Sign Out"). Any thread.
std::string title(SidebarButtons button);
// The same as the title.
std::string id(SidebarButtons button);
// The asset image of the button, untinted. Main thread only.
std::shared_ptr<NSImage> icon(SidebarButtons button);
// The AppKit sidebar's tool tip and accessibility help; none for Sign Out, whose title serves.
std::optional<std::string> helpText(SidebarButtons button);

// What a press of the button does, through the library coordinator: the store closes an
// open information panel first, then opens the store page; help opens the help page;
// account, feedback and sign-out call their pages and question. Nothing without a
// coordinator. The pages open in tasks that nobody waits for. Main thread only.
void press(SidebarButtons button, const std::weak_ptr<LibraryCoordinator>& libraryCoordinator);
