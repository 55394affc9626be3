#include "core/mac/controllers/Home Redesign/Search/ResultsContainerView.h"

#include "core/mac/controllers/Home Redesign/Search/ContentResultsView.h"
#include "core/mac/controllers/Home Redesign/Search/PartialSearchResultsNullView.h"
#include "core/mac/controllers/Home Redesign/Search/TitleResultsView.h"
#include "core/mac/ui/views/FlippedBasicView.h"
#include "platform/appkit/views/make.h"
#include "platform/foundation/MainThread.h"

std::shared_ptr<NSView> ResultsContainerView::makeView(HostingContext& context)
{
  assertMainThread("ResultsContainerView.body");
  using Mask = NSAutoresizingMaskOptions;
  DeclarativePlaceholderView own("ResultsContainerView");
  ContentResultsView content;
  TitleResultsView titles;
  PartialSearchResultsNullView partial;
  auto stack = make<FlippedBasicView>(NSRect{0, 0, DeclarativePlaceholderView::pageWidth, 0});
  stack->setAutoresizingMask(Mask{Mask::width});
  CGFloat y = 0;
  for (DeclarativeView* part : std::initializer_list<DeclarativeView*>{&own, &content, &titles, &partial}) {
    auto view = part->makeView(context);
    view->setFrameOrigin({0, y});
    y += view->frame().height();
    stack->addSubview(view);
  }
  stack->setFrameSize({DeclarativePlaceholderView::pageWidth, y});
  return stack;
}
