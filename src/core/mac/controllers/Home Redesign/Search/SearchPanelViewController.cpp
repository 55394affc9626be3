#include "core/mac/controllers/Home Redesign/Search/SearchPanelViewController.h"

#include "core/mac/ui/accessibility/Rotor.h"
#include "core/mac/ui/views/BasicView.h"
#include "core/shared/viewmodels/BookContentSearchResultsViewModel.h"
#include "platform/appkit/controls/NSOutlineView.h"
#include "platform/appkit/views/NSWindow.h"
#include "platform/appkit/views/make.h"
#include "platform/foundation/Localization.h"
#include "platform/foundation/MainThread.h"

void SearchPanelViewController::loadView()
{
  auto root = make<BasicView>(NSRect{0, 0, 420, 600});
  outlineView_ = make<NSOutlineView>(NSRect{0, 0, 420, 600});
  root->addSubview(outlineView_);
  setView(root);
}

void SearchPanelViewController::buildRotors()
{
  if (auto rotors = rotorHandlerDelegate.lock()) {
    rotors->clearCurrentItems();
    rotors->addItem(outlineView_);
  }
}

void SearchPanelViewController::showResults(const std::vector<std::shared_ptr<JQBookSearchResults>>& results)
{
  results_ = results;
}

// The panel's own keys come with the library search.
void SearchPanelViewController::bindEvents() {}

void SearchPanelViewController::configure(const std::string& query,
                                          const std::shared_ptr<BookContentSearchResultsViewModel>& results)
{
  query_ = query;
  showResults(results && results->results ? std::vector{results->results}
                                          : std::vector<std::shared_ptr<JQBookSearchResults>>{});
}

void SearchPanelViewController::focusPanel()
{
  assertMainThread("SearchPanelViewController.focusPanel");
  const auto window = view()->window();
  if (!window)
    return;
  window->makeKeyWindow();
  window->makeFirstResponder(outlineView_);
  view()->setAccessibilityLabel(NSLocalizedString("Book Information"));
}
