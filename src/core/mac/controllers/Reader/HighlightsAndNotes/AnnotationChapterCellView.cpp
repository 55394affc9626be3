#include "core/mac/controllers/Reader/HighlightsAndNotes/AnnotationChapterCellView.h"

#include "core/mac/ui/PaletteColors.h"
#include "core/mac/ui/StandardFonts.h"
#include "core/mac/ui/buttons/DisclosureButton.h"
#include "core/mac/ui/text/NSAttributedStringMeasuring.h"
#include "core/mac/ui/views/BasicView.h"
#include "core/mac/ui/views/LayoutConstraintHelpers.h"
#include "core/shared/viewmodels/HighlightListSection.h"
#include "platform/appkit/controls/NSBox.h"
#include "platform/appkit/controls/NSTextField.h"
#include "platform/appkit/text/NSAttributedString.h"
#include "platform/appkit/text/NSParagraphStyle.h"
#include "platform/appkit/views/NSLayoutAnchor.h"
#include "platform/appkit/views/NSLayoutConstraint.h"
#include "platform/appkit/views/make.h"
#include "platform/foundation/MainThread.h"

namespace {

constexpr CGFloat chevronSize = 26;
constexpr CGFloat chevronLeading = 6;
// The title is measured 10 points narrower than the space after the chevron: it starts
// that far from it, and the row is sized at that same width.
constexpr CGFloat spaceBeforeTitle = 10;
constexpr CGFloat spaceAfterTitle = 8;
constexpr CGFloat titleRoom = chevronLeading + chevronSize + spaceBeforeTitle + spaceAfterTitle;

NSAttributedString titleString(const std::string& title)
{
  auto paragraph = std::make_shared<NSMutableParagraphStyle>();
  paragraph->setAlignment(NSTextAlignment::natural);
  paragraph->setLineBreakMode(NSLineBreakMode::byWordWrapping);
  return NSAttributedString(title, {{NSAttributedString::Key::paragraphStyle, paragraph},
                                    {NSAttributedString::Key::font, boldSystemFont13()},
                                    {NSAttributedString::Key::foregroundColor, paletteBrighterText()}});
}

} // namespace

AnnotationChapterCellView::AnnotationChapterCellView(NSRect frame) : DisclosureChapterCellView(frame) {}

AnnotationChapterCellView::AnnotationChapterCellView(const NSCoder& coder) : DisclosureChapterCellView(coder) {}

std::shared_ptr<AnnotationChapterCellView> AnnotationChapterCellView::makeWithViews()
{
  auto cell = make<AnnotationChapterCellView>(NSRect{0, 0, 300, 44});
  auto root = make<BasicView>(NSRect{0, 0, 300, 44});
  root->setTranslatesAutoresizingMaskIntoConstraints(false);
  cell->addSubview(root);
  addFullViewConstraints(root, cell);

  auto chevron = make<DisclosureButton>(NSRect{0, 0, chevronSize, chevronSize});
  chevron->setTranslatesAutoresizingMaskIntoConstraints(false);
  root->addSubview(chevron);

  auto title = NSTextField::wrappingLabelWithString("");
  title->setTranslatesAutoresizingMaskIntoConstraints(false);
  root->addSubview(title);
  auto titleHeight = title->heightAnchor().constraintEqualToConstant(19);
  auto titleTrailing = root->trailingAnchor().constraintEqualTo(title->trailingAnchor(), spaceAfterTitle);

  auto line = make<NSBox>(NSRect{0, 0, 300, 1});
  line->setTranslatesAutoresizingMaskIntoConstraints(false);
  root->addSubview(line);

  NSLayoutConstraint::activate({
      chevron->leadingAnchor().constraintEqualTo(root->leadingAnchor(), chevronLeading),
      chevron->centerYAnchor().constraintEqualTo(title->centerYAnchor()),
      chevron->widthAnchor().constraintEqualToConstant(chevronSize),
      chevron->heightAnchor().constraintEqualToConstant(chevronSize),
      title->leadingAnchor().constraintEqualTo(chevron->trailingAnchor(), spaceBeforeTitle),
      title->topAnchor().constraintEqualTo(root->topAnchor(), 12),
      root->bottomAnchor().constraintEqualTo(title->bottomAnchor(), 13),
      titleHeight,
      titleTrailing,
      line->leadingAnchor().constraintEqualTo(root->leadingAnchor()),
      line->trailingAnchor().constraintEqualTo(root->trailingAnchor()),
      line->bottomAnchor().constraintEqualTo(root->bottomAnchor()),
      line->heightAnchor().constraintEqualToConstant(1),
  });

  cell->setOutlets({root, chevron, title, titleHeight, titleTrailing});
  cell->bottomLine_ = line;
  return cell;
}

std::pair<CGFloat, CGFloat> AnnotationChapterCellView::heights(const std::string& forTitle, CGFloat width)
{
  const CGFloat titleHeight = height(titleString(forTitle), width - titleRoom, 2);
  return {titleHeight, titleHeight + 25};
}

void AnnotationChapterCellView::configure(const std::string& title, const std::shared_ptr<HighlightListSection>& section,
                                          std::optional<bool> expanded, ToggleCallback toggleExpandedMethod,
                                          CGFloat titleHeight, Callback tabMethod, Callback backtabMethod,
                                          Callback upArrowMethod, Callback downArrowMethod)
{
  assertMainThread("AnnotationChapterCellView.configure");
  beginConfiguration(title, std::move(tabMethod), std::move(backtabMethod), std::move(upArrowMethod),
                     std::move(downArrowMethod));
  toggleExpandedMethod_ = std::move(toggleExpandedMethod);
  highlightListSection_ = section;

  titleTextHeightConstraint()->setConstant(titleHeight);
  prepareLook();

  auto line = bottomLine();
  line->setBorderColor(paletteHexDADADA());
  line->setBoxType(NSBoxType::custom);
  line->setFrameSize({line->frame().width(), 1});

  auto field = titleTextField();
  field->setAttributedStringValue(titleString(title));
  field->setToolTip(title);
  field->setAccessibilityRole("");

  const std::weak_ptr<AnnotationChapterCellView> weakSelf =
      std::static_pointer_cast<AnnotationChapterCellView>(shared_from_this());
  showDisclosure(expanded, [weakSelf] {
    const auto self = weakSelf.lock();
    if (self && self->toggleExpandedMethod_)
      self->toggleExpandedMethod_(self->highlightListSection_);
  });
  updateTitleHeight();
  disclosureButton()->trackMouseForDelegate();
  bindEvents();
}

// The selected row carries a border.
void AnnotationChapterCellView::bindEvents()
{
  bindTrackingAndKeys();
  const std::weak_ptr<AnnotationChapterCellView> weakSelf =
      std::static_pointer_cast<AnnotationChapterCellView>(shared_from_this());
  subscriptions_.push_back(isSelected().publisher().sink(weakSelf, [](AnnotationChapterCellView& self, bool selected) {
    self.theView()->setBorderWidth(selected ? 2 : 0);
  }));
}

void AnnotationChapterCellView::updateTitleHeight()
{
  auto field = titleTextField();
  auto chevron = disclosureButton();
  auto constraint = titleTextHeightConstraint();
  if (!field || !chevron || !constraint)
    return;
  const CGFloat h = fittingTitleHeight();
  if (constraint->constant() == h)
    return;
  constraint->setConstant(h);
  field->setFrameSize({frame().width() - chevron->frame().maxX(), h});
}

void AnnotationChapterCellView::setFrame(NSRect newFrame)
{
  const CGFloat before = frame().width();
  BasicTableCellView::setFrame(newFrame);
  if (newFrame.width() != before)
    updateTitleHeight();
}
