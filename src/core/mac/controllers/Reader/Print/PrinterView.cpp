#include "core/mac/controllers/Reader/Print/PrinterView.h"

#include "core/mac/ui/PaletteColors.h"
#include "core/mac/ui/StandardFonts.h"
#include "platform/appkit/graphics/NSAppearance.h"
#include "platform/appkit/graphics/NSBezierPath.h"
#include "platform/appkit/graphics/NSColor.h"
#include "platform/appkit/graphics/NSGraphicsContext.h"
#include "platform/appkit/graphics/NSImage.h"
#include "platform/appkit/text/NSAttributedString.h"
#include "platform/appkit/views/NSPrintInfo.h"
#include "platform/appkit/views/NSPrintOperation.h"
#include "platform/foundation/MainThread.h"

namespace {

// Paper is white whatever the screen's appearance: pages are drawn in the light one, or
// the band and the disclaimer would print white on white.
void drawForPaper(NSView& view) { view.setAppearance(NSAppearance::named(NSAppearance::Name::aqua)); }

} // namespace

PrinterView::PrinterView(NSRect frame) : NSView(frame) { drawForPaper(*this); }

PrinterView::PrinterView(const NSCoder& coder) : NSView(coder) { drawForPaper(*this); }

void PrinterView::configure(std::vector<std::shared_ptr<NSImage>> images, std::string disclaimer)
{
  images_ = std::move(images);
  disclaimer_ = std::move(disclaimer);
  currentPage_ = 0;
}

bool PrinterView::knowsPageRange(NSRange& range)
{
  assertMainThread("PrinterView.knowsPageRange");
  const auto operation = NSPrintOperation::current();
  if (!operation)
    return false;
  pageRect_ = operation->printInfo()->imageablePageBounds();
  setFrame(pageRect_);
  range = NSRange{1, images_.size()};
  return true;
}

NSRect PrinterView::rectForPage(long page)
{
  currentPage_ = page;
  return pageRect_;
}

NSRect PrinterView::bandRect() const
{
  const NSRect& p = pageRect_;
  return {p.minX() + leftRightBorder, p.maxY() - (disclaimerHeight + borderAboveDisclaimer),
          p.width() - 2 * leftRightBorder, disclaimerHeight};
}

// 5 points in from the band's sides and 2 from its top and bottom.
NSRect PrinterView::disclaimerRect() const
{
  const NSRect& p = pageRect_;
  return {p.minX() + 15, bandRect().minY() + 2, p.width() - 30, disclaimerHeight - 4};
}

NSRect PrinterView::imageRect() const
{
  const NSRect& p = pageRect_;
  return {p.minX() + leftRightBorder, p.minY() + borderAboveDisclaimer - 5, p.width() - 2 * leftRightBorder,
          p.height() - (disclaimerHeight + 2 * borderAboveDisclaimer)};
}

void PrinterView::draw(NSRect)
{
  auto band = NSBezierPath::bezierPathWithRect(bandRect());
  band.setLineWidth(0.5);
  paletteBrighterText()->setStroke();
  band.stroke();
  NSAttributedString(disclaimer_, {{NSAttributedString::Key::foregroundColor, paletteBrighterText()},
                                   {NSAttributedString::Key::font, systemFont8()}})
      .draw(disclaimerRect());
  // The image fills its rectangle, stretched if need be.
  if (currentPage_ >= 1 && currentPage_ <= long(images_.size()))
    images_[std::size_t(currentPage_ - 1)]->draw(imageRect(), NSRect{}, NSCompositingOperation::copy, 1.0);
}
