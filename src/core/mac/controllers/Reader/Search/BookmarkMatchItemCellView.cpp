#include "core/mac/controllers/Reader/Search/BookmarkMatchItemCellView.h"

#include "core/mac/ui/PaletteColors.h"
#include "core/mac/ui/StandardFonts.h"
#include "core/mac/ui/boxes/BasicBox.h"
#include "core/mac/ui/buttons/ButtonWithImageSpace.h"
#include "core/mac/ui/images/NSImageHelpers.h"
#include "core/mac/ui/text/BasicTextField.h"
#include "core/mac/ui/views/BasicView.h"
#include "core/mac/ui/views/Placed.h"
#include "platform/appkit/graphics/NSImage.h"
#include "platform/appkit/text/NSParagraphStyle.h"
#include "platform/appkit/views/NSLayoutAnchor.h"
#include "platform/appkit/views/NSLayoutConstraint.h"
#include "platform/appkit/views/make.h"
#include "platform/foundation/Localization.h"
#include "platform/foundation/MainThread.h"
#include "platform/foundation/StringFormat.h"

#include <algorithm>

namespace {

constexpr CGFloat margin = 12;

} // namespace

BookmarkMatchItemCellView::BookmarkMatchItemCellView(NSRect frame) : ResultItemCellView(frame) {}

BookmarkMatchItemCellView::BookmarkMatchItemCellView(const NSCoder& coder) : ResultItemCellView(coder) {}

std::shared_ptr<BookmarkMatchItemCellView> BookmarkMatchItemCellView::makeWithViews()
{
  auto cell = make<BookmarkMatchItemCellView>(NSRect{0, 0, 340, 44});
  auto root = placeRoot(*cell);
  auto button = placed(root, make<ButtonWithImageSpace>(NSRect{16, margin, 240, 20}));
  auto page = placed(root, make<BasicTextField>(NSRect{260, margin, 64, 17}));
  page->setBordered(false);
  page->setBezeled(false);
  page->setSelectable(false);
  page->setDrawsBackground(false);
  page->setEditable(false);
  placeLines(*cell, root);
  auto buttonHeight = button->heightAnchor().constraintEqualToConstant(20);
  auto bottomPin = root->bottomAnchor().constraintEqualTo(button->bottomAnchor(), margin);
  bottomPin->setPriority(NSLayoutPriorityDefaultHigh);
  NSLayoutConstraint::activate({
      button->leadingAnchor().constraintEqualTo(root->leadingAnchor(), 16),
      button->topAnchor().constraintEqualTo(root->topAnchor(), margin),
      bottomPin,
      buttonHeight,
      page->leadingAnchor().constraintEqualTo(button->trailingAnchor(), 8),
      root->trailingAnchor().constraintEqualTo(page->trailingAnchor(), 16),
      page->topAnchor().constraintEqualTo(button->topAnchor(), 2),
      page->widthAnchor().constraintEqualToConstant(64),
  });
  cell->titleButton_ = button;
  cell->titleButtonHeightConstraint_ = buttonHeight;
  cell->pageLabel_ = page;
  return cell;
}

void BookmarkMatchItemCellView::configure(const std::string& title,
                                          const NSAttributedString::Attributes& titleAttributes,
                                          const std::string& pageLabel, bool isCurrentPage, bool showBottomLine,
                                          Callback actionMethod, Callback tabMethod, Callback backtabMethod,
                                          Callback resizedMethod)
{
  assertMainThread("BookmarkMatchItemCellView.configure");
  setCallbacks(std::move(actionMethod), std::move(tabMethod), std::move(backtabMethod), std::move(resizedMethod));
  titleText_ = title;
  titleAttributes_ = titleAttributes;
  pageLabelText_ = pageLabel;
  showMarks(title, isCurrentPage);
  currentPageLine()->setToolTip(NSLocalizedString("Current Page"));
  currentPageLine()->setAccessibilityLabel(NSLocalizedString("Current Page"));

  ButtonWithImageSpace::Setup setup;
  setup.title = title;
  setup.textColor = paletteBrighterText();
  setup.font = systemFont13();
  setup.toolTip = String::format(NSLocalizedString("Go to Page %@, %@"), pageLabel, title);
  setup.maxRows = 1;
  setup.imageSpacing = 12;
  setup.horizontalBorder = 0;
  setup.backgroundColor = paletteClear();
  setup.mouseOverBackgroundColor = paletteDefaultBackground();
  setup.centered = false;
  setup.trailing = false;
  setup.imageHugsTitle = true;
  setup.image = tinted(NSImage::imageNamed("IconsBS Refreshbookmark"), paletteBrandPrimary());
  titleButton()->setup(setup);

  auto page = this->pageLabel();
  auto paragraph = std::make_shared<NSMutableParagraphStyle>();
  paragraph->setAlignment(NSTextAlignment::right);
  paragraph->setLineBreakMode(NSLineBreakMode::byTruncatingTail);
  page->setAttributedStringValue(NSAttributedString(pageLabel, {{NSAttributedString::Key::paragraphStyle, paragraph},
                                                                {NSAttributedString::Key::font, systemFont11()},
                                                                {NSAttributedString::Key::foregroundColor,
                                                                 paletteLightText()}}));
  page->setToolTip(String::format(NSLocalizedString("Page %@"), pageLabel));
  page->setAccessibilityLabel(NSLocalizedString("Page: "));

  this->showBottomLine(showBottomLine);
  bindInputs();
  setItemResponders(std::vector<std::shared_ptr<NSView>>{titleButton()});
  fitTitleHeight();
  theView()->addOwnTrackingArea();
}

void BookmarkMatchItemCellView::bindInputs()
{
  std::weak_ptr<BookmarkMatchItemCellView> weakSelf =
      std::static_pointer_cast<BookmarkMatchItemCellView>(shared_from_this());
  using Self = BookmarkMatchItemCellView;
  auto root = theView();
  bindActionAndKeys(*titleButton());
  subscriptions_.push_back(root->enteredTrackingArea().sink(
      weakSelf, [](Self& self) { self.theView()->setBackgroundColor(paletteHoverBackgroundColor()); }));
  subscriptions_.push_back(
      root->leftTrackingArea().sink(weakSelf, [](Self& self) { self.theView()->setBackgroundColor(paletteAllOnes()); }));
}

void BookmarkMatchItemCellView::fitTitleHeight()
{
  auto button = titleButton();
  auto constraint = titleButtonHeightConstraint();
  if (!button || !constraint)
    return;
  const CGFloat needed = std::max<CGFloat>(20, button->heightForTitle(2));
  if (constraint->constant() == needed)
    return;
  constraint->setConstant(needed);
}

void BookmarkMatchItemCellView::widthChanged() { fitTitleHeight(); }
