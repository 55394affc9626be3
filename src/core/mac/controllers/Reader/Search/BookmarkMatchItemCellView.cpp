#include "core/mac/controllers/Reader/Search/BookmarkMatchItemCellView.h"

#include "core/mac/controllers/Reader/Search/ResultListParts.h"
#include "core/mac/ui/PaletteColors.h"
#include "core/mac/ui/StandardFonts.h"
#include "core/mac/ui/boxes/BasicBox.h"
#include "core/mac/ui/buttons/ButtonWithImageSpace.h"
#include "core/mac/ui/images/NSImageHelpers.h"
#include "core/mac/ui/text/BasicTextField.h"
#include "core/mac/ui/views/BasicView.h"
#include "core/mac/ui/views/LayoutConstraintHelpers.h"
#include "platform/appkit/graphics/NSImage.h"
#include "platform/appkit/text/NSParagraphStyle.h"
#include "platform/appkit/views/NSLayoutAnchor.h"
#include "platform/appkit/views/NSLayoutConstraint.h"
#include "platform/appkit/views/make.h"
#include "platform/foundation/Localization.h"
#include "platform/foundation/MainThread.h"
#include "platform/foundation/StringFormat.h"
#include "platform/reactive/operators/Merge.h"

#include <algorithm>

namespace {

constexpr CGFloat margin = 12;

template <class T>
std::shared_ptr<T> placed(const std::shared_ptr<NSView>& in, std::shared_ptr<T> view)
{
  view->setTranslatesAutoresizingMaskIntoConstraints(false);
  in->addSubview(view);
  return view;
}

} // namespace

BookmarkMatchItemCellView::BookmarkMatchItemCellView(NSRect frame) : BasicTableCellView(frame) {}

BookmarkMatchItemCellView::BookmarkMatchItemCellView(const NSCoder& coder) : BasicTableCellView(coder) {}

std::shared_ptr<BookmarkMatchItemCellView> BookmarkMatchItemCellView::makeWithViews()
{
  auto cell = make<BookmarkMatchItemCellView>(NSRect{0, 0, 340, 44});
  auto root = make<BasicView>(NSRect{0, 0, 340, 44});
  root->setTranslatesAutoresizingMaskIntoConstraints(false);
  cell->addSubview(root);
  addFullViewConstraints(root, cell);
  auto button = placed(root, make<ButtonWithImageSpace>(NSRect{16, margin, 240, 20}));
  auto page = placed(root, make<BasicTextField>(NSRect{260, margin, 64, 17}));
  page->setBordered(false);
  page->setDrawsBackground(false);
  page->setEditable(false);
  auto line = placed(root, make<BasicBox>(NSRect{0, 0, 4, 44}));
  auto bottom = placed(root, make<BasicBox>(NSRect{0, 43, 340, 1}));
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
      line->leadingAnchor().constraintEqualTo(root->leadingAnchor()),
      line->topAnchor().constraintEqualTo(root->topAnchor()),
      line->bottomAnchor().constraintEqualTo(root->bottomAnchor()),
      line->widthAnchor().constraintEqualToConstant(4),
      bottom->leadingAnchor().constraintEqualTo(root->leadingAnchor(), 16),
      bottom->trailingAnchor().constraintEqualTo(root->trailingAnchor()),
      bottom->bottomAnchor().constraintEqualTo(root->bottomAnchor()),
      bottom->heightAnchor().constraintEqualToConstant(1),
  });
  cell->theView_ = root;
  cell->titleButton_ = button;
  cell->titleButtonHeightConstraint_ = buttonHeight;
  cell->pageLabel_ = page;
  cell->currentPageLine_ = line;
  cell->bottomLine_ = bottom;
  return cell;
}

void BookmarkMatchItemCellView::configure(const std::string& title,
                                          const NSAttributedString::Attributes& titleAttributes,
                                          const std::string& pageLabel, bool isCurrentPage, bool showBottomLine,
                                          Callback actionMethod, Callback tabMethod, Callback backtabMethod,
                                          Callback resizedMethod)
{
  assertMainThread("BookmarkMatchItemCellView.configure");
  actionMethod_ = std::move(actionMethod);
  tabMethod_ = std::move(tabMethod);
  backtabMethod_ = std::move(backtabMethod);
  resizedMethod_ = std::move(resizedMethod);
  titleText_ = title;
  titleAttributes_ = titleAttributes;
  pageLabelText_ = pageLabel;
  setBackgroundColor(paletteAllOnes());
  subscriptions_.clear();
  theView()->setBackgroundColor(paletteAllOnes());
  styleCurrentPageLine(*currentPageLine(), isCurrentPage);
  currentPageLine()->setToolTip(NSLocalizedString("Current Page"));
  currentPageLine()->setAccessibilityLabel(NSLocalizedString("Current Page"));
  labelText_ = title;
  setAccessibilityLabel(isCurrentPage ? currentPageLabel(labelText_) : labelText_);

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

  auto bottom = bottomLine();
  if (showBottomLine) {
    styleBottomLine(*bottom);
    bottom->setHidden(false);
  } else {
    bottom->setHidden(true);
  }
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
  subscriptions_.push_back(Observable<void>::merge(titleButton()->pressed(), pressed()).sink(weakSelf, [](Self& self) {
    if (self.actionMethod_)
      self.actionMethod_();
  }));
  subscriptions_.push_back(root->enteredTrackingArea().sink(
      weakSelf, [](Self& self) { self.theView()->setBackgroundColor(paletteHoverBackgroundColor()); }));
  subscriptions_.push_back(
      root->leftTrackingArea().sink(weakSelf, [](Self& self) { self.theView()->setBackgroundColor(paletteAllOnes()); }));
  root->setOverrideTabHandling(true);
  subscriptions_.push_back(root->tabPressed().sink(weakSelf, [](Self& self) {
    if (self.tabMethod_)
      self.tabMethod_();
  }));
  subscriptions_.push_back(root->backTabPressed().sink(weakSelf, [](Self& self) {
    if (self.backtabMethod_)
      self.backtabMethod_();
  }));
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

void BookmarkMatchItemCellView::setFrame(NSRect newFrame)
{
  const CGFloat before = frame().width();
  BasicTableCellView::setFrame(newFrame);
  if (newFrame.width() != before)
    fitTitleHeight();
}

void BookmarkMatchItemCellView::setCurrentPage()
{
  currentPageLine()->setHidden(false);
  setAccessibilityLabel(currentPageLabel(labelText_));
}

void BookmarkMatchItemCellView::clearCurrentPage()
{
  currentPageLine()->setHidden(true);
  setAccessibilityLabel(labelText_);
}
