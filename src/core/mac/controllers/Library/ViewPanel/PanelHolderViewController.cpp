#include "core/mac/controllers/Library/ViewPanel/PanelHolderViewController.h"

#include "core/mac/ui/accessibility/Rotor.h"
#include "core/mac/ui/views/BasicView.h"
#include "platform/appkit/controls/NSButton.h"
#include "platform/appkit/views/NSWindow.h"
#include "platform/appkit/views/make.h"
#include "platform/foundation/Localization.h"
#include "platform/foundation/MainThread.h"

void PanelHolderViewController::loadView()
{
  auto root = make<BasicView>(NSRect{0, 0, 420, 600});
  panelView_ = make<NSButton>(NSRect{20, 380, 140, 200});
  root->addSubview(panelView_);
  setView(root);
}

void PanelHolderViewController::populate(const std::shared_ptr<LibraryCoordinator>& libraryCoordinator,
                                         const std::shared_ptr<ContainerCoordinator>& containerCoordinator,
                                         const std::shared_ptr<LibraryViewModel_V2>& libraryViewModel)
{
  libraryCoordinator_ = libraryCoordinator;
  containerCoordinator_ = containerCoordinator;
  libraryViewModel_ = libraryViewModel;
}

void PanelHolderViewController::collectRotorItems()
{
  if (auto rotors = rotorHandlerDelegate.lock()) {
    rotors->clearCurrentItems();
    rotors->addItem(panelView_);
  }
}

void PanelHolderViewController::showBook(const std::shared_ptr<BookViewModel>& book) { book_ = book; }

void PanelHolderViewController::focusPanel()
{
  assertMainThread("PanelHolderViewController.focusPanel");
  const auto window = view()->window();
  if (!window)
    return;
  window->makeKeyWindow();
  window->makeFirstResponder(panelView_);
  view()->setAccessibilityLabel(NSLocalizedString("Book Information"));
}
