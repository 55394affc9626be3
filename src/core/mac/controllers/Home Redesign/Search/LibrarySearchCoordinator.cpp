#include "core/mac/controllers/Home Redesign/Search/LibrarySearchCoordinator.h"

#include "core/mac/controllers/EmbedChildViewController.h"
#include "core/mac/coordinators/Library/LibraryCoordinator.h"
#include "core/mac/ui/PaletteColors.h"
#include "core/mac/ui/views/BasicView.h"
#include "core/shared/viewmodels/library_v2/LibraryViewModel_V2.h"
#include "platform/appkit/views/NSView.h"
#include "platform/appkit/views/NSViewController.h"
#include "platform/appkit/views/make.h"
#include "platform/foundation/MainThread.h"

namespace {

std::string trimmed(const std::string& text)
{
  const auto first = text.find_first_not_of(" \t\r\n");
  if (first == std::string::npos)
    return "";
  return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

} // namespace

LibrarySearchCoordinator::~LibrarySearchCoordinator() = default;

void LibrarySearchCoordinator::configure(const std::shared_ptr<LibraryCoordinator>& libraryCoordinator,
                                         const std::shared_ptr<WindowController>& windowController,
                                         bool preferDeclarative, const std::shared_ptr<NSView>& containerView,
                                         const std::shared_ptr<NSViewController>& parentViewController,
                                         const std::shared_ptr<BookOptionsMenuCoordinator>& bookOptionsMenuCoordinator,
                                         const std::shared_ptr<UserState>& userState)
{
  libraryCoordinator_ = libraryCoordinator;
  libraryViewModel_ = libraryCoordinator ? libraryCoordinator->libraryViewModel : std::weak_ptr<LibraryViewModel_V2>();
  windowController_ = windowController;
  preferDeclarativeUI = preferDeclarative;
  containerView_ = containerView;
  parentViewController_ = parentViewController;
  bookOptionsMenuCoordinator_ = bookOptionsMenuCoordinator;
  userState_ = userState;
}

void LibrarySearchCoordinator::performSearch(const std::string& text, LibrarySearchResultsTab preferedResults)
{
  assertMainThread("LibrarySearchCoordinator.performSearch");
  const auto query = trimmed(text);
  if (query.empty())
    return;
  lastSearch_ = query;
  lastPreferedResults_ = preferedResults;
  if (const auto model = libraryViewModel_.lock())
    model->searchActionWithQuery.execute(query);
}

void LibrarySearchCoordinator::showSearchView()
{
  assertMainThread("LibrarySearchCoordinator.showSearchView");
  const auto container = containerView_.lock();
  const auto parent = parentViewController_.lock();
  if (!container || !parent)
    return;
  if (!searchPage_) {
    searchPage_ = make<NSViewController>();
    auto page = make<BasicView>(container->bounds());
    page->setBackgroundColor(paletteTOCBackground());
    searchPage_->setView(page);
  }
  // The page area's current page is the parent's child that shows in the container.
  std::shared_ptr<NSViewController> current;
  for (const auto& child : parent->children())
    if (child->isViewLoaded() && child->view()->superview().get() == container.get())
      current = child;
  embedChildViewController(searchPage_, parent, container, current);
}
