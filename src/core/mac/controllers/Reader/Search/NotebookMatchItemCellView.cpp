#include "core/mac/controllers/Reader/Search/NotebookMatchItemCellView.h"

#include "core/mac/controllers/Reader/Search/ResultListParts.h"
#include "core/mac/controllers/Reader/Search/SearchTermText.h"
#include "core/mac/ui/PaletteColors.h"
#include "core/mac/ui/StandardFonts.h"
#include "core/mac/ui/boxes/BasicBox.h"
#include "core/mac/ui/images/BasicImageView.h"
#include "core/mac/ui/text/BasicTextField.h"
#include "core/mac/ui/text/NSAttributedStringMeasuring.h"
#include "core/mac/ui/views/BasicView.h"
#include "core/mac/ui/views/LayoutConstraintHelpers.h"
#include "core/mac/ui/views/Placed.h"
#include "core/shared/viewmodels/BookViewModel.h"
#include "core/shared/viewmodels/HighlightItem.h"
#include "platform/appkit/accessibility/NSAccessibilityConstants.h"
#include "platform/appkit/controls/NSTextField.h"
#include "platform/appkit/graphics/NSColor.h"
#include "platform/appkit/graphics/NSImage.h"
#include "platform/appkit/text/NSParagraphStyle.h"
#include "platform/appkit/views/NSLayoutAnchor.h"
#include "platform/appkit/views/NSLayoutConstraint.h"
#include "platform/appkit/views/NSWindow.h"
#include "platform/appkit/views/make.h"
#include "platform/foundation/Localization.h"
#include "platform/foundation/MainThread.h"
#include "platform/foundation/PersonNameComponentsFormatter.h"
#include "platform/foundation/StringFormat.h"
#include "platform/lexivane/books/Book.h"
#include "platform/lexivane/books/JQHighlighter.h"
#include "platform/reactive/operators/Merge.h"

namespace {

constexpr CGFloat textLeading = 36;
constexpr CGFloat barTop = 15;
constexpr CGFloat sharedBarTop = 42;

std::shared_ptr<BasicTextField> label()
{
  auto field = make<BasicTextField>(NSRect{0, 0, 100, 17});
  field->setBordered(false);
  field->setBezeled(false);
  field->setSelectable(false);
  field->setDrawsBackground(false);
  field->setEditable(false);
  return field;
}

} // namespace

NotebookMatchItemCellView::NotebookMatchItemCellView(NSRect frame) : BasicTableCellView(frame) {}

NotebookMatchItemCellView::NotebookMatchItemCellView(const NSCoder& coder) : BasicTableCellView(coder) {}

std::string NotebookMatchItemCellView::initials(const std::string& name)
{
  PersonNameComponentsFormatter formatter;
  formatter.style = PersonNameComponentsFormatter::Style::abbreviated;
  const auto components = formatter.personNameComponents(name);
  return components ? formatter.string(*components) : std::string();
}

std::shared_ptr<NotebookMatchItemCellView> NotebookMatchItemCellView::makeWithViews()
{
  auto cell = make<NotebookMatchItemCellView>(NSRect{0, 0, 340, 80});
  auto content = make<BasicView>(NSRect{0, 0, 340, 80});
  content->setTranslatesAutoresizingMaskIntoConstraints(false);
  cell->addSubview(content);
  auto picture = placed(content, make<BasicImageView>(NSRect{8, 12, 24, 24}));
  auto badge = placed(content, label());
  auto bar = placed(content, make<BasicBox>(NSRect{16, barTop, 4, 40}));
  bar->setWantsLayer(true);
  auto passage = placed(content, label());
  auto page = placed(content, NSTextField::labelWithString(""));
  auto noteIcon = placed(content, make<BasicImageView>(NSRect{0, 0, 14, 14}));
  auto note = placed(content, label());
  auto line = placed(content, make<BasicBox>(NSRect{0, 0, 4, 80}));
  line->setWantsLayer(true);
  auto bottom = placed(content, make<BasicBox>(NSRect{0, 79, 340, 1}));

  auto contentHeight = content->heightAnchor().constraintEqualToConstant(80);
  auto barTopConstraint = bar->topAnchor().constraintEqualTo(content->topAnchor(), barTop);
  auto passageTop = passage->topAnchor().constraintEqualTo(content->topAnchor(), barTop);
  auto passageHeight = passage->heightAnchor().constraintEqualToConstant(17);
  auto pageWidth = page->widthAnchor().constraintEqualToConstant(32);
  auto noteHeight = note->heightAnchor().constraintEqualToConstant(0);
  // The row's frame follows the content; in between the two may differ.
  auto bottomPin = cell->bottomAnchor().constraintEqualTo(content->bottomAnchor());
  bottomPin->setPriority(NSLayoutPriorityDefaultHigh);
  NSLayoutConstraint::activate({
      content->topAnchor().constraintEqualTo(cell->topAnchor()),
      content->leadingAnchor().constraintEqualTo(cell->leadingAnchor()),
      content->trailingAnchor().constraintEqualTo(cell->trailingAnchor()),
      bottomPin,
      contentHeight,
      picture->leadingAnchor().constraintEqualTo(content->leadingAnchor(), 8),
      picture->topAnchor().constraintEqualTo(content->topAnchor(), 12),
      picture->widthAnchor().constraintEqualToConstant(24),
      picture->heightAnchor().constraintEqualToConstant(24),
      badge->leadingAnchor().constraintEqualTo(content->leadingAnchor(), 6),
      badge->topAnchor().constraintEqualTo(content->topAnchor(), 12),
      badge->widthAnchor().constraintEqualToConstant(26),
      badge->heightAnchor().constraintEqualToConstant(20),
      bar->leadingAnchor().constraintEqualTo(content->leadingAnchor(), 16),
      barTopConstraint,
      bar->widthAnchor().constraintEqualToConstant(4),
      bar->bottomAnchor().constraintEqualTo(passage->bottomAnchor()),
      passage->leadingAnchor().constraintEqualTo(content->leadingAnchor(), textLeading),
      content->trailingAnchor().constraintEqualTo(passage->trailingAnchor(),
                                                  NotebookMatchItemCellView::textRoom - textLeading),
      passageTop,
      passageHeight,
      page->topAnchor().constraintEqualTo(passage->topAnchor()),
      content->trailingAnchor().constraintEqualTo(page->trailingAnchor(), 4),
      pageWidth,
      noteIcon->leadingAnchor().constraintEqualTo(content->leadingAnchor(), 16),
      noteIcon->topAnchor().constraintEqualTo(note->topAnchor(), 1),
      noteIcon->widthAnchor().constraintEqualToConstant(14),
      noteIcon->heightAnchor().constraintEqualToConstant(14),
      note->leadingAnchor().constraintEqualTo(passage->leadingAnchor()),
      note->trailingAnchor().constraintEqualTo(passage->trailingAnchor()),
      note->topAnchor().constraintEqualTo(passage->bottomAnchor(), 16),
      noteHeight,
      line->leadingAnchor().constraintEqualTo(content->leadingAnchor()),
      line->topAnchor().constraintEqualTo(content->topAnchor()),
      line->bottomAnchor().constraintEqualTo(content->bottomAnchor()),
      line->widthAnchor().constraintEqualToConstant(4),
      bottom->leadingAnchor().constraintEqualTo(content->leadingAnchor(), 16),
      bottom->trailingAnchor().constraintEqualTo(content->trailingAnchor()),
      bottom->bottomAnchor().constraintEqualTo(content->bottomAnchor()),
      bottom->heightAnchor().constraintEqualToConstant(1),
  });
  noteIcon->setImage(NSImage::imageNamed("note_inner"));
  cell->sharedByImageView_ = picture;
  cell->sharedByTextField_ = badge;
  cell->highlightColorLine_ = bar;
  cell->highlightColorLineTopConstraint_ = barTopConstraint;
  cell->highlightedText_ = passage;
  cell->highlightedTextTopConstraint_ = passageTop;
  cell->highlightedTextHeightConstraint_ = passageHeight;
  cell->pageLabel_ = page;
  cell->pageLabelWidthConstraint_ = pageWidth;
  cell->noteImageView_ = noteIcon;
  cell->noteTextField_ = note;
  cell->noteTextHeightConstraint_ = noteHeight;
  cell->currentPageLine_ = line;
  cell->bottomLine_ = bottom;
  cell->contentView_ = content;
  cell->contentViewHeightConstraint_ = contentHeight;
  return cell;
}

void NotebookMatchItemCellView::configure(const NSAttributedString& dateText, const std::string& text,
                                          const std::string& noteText, const std::shared_ptr<HighlightItem>& highlight,
                                          bool isCurrentPage, const std::string& searchTerm,
                                          const std::shared_ptr<BookViewModel>& bookViewModel, Callback resizedMethod,
                                          Callback actionMethod, Callback tabMethod, Callback backtabMethod)
{
  assertMainThread("NotebookMatchItemCellView.configure");
  subscriptions_.clear();
  setBackgroundColor(paletteAllOnes());
  contentView()->setBackgroundColor(paletteAllOnes());
  resizedMethod_ = std::move(resizedMethod);
  actionMethod_ = std::move(actionMethod);
  tabMethod_ = std::move(tabMethod);
  backtabMethod_ = std::move(backtabMethod);
  highlight_ = highlight;
  searchTerm_ = searchTerm;
  highlightedTextValue_ = text;
  noteText_ = noteText;
  auto passage = highlightedText();
  auto noteIcon = noteImageView();
  passage->setHidden(true);
  noteIcon->setHidden(true);

  const auto book = bookViewModel ? bookViewModel->book() : nullptr;
  const std::string pageText = book && highlight ? book->pageLabel(highlight->location()) : "";
  auto rightAligned = std::make_shared<NSMutableParagraphStyle>();
  rightAligned->setAlignment(NSTextAlignment::right);
  rightAligned->setLineBreakMode(NSLineBreakMode::byTruncatingTail);
  auto page = pageLabel();
  page->setAttributedStringValue(NSAttributedString(pageText, {{NSAttributedString::Key::paragraphStyle, rightAligned},
                                                               {NSAttributedString::Key::font, systemFont11()},
                                                               {NSAttributedString::Key::foregroundColor,
                                                                paletteLightText()}}));
  page->setToolTip(String::format(NSLocalizedString("Page %@"), pageText));
  page->setAccessibilityRole(NSAccessibilityStaticTextRole);
  page->setAccessibilityLabel(NSLocalizedString("Page: "));
  page->setAccessibilityHelp(std::nullopt);

  styleCurrentPageLine(*currentPageLine(), isCurrentPage);
  labelText_ = text;
  const auto highlighter = highlight ? highlight->highlighter() : nullptr;
  const std::string highlighterName = highlighter ? highlighter->getLabel() : "";
  const std::string date = dateText.string();
  if (noteText.empty()) {
    setAccessibilityLabel(
        pageText.empty()
            ? String::format(NSLocalizedString("%@ Highlight, created on: %@, highlighted text: %@"), highlighterName,
                             date, text)
            : String::format(NSLocalizedString("%@ Highlight, page %@, created on: %@, highlighted text: %@"),
                             highlighterName, pageText, date, text));
  } else {
    setAccessibilityLabel(
        pageText.empty()
            ? String::format(NSLocalizedString("%@ Highlight, created on: %@, highlighted text: %@, note text: %@"),
                             highlighterName, date, text, noteText)
            : String::format(
                  NSLocalizedString("%@ Highlight, page %@, created on: %@, highlighted text: %@, note text: %@"),
                  highlighterName, pageText, date, text, noteText));
  }
  passage->setHidden(false);
  passage->setToolTip(text);

  auto picture = sharedByImageView();
  auto badge = sharedByTextField();
  picture->setCornerRadius(4);
  badge->setCornerRadius(4);
  noteIcon->setAccessibilityRole("");

  auto note = noteTextField();
  if (!noteText.empty()) {
    noteIcon->setHidden(false);
    noteTextIn_ = noteText;
    note->setAttributedStringValue(searchTermText(searchTerm, highlight ? highlight->noteText() : noteText,
                                                  systemFont13(), paletteUnselectedButton(), boldSystemFont13(),
                                                  paletteBrandPrimary()));
    const std::string spoken = String::format(NSLocalizedString("Note text: %@"), noteText);
    note->setToolTip(spoken);
    note->setAccessibilityLabel(spoken);
    note->setHidden(false);
  } else {
    noteIcon->setHidden(true);
    note->setHidden(true);
    noteTextIn_.clear();
  }

  const auto color = highlight ? highlight->color() : nullptr;
  if (highlight && highlight->isSubscribed()) {
    const std::string sharer = highlight->publishedBy();
    picture->setHidden(true);
    highlightColorLineTopConstraint()->setConstant(sharedBarTop);
    auto centered = std::make_shared<NSMutableParagraphStyle>();
    centered->setAlignment(NSTextAlignment::center);
    badge->setAttributedStringValue(NSAttributedString(initials(sharer),
                                                       {{NSAttributedString::Key::paragraphStyle, centered},
                                                        {NSAttributedString::Key::font, systemFont13()},
                                                        {NSAttributedString::Key::foregroundColor,
                                                         paletteBrighterText()}}));
    badge->setDrawsBackground(true);
    badge->setBackgroundColor(color);
    badge->setHidden(false);
    const std::string tip = sharer + " - " + highlighterName;
    picture->setToolTip(tip);
    badge->setToolTip(tip);
  } else {
    picture->setHidden(true);
    badge->setHidden(true);
    highlightColorLineTopConstraint()->setConstant(barTop);
  }

  auto bar = highlightColorLine();
  bar->setBackgroundColor(color);
  bar->setBorderColor(NSColor::clear());
  bar->setBorderWidth(0);
  bar->setToolTip(highlighterName);
  bar->setAccessibilityLabel(highlighterName);
  bar->setBoxType(NSBoxType::custom);
  auto bottom = bottomLine();
  styleBottomLine(*bottom);
  bottom->setHidden(false);

  layoutHeights();
  setItemResponders(std::vector<std::shared_ptr<NSView>>{});
  contentView()->addOwnTrackingArea();
  bindTrackingAndKeys();
}

void NotebookMatchItemCellView::bindTrackingAndKeys()
{
  std::weak_ptr<NotebookMatchItemCellView> weakSelf =
      std::static_pointer_cast<NotebookMatchItemCellView>(shared_from_this());
  using Self = NotebookMatchItemCellView;
  auto content = contentView();
  subscriptions_.push_back(
      Observable<void>::merge(content->pressed(), highlightedText()->pressed(), noteTextField()->pressed(), pressed())
          .sink(weakSelf, [](Self& self) {
            if (self.actionMethod_)
              self.actionMethod_();
          }));
  subscriptions_.push_back(content->enteredTrackingArea().sink(
      weakSelf, [](Self& self) { self.contentView()->setBackgroundColor(paletteHoverBackgroundColor()); }));
  subscriptions_.push_back(content->leftTrackingArea().sink(
      weakSelf, [](Self& self) { self.contentView()->setBackgroundColor(paletteAllOnes()); }));
  content->setOverrideTabHandling(true);
  subscriptions_.push_back(content->tabPressed().sink(weakSelf, [](Self& self) {
    if (self.tabMethod_)
      self.tabMethod_();
  }));
  subscriptions_.push_back(content->backTabPressed().sink(weakSelf, [](Self& self) {
    if (self.backtabMethod_)
      self.backtabMethod_();
  }));
}

void NotebookMatchItemCellView::layoutHeights()
{
  auto passage = highlightedText();
  auto passageHeightConstraint = highlightedTextHeightConstraint();
  if (!passage || !passageHeightConstraint)
    return;
  const CGFloat width = frame().width() - textRoom;
  const CGFloat top = highlightedTextTopConstraint()->constant();
  CGFloat total = top;
  const auto shown = searchTermExcerpt(searchTerm_, highlightedTextValue_, maxPassageLines, systemFont13(), width,
                                       paletteBrightText(), boldSystemFont13(), paletteBrandPrimary());
  passage->setAttributedStringValue(shown);
  CGFloat passageHeight = height(shown, width, maxPassageLines);
  const CGFloat bar = highlightColorLineTopConstraint()->constant();
  // A short passage beside a bar that starts lower still reaches 15 points past its top.
  if (top + passageHeight <= bar + 15)
    passageHeight = bar + 15 - top;
  passage->setFrameSize({width, passageHeight});
  total += passageHeight + 16;
  if (!noteTextIn_.empty()) {
    auto note = noteTextField();
    const CGFloat noteHeight = height(note->attributedStringValue(), width, 0);
    noteTextHeightConstraint()->setConstant(noteHeight);
    total += noteHeight + 16;
    note->setFrameSize({width, noteHeight});
  }
  contentViewHeightConstraint()->setConstant(total);
  passageHeightConstraint->setConstant(passageHeight);
}

void NotebookMatchItemCellView::setFrame(NSRect newFrame)
{
  const CGFloat before = frame().width();
  BasicTableCellView::setFrame(newFrame);
  if (newFrame.width() != before && highlight_)
    layoutHeights();
}

bool NotebookMatchItemCellView::becomeFirstResponder()
{
  const bool became = BasicTableCellView::becomeFirstResponder();
  if (became)
    if (auto shownIn = window()) {
      shownIn->makeKeyWindow();
      focusFirstResponder();
    }
  return became;
}

void NotebookMatchItemCellView::setCurrentPage()
{
  currentPageLine()->setHidden(false);
  setAccessibilityLabel(currentPageLabel(labelText_));
}

void NotebookMatchItemCellView::clearCurrentPage()
{
  currentPageLine()->setHidden(true);
  setAccessibilityLabel(labelText_);
}
