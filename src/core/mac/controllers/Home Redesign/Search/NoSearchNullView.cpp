#include "core/mac/controllers/Home Redesign/Search/NoSearchNullView.h"

#include "core/mac/controllers/Home Redesign/Search/DeclarativePlaceholderView.h"
#include "core/mac/ui/PaletteColors.h"
#include "core/mac/ui/StandardFonts.h"
#include "core/mac/ui/images/BasicImageView.h"
#include "core/mac/ui/text/BasicTextField.h"
#include "core/mac/ui/views/FlippedBasicView.h"
#include "platform/appkit/graphics/NSImage.h"
#include "platform/appkit/views/make.h"
#include "platform/foundation/Localization.h"
#include "platform/foundation/MainThread.h"

std::shared_ptr<NSView> NoSearchNullView::makeView(HostingContext&)
{
  assertMainThread("NoSearchNullView.body");
  using Mask = NSAutoresizingMaskOptions;
  constexpr CGFloat width = DeclarativePlaceholderView::pageWidth;
  auto intro = make<FlippedBasicView>(NSRect{0, 0, width, height});
  intro->setAutoresizingMask(Mask{Mask::width});
  intro->setBackgroundColor(paletteTOCBackground());
  auto image = make<BasicImageView>(NSRect{(width - 461) / 2, 8, 461, 278});
  image->setAutoresizingMask(Mask{Mask::minXMargin | Mask::maxXMargin});
  image->setImage(NSImage::imageNamed("no-search"));
  image->setImageScaling(NSImageScaling::scaleProportionallyUpOrDown);
  image->setAccessibilityElement(false);
  intro->addSubview(image);
  intro->addSubview(DeclarativePlaceholderView::centredText(
      NSLocalizedString("Search across all titles available to you, or dive deeper inside books in your library"),
      systemFont20(), 302, 28));
  intro->addSubview(DeclarativePlaceholderView::centredText(
      NSLocalizedString("Search title, author, or ISBN to jump directly to a book."), systemFont14(), 346, 20));
  intro->addSubview(DeclarativePlaceholderView::centredText(
      NSLocalizedString("Search a keyword or glossary term across all the books in your library."), systemFont14(),
      382, 20));
  return intro;
}
