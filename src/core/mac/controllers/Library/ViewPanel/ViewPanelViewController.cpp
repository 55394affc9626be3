#include "core/mac/controllers/Library/ViewPanel/ViewPanelViewController.h"

#include "core/mac/ui/accessibility/Rotor.h"
#include "core/mac/ui/views/BasicView.h"
#include "core/shared/viewmodels/BookViewModel.h"
#include "platform/appkit/controls/NSButton.h"
#include "platform/appkit/views/NSWindow.h"
#include "platform/appkit/views/make.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/Localization.h"
#include "platform/foundation/MainThread.h"
#include "platform/logging/LogDebug.h"

namespace {
// The cover takes the focus once the panel's announcement has started.
constexpr double coverFocusDelay = 0.25;
} // namespace

void ViewPanelViewController::loadView()
{
  auto root = make<BasicView>(NSRect{0, 0, 420, 600});
  coverButton_ = make<NSButton>(NSRect{20, 380, 140, 200});
  closeButton_ = make<NSButton>(NSRect{380, 560, 24, 24});
  root->addSubview(coverButton_);
  root->addSubview(closeButton_);
  setView(root);
}

std::shared_ptr<BasicView> ViewPanelViewController::theView() const
{
  return isViewLoaded() ? std::dynamic_pointer_cast<BasicView>(const_cast<ViewPanelViewController*>(this)->view())
                        : nullptr;
}

void ViewPanelViewController::configureCloseButton(const std::shared_ptr<LibraryCoordinator>& libraryCoordinator)
{
  libraryCoordinator_ = libraryCoordinator;
  loadViewIfNeeded();
  closeButton_->setToolTip(NSLocalizedString("Close"));
}

void ViewPanelViewController::collectRotorItems()
{
  if (auto rotors = rotorHandlerDelegate.lock()) {
    rotors->clearCurrentItems();
    rotors->addItem(coverButton_);
    rotors->addItem(closeButton_);
  }
}

void ViewPanelViewController::showDetails(const std::shared_ptr<BookViewModel>& book, bool showAccessibilityTab)
{
  assertMainThread("ViewPanelViewController.showDetails");
  book_ = book;
  tabTitles_ = {NSLocalizedString("Details"), NSLocalizedString("Accessibility")};
  handleButtonClick(showAccessibilityTab && tabTitles_.size() > 1 ? 1 : 0);
}

void ViewPanelViewController::handleButtonClick(int tabIndex)
{
  if (tabIndex < 0 || tabIndex >= int(tabTitles_.size())) {
    logDebug("handleButtonClick -tabIndex out of bounds");
    return;
  }
  selectedTabIndex_ = tabIndex;
}

void ViewPanelViewController::focusBookCover()
{
  assertMainThread("ViewPanelViewController.focusBookCover");
  view()->setAccessibilityLabel(NSLocalizedString("Book Information"));
  std::weak_ptr<NSButton> cover = coverButton_;
  DispatchQueue::main().asyncAfter(coverFocusDelay, [cover] {
    if (auto button = cover.lock())
      if (auto window = button->window())
        window->makeFirstResponder(button);
  });
}
