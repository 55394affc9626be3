#include "core/mac/controllers/Reader/HighlightsAndNotes/AnnotationsNoteFilterNullViewController.h"

#include "core/mac/controllers/Reader/HighlightsAndNotes/EmptyScreenParts.h"
#include "core/mac/ui/PaletteColors.h"
#include "core/mac/ui/StandardFonts.h"
#include "core/mac/ui/buttons/BasicButton.h"
#include "core/mac/ui/text/StyledText.h"
#include "core/mac/ui/views/BasicView.h"
#include "platform/appkit/controls/NSImageView.h"
#include "platform/appkit/controls/NSScrollView.h"
#include "platform/appkit/controls/NSTextField.h"
#include "platform/appkit/graphics/NSImage.h"
#include "platform/appkit/text/NSParagraphStyle.h"
#include "platform/appkit/views/NSLayoutConstraint.h"
#include "platform/appkit/views/make.h"
#include "platform/foundation/Localization.h"

using namespace emptyscreen;

AnnotationsNoteFilterNullViewController::AnnotationsNoteFilterNullViewController(const NSCoder& coder)
    : NSViewController(coder), paragraphCenterStyle(std::make_shared<NSMutableParagraphStyle>())
{
}

void AnnotationsNoteFilterNullViewController::loadView()
{
  auto frame = makeFrame();
  auto& inner = *frame.inner;
  auto instructions = NSTextField::wrappingLabelWithString("");
  auto clear = make<BasicButton>(NSRect{0, 0, 120, 28});
  clear->setBordered(false);
  auto header = NSTextField::wrappingLabelWithString("");
  auto click = NSTextField::wrappingLabelWithString("");
  auto comment = NSTextField::wrappingLabelWithString("");
  auto viewText = NSTextField::wrappingLabelWithString("");
  auto clickImage = make<NSImageView>(NSRect{0, 0, 25, 25});
  auto commentImage = make<NSImageView>(NSRect{0, 0, 25, 25});
  auto viewImage = make<NSImageView>(NSRect{0, 0, 25, 25});
  instructionTextFieldHeightConstraint_ = place(inner, instructions, nullptr, 40, 28, 28, 17);
  place(inner, clear, instructions, 8, 28, 28, 28);
  headerTextFieldHightConstraint_ = place(inner, header, clear, 32, 28, 28, 40);
  clickTextFieldHeightConstraint_ = placeStep(inner, clickImage, click, header);
  commentTetFieldHeightConstraint_ = placeStep(inner, commentImage, comment, click);
  viewTetFieldHeightConstraint_ = placeStep(inner, viewImage, viewText, comment);

  theView_ = frame.root;
  scrollView_ = frame.scroll;
  innerViewHeightConstraint_ = frame.innerHeight;
  instructionsTextField_ = instructions;
  clearFiltersButton_ = clear;
  headerTextField_ = header;
  clickImageView_ = clickImage;
  clickTextField_ = click;
  commentImageView_ = commentImage;
  commentTextField_ = comment;
  viewImageView_ = viewImage;
  viewTextField_ = viewText;
  setView(frame.root);
}

void AnnotationsNoteFilterNullViewController::viewDidLoad()
{
  NSViewController::viewDidLoad();
  theView()->setBackgroundColor(paletteAllOnes());
  scrollView()->setBackgroundColor(paletteAllOnes());
  clearFiltersButton()->setBackgroundColor(paletteClear());
  paragraphCenterStyle->setAlignment(NSTextAlignment::center);

  const std::pair<std::shared_ptr<NSImageView>, const char*> images[] = {
      {clickImageView(), "workbook-empty-highlight"},
      {commentImageView(), "workbook-empty-comment"},
      {viewImageView(), "workbook-empty-note"},
  };
  for (const auto& [view, name] : images) {
    view->setImage(NSImage::imageNamed(name));
    view->setAccessibilityRole("");
  }

  instructionsTextField()->setAttributedStringValue(
      NSAttributedString(NSLocalizedString("No highlights with notes have been created"),
                         {{NSAttributedString::Key::font, systemFont13Medium()},
                          {NSAttributedString::Key::foregroundColor, paletteBrightText()},
                          {NSAttributedString::Key::paragraphStyle, paragraphCenterStyle}}));
  auto clear = clearFiltersButton();
  clear->setAttributedTitle(styled(NSLocalizedString("Clear filter"), systemFont13(), paletteBrandPrimary()));
  clear->setToolTip(NSLocalizedString("Clear filter"));
  const auto header = headerTextField();
  header->setAttributedStringValue(
      styled(NSLocalizedString("Attach notes to your highlights for added context and reminders."),
             systemFont15Semibold(), paletteBrightText()));
  clickTextField()->setAttributedStringValue(
      styled(NSLocalizedString("Click and drag to select text"), systemFont13(), paletteBrightText()));
  commentTextField()->setAttributedStringValue(styled(
      NSLocalizedString("Enter your comment into the text box in the margin"), systemFont13(), paletteBrightText()));
  viewTextField()->setAttributedStringValue(
      styled(NSLocalizedString("View and edit your note by tapping on the icon in the margin of your book or in the "
                               "Workbook"),
             systemFont13(), paletteBrightText()));
  header->setAccessibilityRole(NSLocalizedString("heading level 1"));
  header->setAccessibilityLabel(header->stringValue());
  bindButtons();
}

void AnnotationsNoteFilterNullViewController::bindButtons()
{
  subscriptions_.clear();
  std::weak_ptr<AnnotationsNoteFilterNullViewController> weakSelf =
      std::static_pointer_cast<AnnotationsNoteFilterNullViewController>(shared_from_this());
  subscriptions_.push_back(
      clearFiltersButton()->pressed().sink(weakSelf, [](AnnotationsNoteFilterNullViewController& self) {
        if (self.clearFiltersMethod)
          self.clearFiltersMethod();
      }));
}

void AnnotationsNoteFilterNullViewController::viewWillLayout()
{
  NSViewController::viewWillLayout();
  const CGFloat width = view()->frame().width();
  const CGFloat heights[] = {
      measure(*headerTextField(), width - 56),      measure(*instructionsTextField(), width - 56),
      measure(*clickTextField(), width - 93),       measure(*commentTextField(), width - 93),
      measure(*viewTextField(), width - 93),
  };
  setConstant(*headerTextFieldHightConstraint_.get(), heights[0]);
  setConstant(*instructionTextFieldHeightConstraint_.get(), heights[1]);
  setConstant(*clickTextFieldHeightConstraint_.get(), heights[2]);
  setConstant(*commentTetFieldHeightConstraint_.get(), heights[3]);
  setConstant(*viewTetFieldHeightConstraint_.get(), heights[4]);
  CGFloat total = 169 + clearFiltersButton()->frame().height();
  for (const CGFloat h : heights)
    total += h;
  setConstant(*innerViewHeightConstraint(), std::max(total, view()->frame().height()));
}
