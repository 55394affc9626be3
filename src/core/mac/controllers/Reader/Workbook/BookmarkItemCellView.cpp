#include "core/mac/controllers/Reader/Workbook/BookmarkItemCellView.h"

#include "core/mac/ui/PaletteColors.h"
#include "core/mac/ui/StandardFonts.h"
#include "core/mac/ui/boxes/BasicBox.h"
#include "core/mac/ui/buttons/BasicButton.h"
#include "core/mac/ui/buttons/ButtonWithImageSpace.h"
#include "core/mac/ui/images/NSImageHelpers.h"
#include "core/mac/ui/text/BasicTextField.h"
#include "core/mac/ui/views/BasicView.h"
#include "core/mac/ui/views/FocusBorder.h"
#include "core/mac/ui/views/LayoutConstraintHelpers.h"
#include "platform/appkit/graphics/NSBezierPath.h"
#include "platform/appkit/graphics/NSColor.h"
#include "platform/appkit/graphics/NSGraphics.h"
#include "platform/appkit/graphics/NSGraphicsContext.h"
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

constexpr CGFloat markWidth = 4;
constexpr CGFloat titleLeading = 16;
constexpr CGFloat pageLabelWidth = 64;
constexpr CGFloat minimumTitleHeight = 20;

void call(const BookmarkItemCellView::Callback& callback)
{
  if (callback)
    callback();
}

} // namespace

BookmarkItemCellView::BookmarkItemCellView(NSRect frame) : BasicTableCellView(frame) { setDefaults(); }

BookmarkItemCellView::BookmarkItemCellView(const NSCoder& coder) : BasicTableCellView(coder) { setDefaults(); }

void BookmarkItemCellView::setDefaults()
{
  deleteImage_ = NSImage::imageNamed("IconsEditingdelete");
  hovereddeleteImage_ = deleteImage_;
}

std::shared_ptr<BookmarkItemCellView> BookmarkItemCellView::makeWithViews()
{
  auto cell = make<BookmarkItemCellView>(NSRect{0, 0, 320, rowHeight});
  auto root = make<BasicView>(NSRect{0, 0, 320, rowHeight});
  root->setTranslatesAutoresizingMaskIntoConstraints(false);
  cell->addSubview(root);
  addFullViewConstraints(root, cell);

  auto mark = make<BasicBox>(NSRect{0, 0, markWidth, rowHeight - 12});
  mark->setWantsLayer(true);
  auto title = make<ButtonWithImageSpace>(NSRect{0, 0, 200, minimumTitleHeight});
  auto page = BasicTextField::label(NSRect{0, 0, pageLabelWidth, 16});
  auto remove = make<BasicButton>(NSRect{0, 0, deleteIconSize, deleteIconSize});
  remove->setBordered(false);
  auto line = make<BasicBox>(NSRect{0, 0, 320, 1});
  line->setWantsLayer(true);
  for (const std::shared_ptr<NSView>& view : {std::shared_ptr<NSView>(mark), std::shared_ptr<NSView>(title),
                                              std::shared_ptr<NSView>(page), std::shared_ptr<NSView>(remove),
                                              std::shared_ptr<NSView>(line)}) {
    view->setTranslatesAutoresizingMaskIntoConstraints(false);
    root->addSubview(view);
  }
  auto titleHeight = title->heightAnchor().constraintEqualToConstant(minimumTitleHeight);
  NSLayoutConstraint::activate({
      mark->leadingAnchor().constraintEqualTo(root->leadingAnchor()),
      mark->widthAnchor().constraintEqualToConstant(markWidth),
      mark->topAnchor().constraintEqualTo(root->topAnchor(), 6),
      mark->bottomAnchor().constraintEqualTo(root->bottomAnchor(), -6),
      title->leadingAnchor().constraintEqualTo(root->leadingAnchor(), titleLeading),
      title->centerYAnchor().constraintEqualTo(root->centerYAnchor()),
      titleHeight,
      title->trailingAnchor().constraintEqualTo(page->leadingAnchor(), -8),
      page->widthAnchor().constraintEqualToConstant(pageLabelWidth),
      page->centerYAnchor().constraintEqualTo(root->centerYAnchor()),
      page->trailingAnchor().constraintEqualTo(remove->leadingAnchor(), -4),
      remove->widthAnchor().constraintEqualToConstant(deleteIconSize),
      remove->heightAnchor().constraintEqualToConstant(deleteIconSize),
      remove->centerYAnchor().constraintEqualTo(root->centerYAnchor()),
      remove->trailingAnchor().constraintEqualTo(root->trailingAnchor(), -8),
      line->leadingAnchor().constraintEqualTo(root->leadingAnchor(), titleLeading),
      line->trailingAnchor().constraintEqualTo(root->trailingAnchor()),
      line->bottomAnchor().constraintEqualTo(root->bottomAnchor()),
      line->heightAnchor().constraintEqualToConstant(1),
  });
  // Within a row the keyboard goes from the title to the delete button.
  title->setNextKeyView(remove);

  cell->theView_ = root;
  cell->titleButton_ = title;
  cell->titleButtonHeightConstraint_ = titleHeight;
  cell->deleteButton_ = remove;
  cell->pageLabel_ = page;
  cell->currentPageLine_ = mark;
  cell->bottomLine_ = line;
  return cell;
}

void BookmarkItemCellView::configure(const std::string& title, const Attributes& titleAttributes,
                                     const std::string& pageLabel, bool showBottomLine, bool isCurrentPage,
                                     Callback actionMethod, Callback deleteMethod, Callback tabMethod,
                                     Callback backtabMethod, Callback resizedMethod)
{
  assertMainThread("BookmarkItemCellView.configure");
  actionMethod_ = std::move(actionMethod);
  deleteMethod_ = std::move(deleteMethod);
  tabMethod_ = std::move(tabMethod);
  backtabMethod_ = std::move(backtabMethod);
  resizedMethod_ = std::move(resizedMethod);
  titleText_ = title;
  titleAttributes_ = titleAttributes;
  pageLabelText_ = pageLabel;

  setBackgroundColor(paletteAllOnes());
  subscriptions_.clear();
  theView()->setBackgroundColor(paletteAllOnes());
  const auto remove = deleteButton();
  remove->setBackgroundColor(paletteClear());

  const auto mark = currentPageLine();
  mark->setBackgroundColor(paletteThemeColor7A());
  mark->setHidden(!isCurrentPage);
  mark->setBorderColor(paletteClear());
  mark->setBorderWidth(0);
  mark->setToolTip("Current Page");
  mark->setAccessibilityLabel("");
  mark->setAccessibilityHelp(std::nullopt);
  mark->setAccessibilityRole("");
  mark->setBoxType(NSBoxType::custom);

  labelText_ = title;
  setAccessibilityLabel("");
  setAccessibilityHelp(std::nullopt);
  setAccessibilityRole("");

  const auto goTo = String::format(NSLocalizedString("Go to Page %@, %@"), pageLabel, title);
  const auto titleView = titleButton();
  ButtonWithImageSpace::Setup setup;
  setup.title = title;
  setup.textColor = paletteBrighterText();
  setup.mouseOverTextColor = paletteBrighterText();
  setup.font = systemFont13();
  setup.toolTip = goTo;
  setup.maxRows = 1;
  setup.imageSpacing = 12;
  setup.horizontalBorder = 0;
  setup.backgroundColor = paletteClear();
  setup.mouseOverBackgroundColor = paletteDefaultBackground();
  setup.centered = false;
  setup.trailing = false;
  setup.imageHugsTitle = true;
  setup.image = tinted(NSImage::imageNamed("IconsBS Refreshbookmark"), paletteBrandPrimary());
  titleView->setup(setup);
  titleView->setAccessibilityLabel(String::format(
      NSLocalizedString(isCurrentPage ? "Currently on Page %@, %@" : "Go to Page %@, %@"), pageLabelText_, title));
  titleView->setAccessibilityHelp(std::nullopt);

  const auto page = this->pageLabel();
  auto paragraph = std::make_shared<NSMutableParagraphStyle>();
  paragraph->setAlignment(NSTextAlignment::right);
  paragraph->setLineBreakMode(NSLineBreakMode::byTruncatingTail);
  page->setAttributedStringValue(NSAttributedString(pageLabel, {{NSAttributedString::Key::paragraphStyle, paragraph},
                                                                {NSAttributedString::Key::font, systemFont11()},
                                                                {NSAttributedString::Key::foregroundColor,
                                                                 paletteLightText()}}));
  page->setLineBreakMode(NSLineBreakMode::byTruncatingTail);
  page->setToolTip(String::format(NSLocalizedString("Page %@"), pageLabel));
  page->setAccessibilityLabel("");
  page->setAccessibilityHelp(std::nullopt);
  page->setAccessibilityRole("");

  const auto line = bottomLine();
  if (showBottomLine) {
    line->setBorderColor(paletteHexDADADA());
    line->setBoxType(NSBoxType::custom);
    line->setFrameSize({line->frame().width(), 1});
    line->setHidden(false);
  } else {
    line->setHidden(true);
  }

  updateTrackingAreas();
  rebuildDeleteImages();
  remove->setImage(nullptr);
  const auto deleteText = String::format(NSLocalizedString("Delete %@ bookmark"), title);
  remove->setToolTip(deleteText);
  remove->setAccessibilityLabel(deleteText);
  remove->removeMouseTracking();
  remove->trackMouseForDelegate();

  bindEvents();
  updateTitleHeight();
  setItemResponders(std::vector<std::shared_ptr<NSView>>{titleView, remove});
}

void BookmarkItemCellView::updateTrackingAreas()
{
  // One area over the row, whatever earlier configures installed.
  const auto root = theView();
  root->removeOwnTrackingAreas();
  root->addOwnTrackingArea();
}

void BookmarkItemCellView::rebuildDeleteImages()
{
  deleteImage_ = makeDeleteImage(false);
  hovereddeleteImage_ = makeDeleteImage(true);
}

std::shared_ptr<NSImage> BookmarkItemCellView::makeDeleteImage(bool hovered)
{
  auto image = std::make_shared<NSImage>(NSSize{deleteIconSize, deleteIconSize});
  image->lockFocus();
  const auto context = NSGraphicsContext::current();
  const auto operation = context ? context->compositingOperation() : NSCompositingOperation::sourceOver;
  (hovered ? paletteAllOnes() : paletteHoverBackgroundColor())->setFill();
  NSRectFillUsingOperation({0, 0, deleteIconSize, deleteIconSize}, operation);
  if (hovered) {
    paletteDeleteBackground()->setFill();
    NSBezierPath::bezierPathWithOvalInRect({1, 1, 32, 32}).fill();
  }
  if (const auto glyph = tinted(NSImage::imageNamed("IconsEditingdelete"), paletteBrightText()))
    glyph->draw(NSRect{9, 8, 16, 17});
  image->unlockFocus();
  return image;
}

void BookmarkItemCellView::updateLayer()
{
  BasicTableCellView::updateLayer();
  rebuildDeleteImages();
}

void BookmarkItemCellView::layout()
{
  BasicTableCellView::layout();
  const auto title = titleButton();
  if (!title)
    return;
  // The engine places the title only after this pass: measure it at the width the row
  // leaves it.
  const CGFloat width = bounds().width() - titleLeading - 8 - pageLabelWidth - 4 - deleteIconSize - 8;
  if (width > 0 && title->frame().width() != width)
    title->setFrameSize({width, title->frame().height()});
  updateTitleHeight();
}

void BookmarkItemCellView::updateTitleHeight()
{
  const auto title = titleButton();
  const auto constraint = titleButtonHeightConstraint();
  if (!title || !constraint)
    return;
  const CGFloat height = std::max(minimumTitleHeight, title->heightForTitle(2));
  if (constraint->constant() != height)
    constraint->setConstant(height);
}

void BookmarkItemCellView::setDeleteHovered(bool hovered)
{
  deleteButton()->setImage(hovered ? hovereddeleteImage_ : deleteImage_);
  theView()->setBackgroundColor(hovered ? paletteAllOnes() : paletteHoverBackgroundColor());
}

void BookmarkItemCellView::setRowHovered(bool hovered)
{
  deleteButton()->setImage(hovered ? deleteImage_ : nullptr);
  theView()->setBackgroundColor(hovered ? paletteHoverBackgroundColor() : paletteAllOnes());
}

void BookmarkItemCellView::bindEvents()
{
  const std::weak_ptr<BookmarkItemCellView> weakSelf =
      std::static_pointer_cast<BookmarkItemCellView>(shared_from_this());
  const auto root = theView();
  const auto title = titleButton();
  const auto remove = deleteButton();
  const auto activate = [](BookmarkItemCellView& self) { call(self.actionMethod_); };
  subscriptions_.push_back(title->pressed().sink(weakSelf, activate));
  subscriptions_.push_back(pressed().sink(weakSelf, activate));
  subscriptions_.push_back(
      remove->pressed().sink(weakSelf, [](BookmarkItemCellView& self) { call(self.deleteMethod_); }));
  subscriptions_.push_back(
      root->enteredTrackingArea().sink(weakSelf, [](BookmarkItemCellView& self) { self.setDeleteHovered(false); }));
  subscriptions_.push_back(
      root->leftTrackingArea().sink(weakSelf, [](BookmarkItemCellView& self) { self.setRowHovered(false); }));
  subscriptions_.push_back(
      remove->enteredTrackingArea().sink(weakSelf, [](BookmarkItemCellView& self) { self.setDeleteHovered(true); }));
  subscriptions_.push_back(remove->focusChange().sink(weakSelf, [](BookmarkItemCellView& self, bool gained) {
    self.deleteButton()->setImage(gained ? self.deleteImage_ : nullptr);
  }));
  subscriptions_.push_back(remove->leftTrackingArea().sink(
      weakSelf, [](BookmarkItemCellView& self, NSPoint) { self.setRowHovered(true); }));
  subscriptions_.push_back(root->focusChange().sink(weakSelf, [](BookmarkItemCellView& self, bool gained) {
    if (gained)
      self.setDeleteHovered(false);
    else
      self.setRowHovered(false);
    animateFocusBorder(self.theView()->layer(), gained, 8);
  }));
  const auto itemFocus = [](BookmarkItemCellView& self, bool gained) {
    if (gained)
      self.setDeleteHovered(false);
    else
      self.setRowHovered(false);
  };
  subscriptions_.push_back(title->focusChange().sink(weakSelf, itemFocus));
  subscriptions_.push_back(remove->focusChange().sink(weakSelf, itemFocus));
  root->setOverrideTabHandling(true);
  subscriptions_.push_back(root->tabPressed().sink(weakSelf, [](BookmarkItemCellView& self) { call(self.tabMethod_); }));
  subscriptions_.push_back(
      root->backTabPressed().sink(weakSelf, [](BookmarkItemCellView& self) { call(self.backtabMethod_); }));
  // The kit's buttons take Tab themselves: the row's items hand it to the same callbacks,
  // so that Tab in the row never moves the window's key view directly.
  for (const std::shared_ptr<BasicButton>& item : {std::static_pointer_cast<BasicButton>(title), remove}) {
    item->setOverrideTabHandling(true);
    subscriptions_.push_back(
        item->tabPressed().sink(weakSelf, [](BookmarkItemCellView& self) { call(self.tabMethod_); }));
    subscriptions_.push_back(
        item->backTabPressed().sink(weakSelf, [](BookmarkItemCellView& self) { call(self.backtabMethod_); }));
  }
}

void BookmarkItemCellView::showAsCurrentPage()
{
  currentPageLine()->setHidden(false);
  titleButton()->setAccessibilityLabel(
      String::format(NSLocalizedString("Currently on Page %@, %@"), pageLabelText_, titleText_));
}

void BookmarkItemCellView::clearCurrentPage()
{
  currentPageLine()->setHidden(true);
  titleButton()->setAccessibilityLabel(
      String::format(NSLocalizedString("Go to Page %@, %@"), pageLabelText_, titleText_));
}
