#include "core/mac/controllers/Home Redesign/Shelfs/LibraryBookCardView.h"

#include "core/mac/controllers/Home Redesign/Shelfs/BookCoverView.h"
#include "core/mac/controllers/Home Redesign/Shelfs/BookMenuButton.h"
#include "core/mac/controllers/Home Redesign/Shelfs/ResourceKindView.h"
#include "core/mac/coordinators/Library/LibraryCoordinator.h"
#include "core/mac/ui/text/NSAttributedStringMeasuring.h"
#include "core/shared/viewmodels/BookViewModel.h"
#include "platform/appkit/app/HostingContext.h"
#include "platform/appkit/app/PlainButton.h"
#include "platform/appkit/app/EnvironmentValues.h"
#include "platform/appkit/controls/NSTextField.h"
#include "platform/appkit/graphics/NSFont.h"
#include "platform/appkit/text/NSAttributedString.h"
#include "platform/appkit/views/make.h"

#include <algorithm>
#include <cmath>

namespace {

class Card : public NSView {
public:
  Card(NSRect frame, std::shared_ptr<BookViewModel> book) : NSView(frame), book_(std::move(book)) {}
  bool isFlipped() const override { return true; }
  void viewDidMoveToWindow() override
  {
    NSView::viewDidMoveToWindow();
    if (window())
      book_->setActive(true);
  }

private:
  std::shared_ptr<BookViewModel> book_;
};

// A text of the edition's typeface that grows with the text size, at most `lines` lines
// high at the width.
std::shared_ptr<NSTextField> line(const std::string& text, const char* font, double size, long lines,
                                  const EnvironmentValues& environment, CGFloat width)
{
  auto field = NSTextField::wrappingLabelWithString(text);
  const CGFloat scaled = size * environment.textSizeFactor;
  const auto face = NSFont::fontWithName(font, scaled);
  field->setFont(face ? face : NSFont::systemFont(scaled));
  field->setMaximumNumberOfLines(lines);
  // One line is cut at its end; more wrap and cut the last.
  if (lines == 1)
    field->setLineBreakMode(NSLineBreakMode::byTruncatingTail);
  else
    field->cell()->setTruncatesLastVisibleLine(true);
  field->setFrameSize({width, std::ceil(height(field->attributedStringValue(), width, CGFloat(lines)))});
  return field;
}

} // namespace

LibraryBookCardView::LibraryBookCardView(std::shared_ptr<BookViewModel> viewModel,
                                         std::shared_ptr<LibraryViewModel_V2> libraryViewModel,
                                         const std::shared_ptr<LibraryCoordinator>& libraryCoordinator)
    : viewModel_(std::move(viewModel)), libraryViewModel_(std::move(libraryViewModel)),
      libraryCoordinator_(libraryCoordinator)
{
}

std::shared_ptr<NSView> LibraryBookCardView::makeView(HostingContext& context)
{
  context.observe(*viewModel_);
  const auto& environment = context.environment();
  auto card = make<Card>(NSRect{0, 0, width, 0}, viewModel_);
  CGFloat y = 0;

  BookCoverView cover(viewModel_, width, coverHeight, iconSize);
  auto coverView = cover.makeView(context);
  coverView->setFrameOrigin({(width - coverView->frame().width()) / 2, y});
  card->addSubview(coverView);
  y += coverView->frame().height() + spacing;

  ResourceKindView kinds(viewModel_);
  auto kindsView = kinds.makeView(context);
  auto menu = make<BookMenuButton>(viewModel_, libraryViewModel_, false, libraryCoordinator_.lock());
  const CGFloat rowHeight = std::max(kindsView->frame().height(), menu->frame().height());
  kindsView->setFrameOrigin({inset, y + (rowHeight - kindsView->frame().height()) / 2});
  menu->setFrameOrigin({width - inset - menu->frame().width(), y + (rowHeight - menu->frame().height()) / 2});
  card->addSubview(kindsView);
  card->addSubview(menu);
  y += rowHeight + spacing;

  const CGFloat textWidth = width - 2 * inset;
  auto title = line(viewModel_->getTitle(), "Roboto-Bold", 14, 2, environment, textWidth);
  title->setFrameOrigin({inset, y});
  card->addSubview(title);
  y += title->frame().height();
  if (const auto editionText = viewModel_->editionText()) {
    y += Declarative::defaultSpacing;
    auto edition = line(*editionText, "Roboto", 12, 1, environment, textWidth);
    edition->setFrameOrigin({inset, y});
    card->addSubview(edition);
    y += edition->frame().height();
  }
  card->setFrameSize({width, y});
  return card;
}
