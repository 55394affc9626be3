#include "core/mac/controllers/Library/SidebarButtons.h"

#include "core/mac/coordinators/Library/LibraryCoordinator.h"
#include "platform/appkit/graphics/NSImage.h"
#include "platform/foundation/Localization.h"
#include "platform/foundation/MainThread.h"
#include "platform/foundation/TaskHandle.h"

std::string title(SidebarButtons button)
{
  switch (button) {
  case SidebarButtons::store:
    return NSLocalizedString("Store");
  case SidebarButtons::myAccount:
    return NSLocalizedString("My Account");
  case SidebarButtons::help:
    return NSLocalizedString("Help");
  case SidebarButtons::feedback:
    return NSLocalizedString("Feedback");
  case SidebarButtons::signOut:
    return NSLocalizedString("Sign Out");
  }
  return {};
}

std::string id(SidebarButtons button) { return title(button); }

std::shared_ptr<NSImage> icon(SidebarButtons button)
{
  assertMainThread("SidebarButtons.icon");
  switch (button) {
  case SidebarButtons::store:
    return NSImage::imageNamed("IconsMiscellaneoustag");
  case SidebarButtons::myAccount:
    return NSImage::imageNamed("account");
  case SidebarButtons::help:
    return NSImage::imageNamed("question circle");
  case SidebarButtons::feedback:
    return NSImage::imageNamed("chat");
  case SidebarButtons::signOut:
    return NSImage::imageNamed("sign_out");
  }
  return nullptr;
}

std::optional<std::string> helpText(SidebarButtons button)
{
  switch (button) {
  case SidebarButtons::store:
    return NSLocalizedString("Go to our store page in your browser");
  case SidebarButtons::myAccount:
    return NSLocalizedString("Go to your account page in your browser");
  case SidebarButtons::help:
    return NSLocalizedString("Go to our help page in your browser");
  case SidebarButtons::feedback:
    return NSLocalizedString("Go to our feedback page in your browser");
  case SidebarButtons::signOut:
    return std::nullopt;
  }
  return std::nullopt;
}

void press(SidebarButtons button, const std::weak_ptr<LibraryCoordinator>& libraryCoordinator)
{
  assertMainThread("SidebarButtons.press");
  const auto coordinator = libraryCoordinator.lock();
  if (!coordinator)
    return;
  switch (button) {
  case SidebarButtons::store:
    coordinator->closeInfoPanel(true, true);
    spawn([](std::shared_ptr<LibraryCoordinator> library) -> Task<> { co_await library->showStore(false); },
          coordinator);
    return;
  case SidebarButtons::myAccount:
    coordinator->showMyAccount();
    return;
  case SidebarButtons::help:
    spawn([](std::shared_ptr<LibraryCoordinator> library) -> Task<> { co_await library->showHelpInBrowser(); },
          coordinator);
    return;
  case SidebarButtons::feedback:
    coordinator->showFeedbackSurvey();
    return;
  case SidebarButtons::signOut:
    coordinator->confirmSignOut();
    return;
  }
}
