#include "core/mac/controllers/Reader/HighlightsAndNotes/AnnotationsNullViewController.h"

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
#include "platform/appkit/views/NSLayoutConstraint.h"
#include "platform/appkit/views/make.h"
#include "platform/foundation/Localization.h"

using namespace emptyscreen;

AnnotationsNullViewController::AnnotationsNullViewController(const NSCoder& coder) : NSViewController(coder) {}

void AnnotationsNullViewController::loadView()
{
  auto frame = makeFrame();
  auto& inner = *frame.inner;
  auto header = NSTextField::wrappingLabelWithString("");
  auto instructions = NSTextField::wrappingLabelWithString("");
  auto click = NSTextField::wrappingLabelWithString("");
  auto select = NSTextField::wrappingLabelWithString("");
  auto clickImage = make<NSImageView>(NSRect{0, 0, 25, 25});
  auto selectImage = make<NSImageView>(NSRect{0, 0, 25, 25});
  headerTextFieldHightConstraint_ = place(inner, header, nullptr, 32, 28, 28, 52);
  instructionTextFieldHeightConstraint_ = place(inner, instructions, header, 20, 28, 28, 20);
  clickTextFieldHeightConstraint_ = placeStep(inner, clickImage, click, instructions);
  selectTetFieldHeightConstraint_ = placeStep(inner, selectImage, select, click);
  const auto tip = placeStudyTip(inner, select);

  theView_ = frame.root;
  scrollView_ = frame.scroll;
  innerViewHeightConstraint_ = frame.innerHeight;
  headerTextField_ = header;
  instructionsTextField_ = instructions;
  clickImageView_ = clickImage;
  clickTextField_ = click;
  selectImageView_ = selectImage;
  selectTextField_ = select;
  studyTipView_ = tip.box;
  imageBackgroundView_ = tip.imageBackground;
  studyTipImageView_ = tip.image;
  studyTipHeaderTextField_ = tip.header;
  studyTipHeaderTextHeightConstraint_ = tip.headerHeight;
  studyTipInstructionsButton_ = tip.button;
  studyTipInstructionsHeightConstraint_ = tip.buttonHeight;
  setView(frame.root);
}

void AnnotationsNullViewController::viewDidLoad()
{
  NSViewController::viewDidLoad();
  theView()->setBackgroundColor(paletteAllOnes());
  scrollView()->setBackgroundColor(paletteAllOnes());
  studyTipView()->setBorderWidth(1);
  studyTipView()->setBorderColor(paletteNavbarAndButtonsBackground());
  studyTipView()->setCornerRadius(8);
  imageBackgroundView()->setBackgroundColor(paletteHexEAF7FC());

  const std::pair<std::shared_ptr<NSImageView>, const char*> images[] = {
      {clickImageView(), "workbook-empty-highlight"},
      {selectImageView(), "workbook-empty-color2"},
      {studyTipImageView(), "study_tip"},
  };
  for (const auto& [view, name] : images) {
    view->setImage(tinted(NSImage::imageNamed(name), paletteBrandPrimary()));
    view->setAccessibilityRole("");
  }

  const auto header = headerTextField();
  header->setAttributedStringValue(styled(NSLocalizedString("Save important concepts, keywords or quotes all in one place."),
                                          systemFont22Semibold(), paletteBrightText()));
  instructionsTextField()->setAttributedStringValue(
      styled(NSLocalizedString("Create your first highlight"), systemFont15Semibold(), paletteBrightText()));
  clickTextField()->setAttributedStringValue(
      styled(NSLocalizedString("Click and drag to select text"), systemFont13(), paletteBrightText()));
  selectTextField()->setAttributedStringValue(
      styled(NSLocalizedString("Select a color from the context menu"), systemFont13(), paletteBrightText()));
  studyTipHeaderTextField()->setAttributedStringValue(
      styled(NSLocalizedString("Study Tip"), boldSystemFont13(), paletteBrightText()));
  setStudyTip(*studyTipInstructionsButton(),
              NSLocalizedString("Add new colors, name, and customize your highlighters to stay organized and improve "
                                "retention. Go to Reader Preferences (Aa) to add/edit highlighters."),
              false);

  header->setAccessibilityRole(NSLocalizedString("heading level 1"));
  header->setAccessibilityLabel(header->stringValue());
  bindButtons();
}

void AnnotationsNullViewController::bindButtons()
{
  subscriptions_.clear();
  std::weak_ptr<AnnotationsNullViewController> weakSelf =
      std::static_pointer_cast<AnnotationsNullViewController>(shared_from_this());
  subscriptions_.push_back(studyTipInstructionsButton()->pressed().sink(weakSelf, [](AnnotationsNullViewController& self) {
    if (self.showDisplayPreferencesMethod)
      self.showDisplayPreferencesMethod();
  }));
}

void AnnotationsNullViewController::viewWillLayout()
{
  NSViewController::viewWillLayout();
  const CGFloat width = view()->frame().width();
  const CGFloat heights[] = {
      measure(*headerTextField(), width - 56),
      measure(*instructionsTextField(), width - 56),
      measure(*clickTextField(), width - 93),
      measure(*selectTextField(), width - 93),
      measure(*studyTipHeaderTextField(), width - 130),
      measure(*studyTipInstructionsButton(), width - 130),
  };
  setConstant(*headerTextFieldHightConstraint_.get(), heights[0]);
  setConstant(*instructionTextFieldHeightConstraint_.get(), heights[1]);
  setConstant(*clickTextFieldHeightConstraint_.get(), heights[2]);
  setConstant(*selectTetFieldHeightConstraint_.get(), heights[3]);
  setConstant(*studyTipHeaderTextHeightConstraint_.get(), heights[4]);
  setConstant(*studyTipInstructionsHeightConstraint_.get(), heights[5]);
  CGFloat total = 169;
  for (const CGFloat h : heights)
    total += h;
  setConstant(*innerViewHeightConstraint(), std::max(total, view()->frame().height()));
}
