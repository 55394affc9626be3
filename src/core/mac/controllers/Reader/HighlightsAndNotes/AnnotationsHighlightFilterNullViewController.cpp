#include "core/mac/controllers/Reader/HighlightsAndNotes/AnnotationsHighlightFilterNullViewController.h"

#include "core/mac/controllers/Reader/HighlightsAndNotes/EmptyScreenParts.h"
#include "core/mac/controllers/Reader/HighlightsAndNotes/StudyTipText.h"
#include "core/mac/ui/PaletteColors.h"
#include "core/mac/ui/StandardFonts.h"
#include "core/mac/ui/buttons/BasicButton.h"
#include "core/mac/ui/images/NSImageHelpers.h"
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

AnnotationsHighlightFilterNullViewController::AnnotationsHighlightFilterNullViewController(const NSCoder& coder)
    : NSViewController(coder), paragraphCenterStyle(std::make_shared<NSMutableParagraphStyle>())
{
}

void AnnotationsHighlightFilterNullViewController::loadView()
{
  auto frame = makeFrame();
  auto& inner = *frame.inner;
  auto instructions = NSTextField::wrappingLabelWithString("");
  auto clear = make<BasicButton>(NSRect{0, 0, 120, 28});
  clear->setBordered(false);
  place(inner, instructions, nullptr, 40, 28, 28, 36);
  place(inner, clear, instructions, 8, 28, 28, 28);
  // The picture that the Study Tip of this screen comes with.
  const auto tip = placeStudyTip(inner, clear);
  tip.image->setImage(tinted(NSImage::imageNamed("study_tip"), paletteBrandPrimary()));

  theView_ = frame.root;
  scrollView_ = frame.scroll;
  innerViewHeightConstraint_ = frame.innerHeight;
  instructionsTextField_ = instructions;
  clearFiltersButton_ = clear;
  studyTipView_ = tip.box;
  imageBackgroundView_ = tip.imageBackground;
  studyTipImageView_ = tip.image;
  studyTipHeaderTextField_ = tip.header;
  studyTipHeaderTextHeightConstraint_ = tip.headerHeight;
  studyTipInstructionsButton_ = tip.button;
  studyTipInstructionsHeightConstraint_ = tip.buttonHeight;
  setView(frame.root);
}

void AnnotationsHighlightFilterNullViewController::viewDidLoad()
{
  NSViewController::viewDidLoad();
  theView()->setBackgroundColor(paletteAllOnes());
  scrollView()->setBackgroundColor(paletteAllOnes());
  clearFiltersButton()->setBackgroundColor(paletteClear());
  paragraphCenterStyle->setAlignment(NSTextAlignment::center);
  studyTipView()->setBorderWidth(1);
  studyTipView()->setBorderColor(paletteNavbarAndButtonsBackground());
  studyTipView()->setCornerRadius(8);
  imageBackgroundView()->setBackgroundColor(paletteHexEAF7FC());
  studyTipImageView()->setAccessibilityRole("");

  auto instructions = instructionsTextField();
  instructions->setAttributedStringValue(
      NSAttributedString(NSLocalizedString("No highlights or notes with this color have been created"),
                         {{NSAttributedString::Key::font, systemFont13Medium()},
                          {NSAttributedString::Key::foregroundColor, paletteBrightText()},
                          {NSAttributedString::Key::paragraphStyle, paragraphCenterStyle}}));
  instructions->setFont(systemFont13Medium());
  auto clear = clearFiltersButton();
  clear->setAttributedTitle(styled(NSLocalizedString("Clear filter"), systemFont13(), paletteBrandPrimary()));
  clear->setToolTip(NSLocalizedString("Clear filter"));
  studyTipHeaderTextField()->setAttributedStringValue(
      styled(NSLocalizedString("Study Tip"), boldSystemFont13(), paletteBrightText()));
  setStudyTip(*studyTipInstructionsButton(),
              NSLocalizedString("Give your highlighters new purpose! Label them to fit your study needs, or add up to "
                                "10 different colors. Manage highlighters from Reader Preferences (Aa) or select the "
                                "+ above."),
              true);
  bindButtons();
  viewWillLayout();
}

void AnnotationsHighlightFilterNullViewController::bindButtons()
{
  subscriptions_.clear();
  std::weak_ptr<AnnotationsHighlightFilterNullViewController> weakSelf =
      std::static_pointer_cast<AnnotationsHighlightFilterNullViewController>(shared_from_this());
  subscriptions_.push_back(
      clearFiltersButton()->pressed().sink(weakSelf, [](AnnotationsHighlightFilterNullViewController& self) {
        if (self.clearFiltersMethod)
          self.clearFiltersMethod();
      }));
  subscriptions_.push_back(
      studyTipInstructionsButton()->pressed().sink(weakSelf, [](AnnotationsHighlightFilterNullViewController& self) {
        if (self.showDisplayPreferencesMethod)
          self.showDisplayPreferencesMethod();
      }));
}

void AnnotationsHighlightFilterNullViewController::configure(std::function<void()> clearFilters,
                                                             std::function<void()> showDisplayPreferences)
{
  clearFiltersMethod = std::move(clearFilters);
  showDisplayPreferencesMethod = std::move(showDisplayPreferences);
}

void AnnotationsHighlightFilterNullViewController::viewWillLayout()
{
  NSViewController::viewWillLayout();
  const CGFloat width = view()->frame().width();
  const CGFloat header = measure(*studyTipHeaderTextField(), width - 130);
  const CGFloat tip = measure(*studyTipInstructionsButton(), width - 130);
  setConstant(*studyTipHeaderTextHeightConstraint_.get(), header);
  setConstant(*studyTipInstructionsHeightConstraint_.get(), tip);
  const CGFloat total =
      header + tip + instructionsTextField()->frame().height() + clearFiltersButton()->frame().height() + 169;
  setConstant(*innerViewHeightConstraint(), std::max(total, view()->frame().height()));
}
