#include "core/mac/controllers/Home Redesign/Search/SearchView.h"

#include "core/mac/ui/PaletteColors.h"
#include "core/mac/ui/StandardFonts.h"
#include "core/mac/ui/images/BasicImageView.h"
#include "core/mac/controllers/Home Redesign/Search/SearchHeaderView.h"
#include "core/mac/ui/text/BasicTextField.h"
#include "core/mac/ui/views/FlippedBasicView.h"
#include "platform/appkit/graphics/NSColor.h"
#include "platform/appkit/graphics/NSImage.h"
#include "platform/appkit/views/make.h"
#include "platform/foundation/Localization.h"
#include "platform/foundation/MainThread.h"


namespace {

using Mask = NSAutoresizingMaskOptions;

constexpr CGFloat pageWidth = 1000;

std::shared_ptr<BasicTextField> centredText(const std::string& text, const std::shared_ptr<NSFont>& font,
                                            CGFloat y, CGFloat height)
{
  auto label = BasicTextField::label({36, y, pageWidth - 72, height});
  label->setStringValue(text);
  label->setFont(font);
  label->setTextColor(paletteBrightText());
  label->setAlignment(NSTextAlignment::center);
  label->setAutoresizingMask(Mask{Mask::width});
  return label;
}

std::shared_ptr<NSView> makeIntro(CGFloat top)
{
  auto intro = make<FlippedBasicView>(NSRect{0, top, pageWidth, 459});
  intro->setAutoresizingMask(Mask{Mask::width});
  intro->setBackgroundColor(paletteTOCBackground());
  auto image = make<BasicImageView>(NSRect{(pageWidth - 461) / 2, 8, 461, 278});
  image->setAutoresizingMask(Mask{Mask::minXMargin | Mask::maxXMargin});
  image->setImage(NSImage::imageNamed("no-search"));
  image->setImageScaling(NSImageScaling::scaleProportionallyUpOrDown);
  image->setAccessibilityElement(false);
  intro->addSubview(image);
  intro->addSubview(centredText(
      NSLocalizedString("Search across all titles available to you, or dive deeper inside books in your library"),
      systemFont20(), 302, 28));
  intro->addSubview(centredText(NSLocalizedString("Search title, author, or ISBN to jump directly to a book."),
                                systemFont14(), 346, 20));
  intro->addSubview(centredText(
      NSLocalizedString("Search a keyword or glossary term across all the books in your library."), systemFont14(),
      382, 20));
  return intro;
}

} // namespace

std::shared_ptr<NSView> SearchView::makeView(HostingContext& context)
{
  assertMainThread("SearchView.body");
  auto page = make<FlippedBasicView>(NSRect{0, 0, pageWidth, 800});
  page->setBackgroundColor(paletteTOCBackground());
  if (!header_)
    header_ = std::make_shared<SearchHeaderView>();
  page->addSubview(header_->makeView(context));
  CGFloat y = SearchHeaderView::height;
  const auto placeholder = [&](const char* name) {
    page->addSubview(centredText(NSLocalizedString(name), systemFont14(), y + 8, 20));
    y += 36;
  };
  if (!haveSearched) {
    page->addSubview(makeIntro(y));
  } else if (titleResults.empty() && contentResults.empty()) {
    placeholder("NoSearchResultsNullView");
  } else {
    for (const char* name :
         {"ResultsContainerView", "ContentResultsView", "TitleResultsView", "PartialSearchResultsNullView"})
      placeholder(name);
  }
  return page;
}
