#include "core/mac/controllers/Reader/HighlightsAndNotes/AnnotationItemCellView.h"

#include "core/mac/controllers/Reader/HighlightsAndNotes/AnnotationMenuCoordinator.h"
#include "core/mac/ui/PaletteColors.h"
#include "core/mac/ui/popups/PopupWindows.h"
#include "core/mac/ui/tables/RowHeights.h"
#include "core/mac/ui/StandardFonts.h"
#include "core/mac/ui/boxes/BasicBox.h"
#include "core/mac/ui/buttons/BasicButton.h"
#include "core/mac/ui/images/BasicImageView.h"
#include "core/mac/ui/images/NSImageHelpers.h"
#include "core/mac/ui/text/BasicTextField.h"
#include "core/mac/ui/text/NSAttributedStringMeasuring.h"
#include "core/mac/ui/text/TextViews.h"
#include "core/mac/ui/views/BasicView.h"
#include "core/mac/ui/views/InOwnLookLater.h"
#include "core/mac/ui/views/LayoutConstraintHelpers.h"
#include "core/shared/viewmodels/BookViewModel.h"
#include "core/shared/viewmodels/HighlightItem.h"
#include "platform/appkit/accessibility/NSAccessibilityConstants.h"
#include "platform/appkit/app/NSApplication.h"
#include "platform/appkit/app/NSWorkspace.h"
#include "platform/appkit/controls/NSBox.h"
#include "platform/appkit/controls/NSImageView.h"
#include "platform/appkit/controls/NSScrollView.h"
#include "platform/appkit/controls/NSTextField.h"
#include "platform/appkit/graphics/NSBezierPath.h"
#include "platform/appkit/graphics/NSColor.h"
#include "platform/appkit/graphics/NSFont.h"
#include "platform/appkit/graphics/NSGraphics.h"
#include "platform/appkit/graphics/NSGraphicsContext.h"
#include "platform/appkit/graphics/NSImage.h"
#include "platform/appkit/text/NSAttributedString.h"
#include "platform/appkit/text/NSParagraphStyle.h"
#include "platform/appkit/views/NSEvent.h"
#include "platform/appkit/views/NSLayoutAnchor.h"
#include "platform/appkit/views/NSLayoutConstraint.h"
#include "platform/appkit/views/NSWindow.h"
#include "platform/appkit/views/make.h"
#include "platform/foundation/Localization.h"
#include "platform/foundation/MainThread.h"
#include "platform/foundation/PersonNameComponentsFormatter.h"
#include "platform/foundation/StringFormat.h"
#include "platform/lexivane/books/Book.h"
#include "platform/lexivane/books/JQHighlightCollection.h"
#include "platform/lexivane/books/JQHighlighter.h"
#include "platform/reactive/operators/Merge.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr CGFloat passageTop = 35;
constexpr CGFloat minimumPassage = 17;
constexpr CGFloat textInsets = 76; // the passage and the note stand 24 in from the left, 52 from the right

std::shared_ptr<NSMutableParagraphStyle> wrapping()
{
  auto style = std::make_shared<NSMutableParagraphStyle>();
  style->setAlignment(NSTextAlignment::natural);
  style->setLineBreakMode(NSLineBreakMode::byWordWrapping);
  return style;
}

NSAttributedString text(const std::string& value, const std::shared_ptr<NSMutableParagraphStyle>& style,
                        const std::shared_ptr<NSColor>& colour)
{
  return NSAttributedString(value, {{NSAttributedString::Key::paragraphStyle, style},
                                    {NSAttributedString::Key::foregroundColor, colour},
                                    {NSAttributedString::Key::font, systemFont13()}});
}

// The field's text, every run in the colour.
void recolour(NSTextField& field, const std::shared_ptr<NSColor>& colour)
{
  NSMutableAttributedString recoloured(field.attributedStringValue());
  recoloured.addAttribute(NSAttributedString::Key::foregroundColor, colour, {0, recoloured.length()});
  field.setAttributedStringValue(recoloured);
}

std::string highlighterLabel(const HighlightItem& item)
{
  const auto highlighter = item.highlighter();
  return highlighter ? highlighter->getLabel() : std::string();
}

std::string initials(const std::string& name)
{
  PersonNameComponentsFormatter formatter;
  formatter.style = PersonNameComponentsFormatter::Style::abbreviated;
  const auto components = formatter.personNameComponents(name);
  return components ? formatter.string(*components) : std::string();
}

template <class T>
std::shared_ptr<T> placed(NSView& in, std::shared_ptr<T> view)
{
  view->setTranslatesAutoresizingMaskIntoConstraints(false);
  in.addSubview(view);
  return view;
}

} // namespace

AnnotationItemCellView::AnnotationItemCellView(NSRect frame) : BasicTableCellView(frame) { setDefaults(); }

AnnotationItemCellView::AnnotationItemCellView(const NSCoder& coder) : BasicTableCellView(coder) { setDefaults(); }

void AnnotationItemCellView::setDefaults()
{
  threeDotImage_ = NSImage::imageNamed("3-dot_menu");
  hoveredThreeDotImage_ = NSImage::imageNamed("3-dot_menu");
  selectedThreeDotImage_ = NSImage::imageNamed("3-dot_menu");
  trailingImageToolTip_ = NSLocalizedString("More Options");
  paragraphStyle_ = std::make_shared<NSMutableParagraphStyle>();
  centerParagraphStyle_ = std::make_shared<NSMutableParagraphStyle>();
  wrappingParagraphStyle_ = std::make_shared<NSMutableParagraphStyle>();
}

std::shared_ptr<AnnotationItemCellView> AnnotationItemCellView::makeWithViews()
{
  auto cell = make<AnnotationItemCellView>(NSRect{0, 0, 308, 120});
  auto body = placed(*cell, make<BasicView>(NSRect{0, 0, 308, 120}));
  auto bodyHeight = body->heightAnchor().constraintEqualToConstant(120);
  body->setAcceptsFirst(true);

  auto bar = placed(*body, make<BasicBox>(NSRect{0, 0, 4, 60}));
  bar->setWantsLayer(true);
  auto barTop = bar->topAnchor().constraintEqualTo(body->topAnchor(), 15);
  auto badge = placed(*body, make<BasicTextField>(NSRect{0, 0, 28, 22}));
  badge->setEditable(false);
  badge->setBordered(false);
  badge->setBezeled(false);
  auto badgeImage = placed(*body, make<BasicImageView>(NSRect{0, 0, 28, 22}));
  auto date = placed(*body, NSTextField::labelWithString(""));
  auto page = placed(*body, NSTextField::labelWithString(""));
  auto pageWidth = page->widthAnchor().constraintEqualToConstant(90);
  auto options = placed(*body, make<BasicButton>(NSRect{0, 0, 32, 32}));
  options->setBordered(false);
  auto passage = placed(*body, make<BasicTextField>(NSRect{0, 0, 232, 17}));
  passage->setEditable(false);
  passage->setBordered(false);
  passage->setBezeled(false);
  passage->setDrawsBackground(false);
  auto passageTopConstraint = passage->topAnchor().constraintEqualTo(body->topAnchor(), passageTop);
  auto passageHeight = passage->heightAnchor().constraintEqualToConstant(17);
  auto noteIcon = placed(*body, make<NSImageView>(NSRect{0, 0, 16, 16}));
  noteIcon->setImage(NSImage::imageNamed("note_inner"));
  auto note = placed(*body, make<BasicTextField>(NSRect{0, 0, 232, 17}));
  note->setEditable(false);
  note->setBordered(false);
  note->setBezeled(false);
  note->setDrawsBackground(false);
  auto noteHeight = note->heightAnchor().constraintEqualToConstant(0);
  auto caption = placed(*body, NSTextField::labelWithString(""));
  auto editorScroll = placed(*body, make<NSScrollView>(NSRect{0, 0, 232, 48}));
  editorScroll->setHasVerticalScroller(true);
  editorScroll->setAutohidesScrollers(true);
  auto editor = make<FocusEventTextView>(NSRect{0, 0, 232, 48});
  editorScroll->setDocumentView(editor);
  auto editorHeight = editorScroll->heightAnchor().constraintEqualToConstant(0);
  auto editorLine = placed(*body, make<NSBox>(NSRect{0, 0, 232, 1}));
  auto save = placed(*body, make<BasicButton>(NSRect{0, 0, 24, 24}));
  save->setBordered(false);
  auto cancel = placed(*body, make<BasicButton>(NSRect{0, 0, 24, 24}));
  cancel->setBordered(false);
  auto marker = placed(*body, make<BasicBox>(NSRect{0, 0, 4, 60}));
  marker->setWantsLayer(true);
  auto line = placed(*body, make<NSBox>(NSRect{0, 0, 308, 1}));

  NSLayoutConstraint::activate({
      body->topAnchor().constraintEqualTo(cell->topAnchor()),
      body->leadingAnchor().constraintEqualTo(cell->leadingAnchor()),
      body->trailingAnchor().constraintEqualTo(cell->trailingAnchor()),
      // The row is as tall as its body.
      body->bottomAnchor().constraintEqualTo(cell->bottomAnchor()),
      bodyHeight,
      barTop,
      bar->leadingAnchor().constraintEqualTo(body->leadingAnchor(), 10),
      bar->widthAnchor().constraintEqualToConstant(4),
      body->bottomAnchor().constraintEqualTo(bar->bottomAnchor(), 15),
      badge->topAnchor().constraintEqualTo(body->topAnchor(), 12),
      badge->leadingAnchor().constraintEqualTo(body->leadingAnchor(), 2),
      badge->widthAnchor().constraintEqualToConstant(20),
      badge->heightAnchor().constraintEqualToConstant(22),
      badgeImage->topAnchor().constraintEqualTo(badge->topAnchor()),
      badgeImage->leadingAnchor().constraintEqualTo(badge->leadingAnchor()),
      badgeImage->widthAnchor().constraintEqualToConstant(20),
      badgeImage->heightAnchor().constraintEqualToConstant(22),
      date->topAnchor().constraintEqualTo(body->topAnchor(), 12),
      date->leadingAnchor().constraintEqualTo(body->leadingAnchor(), 24),
      page->topAnchor().constraintEqualTo(body->topAnchor(), 12),
      page->trailingAnchor().constraintEqualTo(options->leadingAnchor(), -8),
      pageWidth,
      options->topAnchor().constraintEqualTo(body->topAnchor(), 4),
      body->trailingAnchor().constraintEqualTo(options->trailingAnchor(), 8),
      options->widthAnchor().constraintEqualToConstant(32),
      options->heightAnchor().constraintEqualToConstant(32),
      passageTopConstraint,
      passage->leadingAnchor().constraintEqualTo(body->leadingAnchor(), 24),
      body->trailingAnchor().constraintEqualTo(passage->trailingAnchor(), 52),
      passageHeight,
      note->topAnchor().constraintEqualTo(passage->bottomAnchor(), 16),
      note->leadingAnchor().constraintEqualTo(body->leadingAnchor(), 24),
      body->trailingAnchor().constraintEqualTo(note->trailingAnchor(), 52),
      noteHeight,
      noteIcon->topAnchor().constraintEqualTo(note->topAnchor()),
      body->trailingAnchor().constraintEqualTo(noteIcon->trailingAnchor(), 20),
      noteIcon->widthAnchor().constraintEqualToConstant(16),
      noteIcon->heightAnchor().constraintEqualToConstant(16),
      caption->topAnchor().constraintEqualTo(passage->bottomAnchor(), 16),
      caption->leadingAnchor().constraintEqualTo(body->leadingAnchor(), 24),
      editorScroll->topAnchor().constraintEqualTo(caption->bottomAnchor(), 2),
      editorScroll->leadingAnchor().constraintEqualTo(body->leadingAnchor(), 24),
      body->trailingAnchor().constraintEqualTo(editorScroll->trailingAnchor(), 52),
      editorHeight,
      editorLine->topAnchor().constraintEqualTo(editorScroll->bottomAnchor()),
      editorLine->leadingAnchor().constraintEqualTo(editorScroll->leadingAnchor()),
      editorLine->trailingAnchor().constraintEqualTo(editorScroll->trailingAnchor()),
      editorLine->heightAnchor().constraintEqualToConstant(1),
      save->topAnchor().constraintEqualTo(editorScroll->topAnchor()),
      body->trailingAnchor().constraintEqualTo(save->trailingAnchor(), 14),
      save->widthAnchor().constraintEqualToConstant(24),
      save->heightAnchor().constraintEqualToConstant(24),
      cancel->topAnchor().constraintEqualTo(save->bottomAnchor(), 6),
      cancel->trailingAnchor().constraintEqualTo(save->trailingAnchor()),
      cancel->widthAnchor().constraintEqualToConstant(24),
      cancel->heightAnchor().constraintEqualToConstant(24),
      marker->topAnchor().constraintEqualTo(body->topAnchor(), 4),
      body->bottomAnchor().constraintEqualTo(marker->bottomAnchor(), 4),
      marker->trailingAnchor().constraintEqualTo(body->trailingAnchor()),
      marker->widthAnchor().constraintEqualToConstant(4),
      line->leadingAnchor().constraintEqualTo(body->leadingAnchor()),
      line->trailingAnchor().constraintEqualTo(body->trailingAnchor()),
      line->bottomAnchor().constraintEqualTo(body->bottomAnchor()),
      line->heightAnchor().constraintEqualToConstant(1),
  });

  cell->sharedByImageView_ = badgeImage;
  cell->sharedByTextField_ = badge;
  cell->highlightColorLine_ = bar;
  cell->highlightColorLineTopConstraint_ = barTop;
  cell->dateLabel_ = date;
  cell->pageLabel_ = page;
  cell->pageLabelWidthConstraint_ = pageWidth;
  cell->optionsButton_ = options;
  cell->highlightedText_ = passage;
  cell->highlightedTextTopConstraint_ = passageTopConstraint;
  cell->highlightedTextHeightConstraint_ = passageHeight;
  cell->noteImageView_ = noteIcon;
  cell->noteEditLabel_ = caption;
  cell->noteEditScrollView_ = editorScroll;
  cell->noteEditTextView_ = editor;
  cell->lineBelowNoteEdit_ = editorLine;
  cell->scrollViewHeightConstraint_ = editorHeight;
  cell->noteTextField_ = note;
  cell->noteTextHeightConstraint_ = noteHeight;
  cell->saveButton_ = save;
  cell->cancelButton_ = cancel;
  cell->currentPageLine_ = marker;
  cell->bottomLine_ = line;
  cell->contentView_ = body;
  cell->contentViewHeightConstraint_ = bodyHeight;
  return cell;
}

AnnotationItemCellView::Heights AnnotationItemCellView::calculateHeights(const std::string& highlightedText,
                                                                         const std::string& noteText, CGFloat width)
{
  const CGFloat w = width - textInsets;
  const auto style = wrapping();
  Heights heights;
  heights.highlightHeight = height(text(highlightedText, style, paletteBrightText()), w, 6);
  heights.contentHeight = heights.highlightHeight + 16 + 35;
  if (!noteText.empty()) {
    heights.noteHeight = height(text(noteText, style, paletteUnselectedButton()), w, 0);
    heights.contentHeight += heights.noteHeight + 16;
  }
  return heights;
}

void AnnotationItemCellView::configure(const NSAttributedString& dateText, const std::string& highlightedTextValue,
                                       bool noteIsMine, const std::string& noteText, Heights heights,
                                       bool noteEditable, const std::shared_ptr<HighlightItem>& highlightItem,
                                       bool isCurrentPage, const std::shared_ptr<BookViewModel>& bookViewModel,
                                       Callbacks callbacks)
{
  assertMainThread("AnnotationItemCellView.configure");
  // A row reused while its editor holds unsaved text: the text goes to its highlight
  // first, or a reload while typing would lose it.
  saveUnsavedEdit();
  // A menu still open on the row's last highlight (deleted meanwhile, or the row reused
  // for another) closes: its items would act on whatever the row shows now.
  if (annotationMenuCoordinator_ && annotationMenuCoordinator_->popupShowing() &&
      annotationMenuCoordinator_->currentPopup())
    annotationMenuCoordinator_->currentPopup()->close();

  setBackgroundColor(paletteAllOnes());
  callbacks_ = std::move(callbacks);
  highlightItem_ = highlightItem;
  noteEditable_ = noteEditable;
  makeImages();
  saveButton()->setBackgroundColor(paletteBrandPrimary());
  cancelButton()->setBackgroundColor(paletteBrandPrimary());

  highlightedTextHeightConstraint()->setConstant(std::max(minimumPassage, heights.highlightHeight));
  noteTextHeightConstraint()->setConstant(heights.noteHeight);
  contentViewHeightConstraint()->setConstant(heights.contentHeight);

  dateText_ = dateText;
  highlightedTextValue_ = highlightedTextValue;
  noteIsMine_ = noteIsMine;
  noteText_ = noteText;

  sharedByImageView()->setCornerRadius(4);
  sharedByTextField()->setCornerRadius(4);
  cancelButton()->setCornerRadius(6);
  saveButton()->setCornerRadius(6);

  auto caption = noteEditLabel();
  caption->setHidden(true);
  caption->setAttributedStringValue(NSAttributedString(
      NSLocalizedString("Note"),
      {{NSAttributedString::Key::foregroundColor, paletteLightText()}, {NSAttributedString::Key::font, boldSystemFont12()}}));
  noteEditScrollView()->setHidden(true);
  lineBelowNoteEdit()->setHidden(true);

  paragraphStyle_->setAlignment(NSTextAlignment::right);
  paragraphStyle_->setLineBreakMode(NSLineBreakMode::byTruncatingTail);
  centerParagraphStyle_->setAlignment(NSTextAlignment::center);

  std::string pageText;
  if (bookViewModel && bookViewModel->book() && highlightItem && highlightItem->collection)
    pageText = bookViewModel->book()->pageLabel(highlightItem->collection->getBookLocation(highlightItem->token));

  auto page = pageLabel();
  page->setAttributedStringValue(NSAttributedString(pageText, {{NSAttributedString::Key::paragraphStyle, paragraphStyle_},
                                                               {NSAttributedString::Key::foregroundColor, paletteLightText()},
                                                               {NSAttributedString::Key::font, systemFont11()}}));
  page->setLineBreakMode(NSLineBreakMode::byTruncatingTail);
  page->setToolTip(String::format(NSLocalizedString("Page %@"), pageText));
  page->setAccessibilityRole(NSAccessibilityStaticTextRole);
  page->setAccessibilityLabel(NSLocalizedString("Page: "));
  page->setAccessibilityHelp(std::nullopt);

  auto marker = currentPageLine();
  marker->setBackgroundColor(paletteThemeColor7A());
  marker->setHidden(!isCurrentPage);
  marker->setBorderColor(paletteClear());
  marker->setBorderWidth(0);
  marker->setToolTip("Current Page");
  marker->setAccessibilityLabel("Current Page");
  marker->setBoxType(NSBoxType::custom);

  noteEditTextView_->setAccessibilityLabel(NSLocalizedString("Highlight note"));
  noteEditTextView_->setTextColor(paletteNormalText());

  const std::string label = highlightItem ? highlighterLabel(*highlightItem) : std::string();
  const std::string date = dateText.string();
  if (!noteText.empty())
    labelText_ = pageText.empty()
                     ? String::format(NSLocalizedString("%@ Highlight, created on: %@, highlighted text: %@, note text: %@"),
                                      label, date, highlightedTextValue, noteText)
                     : String::format(NSLocalizedString(
                                          "%@ Highlight, page %@, created on: %@, highlighted text: %@, note text: %@"),
                                      label, pageText, date, highlightedTextValue, noteText);
  else
    labelText_ = pageText.empty()
                     ? String::format(NSLocalizedString("%@ Highlight, created on: %@, highlighted text: %@"), label,
                                      date, highlightedTextValue)
                     : String::format(NSLocalizedString("%@ Highlight, page %@, created on: %@, highlighted text: %@"),
                                      label, pageText, date, highlightedTextValue);
  setAccessibilityLabel(isCurrentPage ? String::format("%@ - %@", labelText_, NSLocalizedString("Current Page"))
                                      : labelText_);

  inEditMode_ = false;
  textsEmphasised_ = false;
  auto dateView = dateLabel();
  dateView->setAttributedStringValue(dateText);
  dateView->setHidden(false);
  dateView->setAccessibilityLabel(NSLocalizedString("created date"));

  auto options = optionsButton();
  options->setImage(threeDotImage_);
  options->setHidden(false);
  options->setToolTip(trailingImageToolTip_);
  options->setAccessibilityLabel(trailingImageToolTip_);
  options->setAccessibilityHelp(std::nullopt);
  options->trackMouseForDelegate();

  wrappingParagraphStyle_->setAlignment(NSTextAlignment::natural);
  wrappingParagraphStyle_->setLineBreakMode(NSLineBreakMode::byWordWrapping);
  auto passage = highlightedText();
  passage->setAttributedStringValue(text(highlightedTextValue, wrappingParagraphStyle_, paletteBrightText()));
  passage->setHidden(false);
  passage->setToolTip(highlightedTextValue);

  noteImageView()->setAccessibilityRole("");
  savedNoteText_ = noteText;
  if (!noteText.empty()) {
    noteImageView()->setHidden(false);
    noteTextIn_ = noteText;
    noteEditTextView_->setString(noteText);
    noteEditTextView_->setToolTip(noteText);
    noteEditTextView_->setEditable(noteEditable);
    showNote(highlightItem ? highlightItem->noteText() : noteText);
  } else {
    noteImageView()->setHidden(true);
    noteTextIn_.clear();
    noteTextField()->setHidden(true);
  }

  auto bar = highlightColorLine();
  bar->setBackgroundColor(highlightItem ? highlightItem->color() : paletteClear());
  bar->setBorderColor(paletteClear());
  bar->setBorderWidth(0);
  bar->setToolTip(label);
  bar->setAccessibilityLabel(label);
  bar->setBoxType(NSBoxType::custom);
  bar->setAccessibilityRole(NSAccessibilityImageRole);

  auto badge = sharedByTextField();
  sharedByImageView()->setHidden(true);
  if (noteIsMine) {
    badge->setHidden(true);
    highlightColorLineTopConstraint()->setConstant(15);
  } else {
    const std::string sharer = highlightItem ? highlightItem->publishedBy() : std::string();
    highlightColorLineTopConstraint()->setConstant(42);
    badge->setAttributedStringValue(NSAttributedString(
        initials(sharer), {{NSAttributedString::Key::paragraphStyle, centerParagraphStyle_},
                           {NSAttributedString::Key::foregroundColor, paletteBrighterText()},
                           {NSAttributedString::Key::font, systemFont13()}}));
    badge->setBackgroundColor(highlightItem ? highlightItem->color() : paletteClear());
    badge->setDrawsBackground(true);
    badge->setHidden(false);
    badge->setToolTip(sharer + " - " + label);
    bar->setToolTip(sharer + " - " + label);
  }

  saveButton()->setHidden(true);
  cancelButton()->setHidden(true);
  updateOptionsButtonVisibility();
  saveButton()->setAccessibilityLabel(NSLocalizedString("Save"));
  cancelButton()->setAccessibilityLabel(NSLocalizedString("Cancel"));

  auto line = bottomLine();
  line->setBorderColor(paletteHexDADADA());
  line->setBoxType(NSBoxType::custom);
  line->setFrameSize({line->frame().width(), 1});
  line->setHidden(false);

  updateHeights();
  updateResponders(nullptr);
  setInitialResponder(window().get());
  setBackgroundColor(paletteAllOnes());
  contentView()->setBackgroundColor(paletteAllOnes());
  contentView()->addOwnTrackingArea();
  bindEvents();
}

void AnnotationItemCellView::showNote(const std::string& note)
{
  auto field = noteTextField();
  field->setAttributedStringValue(
      text(note, wrappingParagraphStyle_, textsEmphasised_ ? NSColor::white() : paletteUnselectedButton()));
  const auto tip = String::format(NSLocalizedString("Note text: %@"), note);
  field->setToolTip(tip);
  field->setAccessibilityLabel(tip);
  field->setHidden(false);
}

void AnnotationItemCellView::saveUnsavedEdit()
{
  if (!inEditMode_ || !noteEditable_ || !highlightItem_ || !callbacks_.saveMethod)
    return;
  const std::string typed = noteEditTextView_->string();
  if (typed != savedNoteText_)
    callbacks_.saveMethod(typed, highlightItem_);
}

void AnnotationItemCellView::updateHeights()
{
  auto passage = highlightedText();
  if (!passage)
    return;
  const CGFloat w = frame().width() - textInsets;
  CGFloat total = highlightedTextTopConstraint()->constant();
  const CGFloat h = std::max(minimumPassage, height(passage->attributedStringValue(), w, 6));
  if (highlightedTextHeightConstraint()->constant() != h) {
    highlightedTextHeightConstraint()->setConstant(h);
    passage->setFrameSize({w, h});
  }
  total += h + 16;
  auto note = noteTextField();
  if (inEditMode_) {
    const CGFloat editorWidth = noteEditTextView_->frame().width() - 5;
    CGFloat e = height(noteEditTextView_->attributedString(), editorWidth, 0);
    const CGFloat m = (std::round(systemFont13()->boundingRectForFont().height()) + 1) * 3;
    e = std::max(e, m);
    lineBelowNoteEdit()->setHidden(true);
    noteEditScrollView()->setBorderType(NSBorderType::lineBorder);
    CGFloat s = e;
    if (!noteTextIn_.empty())
      s = std::max(e, height(note->attributedStringValue(), w, 0));
    total += s + 16 + noteEditLabel()->frame().height();
    if (scrollViewHeightConstraint()->constant() != e)
      scrollViewHeightConstraint()->setConstant(e);
  } else if (!noteTextIn_.empty()) {
    const CGFloat n = height(note->attributedStringValue(), w, 0);
    total += n + 16;
    if (noteTextHeightConstraint()->constant() != n) {
      noteTextHeightConstraint()->setConstant(n);
      note->setFrameSize({w, n});
    }
  }
  if (contentViewHeightConstraint()->constant() != total) {
    contentViewHeightConstraint()->setConstant(total);
    // The list measured the row when it made it: the note's editor opening or closing
    // changes its height.
    noteRowHeightLater(*this);
  }
}

void AnnotationItemCellView::setFrame(NSRect newFrame)
{
  const CGFloat before = frame().width();
  BasicTableCellView::setFrame(newFrame);
  if (newFrame.width() != before)
    updateHeights();
}

bool AnnotationItemCellView::becomeFirstResponder()
{
  const bool accepted = BasicTableCellView::becomeFirstResponder();
  if (accepted) {
    if (auto shown = window()) {
      shown->makeKeyWindow();
      focusFirstResponder();
    }
  }
  return accepted;
}

void AnnotationItemCellView::viewDidChangeEffectiveAppearance()
{
  BasicTableCellView::viewDidChangeEffectiveAppearance();
  inOwnLookLater(std::weak_ptr<AnnotationItemCellView>(std::static_pointer_cast<AnnotationItemCellView>(shared_from_this())),
                 [](AnnotationItemCellView& self) { self.makeImages(); });
}

// Editing

void AnnotationItemCellView::setEditMode(bool on)
{
  std::shared_ptr<NSView> focus;
  if (on && noteEditable_) {
    noteImageView()->setHidden(true);
    noteEditTextView_->setString(noteTextField()->stringValue());
    noteEditScrollView()->setBorderType(NSBorderType::noBorder);
    noteEditScrollView()->setHidden(false);
    noteEditLabel()->setHidden(false);
    saveButton()->setHidden(false);
    cancelButton()->setHidden(false);
    noteEditTextView_->setEditable(true);
    noteTextField()->setHidden(true);
    if (auto shown = window()) {
      shown->makeKeyWindow();
      shown->makeFirstResponder(noteEditTextView_);
    }
    focus = noteEditTextView_;
    inEditMode_ = true;
  } else {
    inEditMode_ = false;
    noteEditScrollView()->setHidden(true);
    noteEditLabel()->setHidden(true);
    lineBelowNoteEdit()->setHidden(true);
    saveButton()->setHidden(true);
    cancelButton()->setHidden(true);
    noteTextField()->setHidden(false);
    noteImageView()->setHidden(noteEditTextView_->string().empty());
  }
  if (!inEditMode_)
    scrollViewHeightConstraint()->setConstant(0);
  updateHeights();
  updateResponders(focus);
  if (highlightItem_ && callbacks_.focusMethod)
    callbacks_.focusMethod(highlightItem_);
}

void AnnotationItemCellView::saveNote()
{
  if (!noteEditable_)
    return;
  const std::string typed = noteEditTextView_->string();
  if (typed.empty() && savedNoteText_.empty()) {
    cancelEdit();
    return;
  }
  noteEditTextView_->setToolTip(typed);
  if (!highlightItem_)
    return;
  // A note that could not be kept (the person is told why) stays in the editor.
  if (callbacks_.saveMethod && !callbacks_.saveMethod(typed, highlightItem_))
    return;
  // Hiding the editor below takes its focus away: that must not save a second time.
  inEditMode_ = false;
  savedNoteText_ = typed;
  noteTextIn_ = typed;
  showNote(typed);
  noteEditTextView_->setString(typed);
  noteEditTextView_->setToolTip(typed);
  noteEditScrollView()->setHidden(true);
  noteEditLabel()->setHidden(true);
  lineBelowNoteEdit()->setHidden(true);
  setEditMode(false);
}

void AnnotationItemCellView::cancelEdit()
{
  setEditMode(false);
  if (noteEditable_ && noteEditTextView_->string().empty()) {
    noteImageView()->setHidden(true);
    noteEditScrollView()->setHidden(true);
    noteEditLabel()->setHidden(true);
    lineBelowNoteEdit()->setHidden(true);
  }
  updateResponders(nullptr);
  call(callbacks_.cancelEditMethod);
}

void AnnotationItemCellView::addNote()
{
  if (!noteEditable_)
    return;
  noteEditTextView_->setString("");
  savedNoteText_.clear();
  showNote("");
  setEditMode(true);
}

void AnnotationItemCellView::deleteHighlight()
{
  if (highlightItem_ && callbacks_.deleteMethod)
    callbacks_.deleteMethod(highlightItem_);
}

void AnnotationItemCellView::updateResponders(const std::shared_ptr<NSView>& focus)
{
  std::vector<std::shared_ptr<NSView>> items{contentView(), optionsButton()};
  if (!noteEditScrollView()->isHidden())
    items.push_back(noteEditTextView_);
  if (!saveButton()->isHidden())
    items.push_back(saveButton());
  if (!cancelButton()->isHidden())
    items.push_back(cancelButton());
  setItemResponders(items);
  // The editor moves the focus through the window's key views: from it, Tab goes on to
  // Save and Shift-Tab back to the options button, as the row's items run.
  const bool editing = !noteEditScrollView()->isHidden();
  optionsButton()->setNextKeyView(editing ? std::static_pointer_cast<NSView>(noteEditTextView_) : nullptr);
  noteEditTextView_->setNextKeyView(editing && !saveButton()->isHidden() ? saveButton() : nullptr);
  if (focus)
    focusResponder(focus);
  if (auto shown = window())
    shown->recalculateKeyViewLoop();
}

void AnnotationItemCellView::followFocus(const std::shared_ptr<NSView>& item)
{
  const auto& items = itemsResponders();
  if (!items)
    return;
  const auto found = std::find(items->begin(), items->end(), item);
  if (found != items->end())
    setCurrentResponder(long(found - items->begin()));
}

bool AnnotationItemCellView::savesOnFocusLoss() const
{
  return !NSWorkspace::shared().isVoiceOverEnabled() && !NSApp->isFullKeyboardAccessEnabled();
}

bool AnnotationItemCellView::textShouldBeginEditing(NSText&) { return true; }

bool AnnotationItemCellView::textShouldEndEditing(NSText&)
{
  if (inEditMode_ && savesOnFocusLoss())
    saveNote();
  return true;
}

bool AnnotationItemCellView::textView(NSText& textView, const std::string& command)
{
  if (command == "insertNewline:") {
    const NSEvent* event = NSApp->currentEvent();
    if (event && event->modifierFlags().contains(NSEventModifierFlags::shift))
      return false;
    if (inEditMode_)
      saveNote();
    return false;
  }
  if (command == "insertLineBreak:") {
    updateHeights();
    return false;
  }
  if (command == "insertTab:") {
    if (inEditMode_)
      textShouldEndEditing(textView);
    if (auto shown = window())
      shown->selectKeyViewFollowingView(dateLabel());
    return true;
  }
  if (command == "insertBacktab:") {
    if (auto shown = noteEditTextView_->window()) {
      if (inEditMode_)
        textShouldEndEditing(textView);
      shown->selectPreviousKeyView({});
    }
    return true;
  }
  return false;
}

// Options button, hover and focus

void AnnotationItemCellView::showOptionsMenu()
{
  if (!annotationMenuCoordinator_) {
    annotationMenuCoordinator_ = std::make_shared<AnnotationMenuCoordinator>();
    annotationMenuCoordinator_->annotationItemDelegate =
        std::static_pointer_cast<AnnotationItemCellView>(shared_from_this());
  }
  auto button = optionsButton();
  auto shown = button->window();
  if (!shown)
    return;
  const bool hasNote = highlightItem_ && highlightItem_->hasNote();
  const bool isOwn = !highlightItem_ || !highlightItem_->collection ||
                     !highlightItem_->collection->isSubscribed(highlightItem_->token);
  button->setImage(selectedThreeDotImage_);
  std::weak_ptr<AnnotationItemCellView> weakSelf =
      std::static_pointer_cast<AnnotationItemCellView>(shared_from_this());
  annotationMenuCoordinator_->showMenu(
      hasNote, isOwn, isOwn, button,
      [weakSelf] {
        auto self = weakSelf.lock();
        if (!self)
          return;
        auto options = self->optionsButton();
        if (auto window = options ? options->window() : nullptr)
          window->makeFirstResponder(options);
      });
}

bool AnnotationItemCellView::menuShowing() const
{
  return annotationMenuCoordinator_ && annotationMenuCoordinator_->popupShowing();
}

void AnnotationItemCellView::viewInBook()
{
  markAsCurrentRow();
  call(callbacks_.actionMethod);
}

void AnnotationItemCellView::setOptionsButtonHovered(bool hovered)
{
  optionsButton()->setImage(hovered ? hoveredThreeDotImage_ : threeDotImage_);
}

void AnnotationItemCellView::updateOptionsButtonVisibility()
{
  optionsButton()->setHidden(!(NSWorkspace::shared().isVoiceOverEnabled() || hasFocus_));
}

void AnnotationItemCellView::setRowHovered(bool hovered)
{
  if (menuShowing())
    return;
  if (hovered) {
    optionsButton()->setHidden(false);
    contentView()->setBackgroundColor(paletteHoverBackgroundColor());
  } else {
    updateOptionsButtonVisibility();
    contentView()->setBackgroundColor(paletteAllOnes());
  }
  showTextsEmphasised(hovered);
}

void AnnotationItemCellView::showTextsEmphasised(bool emphasised)
{
  textsEmphasised_ = emphasised;
  // On the accent-coloured ground the texts take the colour of a selected row's text.
  const auto emphasisedText = NSColor::white();
  if (emphasised)
    recolour(*dateLabel(), emphasisedText);
  else
    dateLabel()->setAttributedStringValue(dateText_.value_or(NSAttributedString()));
  recolour(*pageLabel(), emphasised ? emphasisedText : paletteLightText());
  recolour(*highlightedText(), emphasised ? emphasisedText : paletteBrightText());
  recolour(*noteTextField(), emphasised ? emphasisedText : paletteUnselectedButton());
}

void AnnotationItemCellView::setRowFocused(bool focused)
{
  hasFocus_ = focused;
  if (menuShowing())
    return;
  if (focused) {
    setBackgroundColor(paletteBrandPrimary()->withAlphaComponent(0.5));
    optionsButton()->setHidden(false);
    if (highlightItem_ && callbacks_.focusMethod)
      callbacks_.focusMethod(highlightItem_);
  } else {
    setBackgroundColor(paletteAllOnes());
    updateOptionsButtonVisibility();
  }
}

void AnnotationItemCellView::markAsCurrentRow()
{
  currentPageLine()->setHidden(false);
  setAccessibilityLabel(String::format("%@ - %@", labelText_, NSLocalizedString("Current Page")));
}

void AnnotationItemCellView::clearCurrentRowMark()
{
  currentPageLine()->setHidden(true);
  setAccessibilityLabel(labelText_);
}

void AnnotationItemCellView::call(const Callback& callback) const
{
  if (callback)
    callback();
}

// Images

void AnnotationItemCellView::makeImages()
{
  threeDotImage_ = makeThreeDotImage(false, false);
  selectedThreeDotImage_ = makeThreeDotImage(false, true);
  hoveredThreeDotImage_ = makeThreeDotImage(true, false);
  saveButton()->setImage(tinted(NSImage::imageNamed("check"), paletteAllOnes()));
  cancelButton()->setImage(tinted(NSImage::imageNamed("x"), paletteAllOnes()));
}

std::shared_ptr<NSImage> AnnotationItemCellView::makeThreeDotImage(bool hovered, bool selected) const
{
  auto image = std::make_shared<NSImage>(NSSize{32, 32});
  image->lockFocus();
  const auto context = NSGraphicsContext::current();
  const auto operation = context ? context->compositingOperation() : NSCompositingOperation::sourceOver;
  paletteHoverBackgroundColor()->setFill();
  NSRectFillUsingOperation({0, 0, 32, 32}, operation);
  if (hovered) {
    paletteDeleteBackground()->setFill();
    NSBezierPath::bezierPathWithOvalInRect({2, 2, 28, 28}).fill();
  }
  if (const auto dots =
          tinted(NSImage::imageNamed("3-dot_menu"), selected ? paletteThemeColor6A() : paletteBrightText()))
    dots->draw(NSRect{8, 14, 16, 4});
  image->unlockFocus();
  return image;
}

// Events

void AnnotationItemCellView::bindEvents()
{
  subscriptions_.clear();
  std::weak_ptr<AnnotationItemCellView> weakSelf =
      std::static_pointer_cast<AnnotationItemCellView>(shared_from_this());
  using Self = AnnotationItemCellView;
  auto options = optionsButton();
  auto body = contentView();
  auto editor = noteEditTextView_;
  subscriptions_.push_back(options->pressed().sink(weakSelf, [](Self& self) { self.showOptionsMenu(); }));
  if (noteEditable_) {
    subscriptions_.push_back(saveButton()->pressed().sink(weakSelf, [](Self& self) {
      if (self.inEditMode_)
        self.saveNote();
    }));
    subscriptions_.push_back(cancelButton()->pressed().sink(weakSelf, [](Self& self) { self.cancelEdit(); }));
    subscriptions_.push_back(noteTextField()->pressed().sink(weakSelf, [](Self& self) { self.setEditMode(true); }));
  }
  subscriptions_.push_back(
      Observable<void>::merge(body->pressed(), highlightedText()->pressed()).sink(weakSelf, [](Self& self) {
        self.viewInBook();
      }));
  subscriptions_.push_back(
      options->enteredTrackingArea().sink(weakSelf, [](Self& self) { self.setOptionsButtonHovered(true); }));
  subscriptions_.push_back(
      options->leftTrackingArea().sink(weakSelf, [](Self& self, NSPoint) { self.setOptionsButtonHovered(false); }));
  subscriptions_.push_back(body->enteredTrackingArea().sink(weakSelf, [](Self& self) { self.setRowHovered(true); }));
  subscriptions_.push_back(body->leftTrackingArea().sink(weakSelf, [](Self& self) { self.setRowHovered(false); }));
  subscriptions_.push_back(body->focusChange().sink(weakSelf, [](Self& self, bool focused) {
    if (focused)
      self.followFocus(self.contentView());
    self.setRowFocused(focused);
  }));
  subscriptions_.push_back(options->focusChange().sink(weakSelf, [](Self& self, bool focused) {
    if (focused)
      self.followFocus(self.optionsButton());
    if (self.menuShowing())
      return;
    if (focused) {
      self.optionsButton()->setHidden(false);
      if (self.highlightItem_ && self.callbacks_.focusMethod)
        self.callbacks_.focusMethod(self.highlightItem_);
    } else {
      self.updateOptionsButtonVisibility();
    }
  }));
  if (noteEditable_)
    editor->setDelegate(std::static_pointer_cast<NSTextDelegate>(std::static_pointer_cast<NSTextViewDelegate>(
        std::static_pointer_cast<AnnotationItemCellView>(shared_from_this()))));
  body->setOverrideEscapeHandling(true);
  subscriptions_.push_back(
      Observable<void>::merge(editor->escapedPressed(), body->escapePressed()).sink(weakSelf, [](Self& self) {
        if (!self.noteImageView()->isHidden())
          self.cancelEdit();
      }));
  editor->setOverrideTabHandling(true);
  subscriptions_.push_back(editor->tabPressed().sink(weakSelf, [](Self& self) {
    if (!self.noteImageView()->isHidden())
      self.call(self.callbacks_.tabMethod);
  }));
  subscriptions_.push_back(editor->backTabPressed().sink(weakSelf, [](Self& self) {
    if (!self.noteImageView()->isHidden())
      self.call(self.callbacks_.backtabMethod);
  }));
  for (const auto& button : {saveButton(), cancelButton()}) {
    std::weak_ptr<BasicButton> weakButton = button;
    subscriptions_.push_back(button->focusChange().sink(weakSelf, [weakButton](Self& self, bool focused) {
      if (auto shown = weakButton.lock(); shown && focused)
        self.followFocus(shown);
    }));
  }
  subscriptions_.push_back(editor->focusChange().sink(weakSelf, [](Self& self, bool focused) {
    if (focused)
      self.followFocus(self.noteEditTextView_);
    if (focused || !self.savesOnFocusLoss())
      return;
    if (self.inEditMode_)
      self.saveNote();
    if (!self.menuShowing())
      self.updateOptionsButtonVisibility();
  }));
  body->setOverrideTabHandling(true);
  subscriptions_.push_back(body->tabPressed().sink(weakSelf, [](Self& self) { self.call(self.callbacks_.tabMethod); }));
  subscriptions_.push_back(
      body->backTabPressed().sink(weakSelf, [](Self& self) { self.call(self.callbacks_.backtabMethod); }));
  body->setOverrideArrowHandling(true);
  subscriptions_.push_back(body->rightArrowPressed().sink(weakSelf, [](Self& self, bool) {
    const auto shown = self.window();
    if (!shown || shown->firstResponder() != std::static_pointer_cast<NSResponder>(self.optionsButton()))
      self.call(self.callbacks_.tabMethod);
  }));
  subscriptions_.push_back(body->leftArrowPressed().sink(weakSelf, [](Self& self, bool) {
    const auto shown = self.window();
    if (shown && shown->firstResponder() == std::static_pointer_cast<NSResponder>(self.optionsButton()))
      self.call(self.callbacks_.backtabMethod);
  }));
  subscriptions_.push_back(
      body->downArrowPressed().sink(weakSelf, [](Self& self, bool) { self.call(self.callbacks_.downMethod); }));
  subscriptions_.push_back(
      body->upArrowPressed().sink(weakSelf, [](Self& self, bool) { self.call(self.callbacks_.upMethod); }));
  subscriptions_.push_back(editor->escapedPressed().sink(weakSelf, [](Self& self) { self.cancelEdit(); }));
}
