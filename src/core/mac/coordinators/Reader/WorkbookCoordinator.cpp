#include "core/mac/coordinators/Reader/WorkbookCoordinator.h"

#include "core/mac/app/InstantiateControllerOrFail.h"
#include "core/mac/controllers/Reader/Book/BasicSplitView.h"
#include "core/mac/controllers/Reader/Book/SplitviewViewController.h"
#include "core/mac/controllers/Reader/Book/TabbedViewController.h"
#include "core/mac/controllers/Reader/PlaceholderScreen.h"
#include "core/mac/ui/accessibility/Announce.h"
#include "core/mac/ui/views/BasicView.h"
#include "platform/appkit/app/NSStoryboard.h"
#include "platform/appkit/controls/NSTextField.h"
#include "platform/appkit/graphics/NSImage.h"
#include "platform/appkit/views/make.h"
#include "platform/foundation/Localization.h"
#include "platform/foundation/StringFormat.h"

#include <string>

namespace {

std::shared_ptr<NSViewController> emptyTab(const std::string& title)
{
  const auto screen = makePlaceholderScreen(300, 300);
  screen.title->setStringValue(title);
  auto controller = std::make_shared<NSViewController>();
  controller->setView(screen.root);
  return controller;
}

} // namespace

WorkbookCoordinator::WorkbookCoordinator(Partners partners) : partners_(std::move(partners)) {}

WorkbookCoordinator::~WorkbookCoordinator() = default;

const std::shared_ptr<TabbedViewController>& WorkbookCoordinator::tabbedViewController()
{
  if (!tabbedViewController_) {
    tabbedViewController_ = instantiateControllerOrFail<TabbedViewController>(*make<NSStoryboard>("Common"));
    tabbedViewController_->loadViewIfNeeded();
    const auto annotations = NSLocalizedString("Annotations");
    const auto bookmarks = NSLocalizedString("Bookmarks");
    const auto flashcards = NSLocalizedString("Flashcards");
    tabbedViewController_->configureTabs(annotations, NSImage::imageNamed("iconhighlight+notes"), std::nullopt,
                                         emptyTab(annotations), bookmarks, NSImage::imageNamed("bookmarks"),
                                         std::nullopt, emptyTab(bookmarks), flashcards,
                                         NSImage::imageNamed("iconflashcards"), std::nullopt, emptyTab(flashcards));
  }
  return tabbedViewController_;
}

void WorkbookCoordinator::showPanel(const std::shared_ptr<SplitviewViewController>& host, bool animate)
{
  const auto split = host ? host->splitView() : nullptr;
  if (!split)
    return;
  const auto title = NSLocalizedString("Workbook");
  split->showInDetailsPanel(tabbedViewController(), title, animate);
  announce(String::format(NSLocalizedString("Opening the %@ Panel"), title));
}
