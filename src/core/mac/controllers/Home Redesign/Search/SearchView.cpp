#include "core/mac/controllers/Home Redesign/Search/SearchView.h"

#include "core/mac/controllers/Home Redesign/Search/NoSearchNullView.h"
#include "core/mac/controllers/Home Redesign/Search/NoSearchResultsNullView.h"
#include "core/mac/controllers/Home Redesign/Search/ResultsContainerView.h"
#include "core/mac/controllers/Home Redesign/Search/SearchHeaderView.h"
#include "core/mac/ui/PaletteColors.h"
#include "core/mac/ui/views/FlippedBasicView.h"
#include "platform/appkit/views/make.h"
#include "platform/foundation/MainThread.h"

std::shared_ptr<NSView> SearchView::makeView(HostingContext& context)
{
  assertMainThread("SearchView.body");
  auto page = make<FlippedBasicView>(NSRect{0, 0, DeclarativePlaceholderView::pageWidth, 800});
  page->setBackgroundColor(paletteTOCBackground());
  if (!header_)
    header_ = std::make_shared<SearchHeaderView>();
  page->addSubview(header_->makeView(context));
  std::shared_ptr<NSView> below;
  if (!haveSearched)
    below = NoSearchNullView().makeView(context);
  else if (titleResults.empty() && contentResults.empty())
    below = NoSearchResultsNullView().makeView(context);
  else
    below = ResultsContainerView(titleResults, contentResults).makeView(context);
  below->setFrameOrigin({0, SearchHeaderView::height});
  page->addSubview(below);
  return page;
}
