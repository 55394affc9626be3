#include "core/mac/controllers/Reader/FigureViewer/FigureDescriptionViewController.h"

#include "core/mac/controllers/Reader/FigureViewer/FigureViewerViewController.h"
#include "core/mac/controllers/WindowAndTabManager/QuitCommands.h"
#include "core/mac/ui/PaletteColors.h"
#include "core/mac/ui/StandardFonts.h"
#include "core/mac/ui/buttons/BasicButton.h"
#include "core/mac/ui/text/BasicTextField.h"
#include "core/mac/ui/text/NSAttributedStringMeasuring.h"
#include "core/mac/ui/text/StyledText.h"
#include "core/mac/ui/views/BasicView.h"
#include "platform/appkit/graphics/NSShadow.h"
#include "platform/appkit/views/NSLayoutConstraint.h"
#include "platform/appkit/text/NSAttributedString.h"
#include "platform/appkit/views/NSMenuItem.h"
#include "platform/appkit/views/make.h"
#include "platform/foundation/Localization.h"
#include "platform/foundation/MainThread.h"
#include "platform/foundation/URL.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr CGFloat emptyTitleTop = 12;
constexpr CGFloat titleTop = 12;
constexpr CGFloat titleToDescription = 24;
constexpr CGFloat buttonWidth = 100;
constexpr CGFloat buttonHeight = 20;
constexpr CGFloat buttonBottom = 8;

} // namespace

FigureDescriptionViewController::FigureDescriptionViewController(const NSCoder& coder) : NSViewController(coder)
{
  addAction("nextFigureWithSender:", &FigureDescriptionViewController::nextFigureWithSender);
  addAction("previousFigureWithSender:", &FigureDescriptionViewController::previousFigureWithSender);
  addAction("zoomInSender:", &FigureDescriptionViewController::zoomInSender);
  addAction("zoomOutWithSender:", &FigureDescriptionViewController::zoomOutWithSender);
  addAction("viewInBookWithSender:", &FigureDescriptionViewController::viewInBookWithSender);
  addAction("close:", &FigureDescriptionViewController::close);
  addAction("toggleConfirmOnQuit:", &FigureDescriptionViewController::toggleConfirmOnQuit);
  addAction("quitApplication:", &FigureDescriptionViewController::quitApplication);
}

void FigureDescriptionViewController::loadView()
{
  theView_ = make<BasicView>(NSRect{0, 0, 600, 150});
  auto title = BasicTextField::label();
  auto description = BasicTextField::label();
  description->setMaximumNumberOfLines(0);
  description->setLineBreakMode(NSLineBreakMode::byWordWrapping);
  auto button = make<BasicButton>(NSCoder{});
  button->setBordered(false);
  for (const std::shared_ptr<NSView>& view : {std::shared_ptr<NSView>(title), std::shared_ptr<NSView>(description),
                                              std::shared_ptr<NSView>(button)}) {
    view->setTranslatesAutoresizingMaskIntoConstraints(false);
    theView_->addSubview(view);
  }
  auto titleHeight = title->heightAnchor().constraintEqualToConstant(singleLineTitleHeight);
  auto descriptionTop = description->topAnchor().constraintEqualTo(theView_->topAnchor(), emptyTitleTop);
  NSLayoutConstraint::activate({
      title->topAnchor().constraintEqualTo(theView_->topAnchor(), titleTop),
      title->leadingAnchor().constraintEqualTo(theView_->leadingAnchor(), titleBorder / 2),
      title->trailingAnchor().constraintEqualTo(theView_->trailingAnchor(), -titleBorder / 2),
      titleHeight,
      descriptionTop,
      description->leadingAnchor().constraintEqualTo(theView_->leadingAnchor(), descriptionBorder / 2),
      description->trailingAnchor().constraintEqualTo(theView_->trailingAnchor(), -descriptionBorder / 2),
      // In the bottom corner: the title and the description take the width above it.
      button->trailingAnchor().constraintEqualTo(theView_->trailingAnchor(), -12),
      button->bottomAnchor().constraintEqualTo(theView_->bottomAnchor(), -buttonBottom),
      button->widthAnchor().constraintEqualToConstant(buttonWidth),
      button->heightAnchor().constraintEqualToConstant(buttonHeight),
  });
  figureTitle_ = title;
  figureDescription_ = description;
  viewInBookButton_ = button;
  figureTitleHeightConstraint_ = titleHeight;
  figureDescriptionTopConstraint_ = descriptionTop;
  setView(theView_);
}

void FigureDescriptionViewController::viewDidLoad()
{
  NSViewController::viewDidLoad();
  theView_->setCornerRadius(4);
  theView_->setBackgroundColor(paletteAllOnes());
  auto shadow = std::make_shared<NSShadow>();
  shadow->setShadowColor(paletteDropShadow());
  shadow->setShadowOffset({0, -4});
  shadow->setShadowBlurRadius(4);
  view()->setShadow(shadow);
  const std::string viewInBook = NSLocalizedString("View in Book");
  NSAttributedString linkTitle(viewInBook, {{NSAttributedString::Key::font, systemFont13()},
                                            {NSAttributedString::Key::foregroundColor, paletteBrighterText()},
                                            {NSAttributedString::Key::link, *URL::parse("about:blank")}});
  viewInBookButton()->setAttributedTitle(linkTitle);
  viewInBookButton()->setToolTip(NSLocalizedString("View in Book navigates to the figure in the Book"));
  viewInBookButton()->setAccessibilityLabel(viewInBook);
  for (const auto& field : {figureTitle(), figureDescription()}) {
    field->setStringValue("");
    field->setAcceptsFirst(false);
  }
  bindControls();
}

void FigureDescriptionViewController::bindControls()
{
  subscriptions_.clear();
  std::weak_ptr<FigureDescriptionViewController> weak =
      std::static_pointer_cast<FigureDescriptionViewController>(shared_from_this());
  const auto forward = [weak](PassthroughSubject<void> FigureDescriptionViewController::*stream) {
    return [weak, stream] {
      if (const auto self = weak.lock())
        ((*self).*stream).send();
    };
  };
  const auto forwardArrow = [weak](PassthroughSubject<bool> FigureDescriptionViewController::*stream) {
    return [weak, stream](bool repeat) {
      if (const auto self = weak.lock())
        ((*self).*stream).send(repeat);
    };
  };
  using Self = FigureDescriptionViewController;
  subscriptions_.push_back(viewInBookButton()->pressed().sink(forward(&Self::viewInBookPressed)));
  subscriptions_.push_back(theView_->equalPressed().sink(forward(&Self::equalPressed)));
  subscriptions_.push_back(theView_->minusPressed().sink(forward(&Self::minusPressed)));
  subscriptions_.push_back(theView_->escapePressed().sink(forward(&Self::escapePressed)));
  theView_->setOverrideArrowHandling(true);
  subscriptions_.push_back(theView_->upArrowPressed().sink(forwardArrow(&Self::upArrowPressed)));
  subscriptions_.push_back(theView_->downArrowPressed().sink(forwardArrow(&Self::downArrowPressed)));
  subscriptions_.push_back(theView_->rightArrowPressed().sink(forwardArrow(&Self::rightArrowPressed)));
  subscriptions_.push_back(theView_->leftArrowPressed().sink(forwardArrow(&Self::leftArrowPressed)));
}

void FigureDescriptionViewController::setTitle(const std::string& title, const std::string& description)
{
  assertMainThread("FigureDescriptionViewController.setTitle");
  titleText_ = title;
  descriptionText_ = description;
  auto titleField = figureTitle();
  titleField->setAttributedStringValue(styled(title, boldSystemFont16(), paletteBrighterText()));
  titleField->setToolTip(title);
  titleField->setAccessibilityLabel(title);
  figureDescriptionTopConstraint()->setConstant(title.empty() ? 12 : 41);
  auto descriptionField = figureDescription();
  descriptionField->setAttributedStringValue(styled(description, systemFont16(), paletteBrighterText()));
  descriptionField->setToolTip(description);
  descriptionField->setAccessibilityLabel(description);
  view()->setNeedsLayout(true);
}

void FigureDescriptionViewController::viewWillLayout()
{
  NSViewController::viewWillLayout();
  if (titleText_.empty()) {
    figureDescriptionTopConstraint()->setConstant(emptyTitleTop);
    return;
  }
  const NSSize size = view()->frame().size;
  const auto title = figureTitle()->attributedStringValue();
  const auto [oneLine, twoLines] = titleLineHeights();
  const CGFloat titleHeight = height(title, size.width - titleBorder, 2);
  // A line of our bold 16-point face can be a little taller than 19 points: a title
  // on one line fits on one line.
  const bool fitsOneLine = singleLineTitleHeight >= titleHeight || numberOfLines(title, size.width - titleBorder) <= 1;
  CGFloat lines = oneLine;
  if (!fitsOneLine) {
    const CGFloat descriptionHeight =
        height(figureDescription()->attributedStringValue(), size.width - descriptionBorder, 0);
    if (size.height > descriptionHeight + titleToDescription + twoLines + descriptionBottomPadding)
      lines = twoLines;
  }
  figureTitleHeightConstraint()->setConstant(lines);
  figureDescriptionTopConstraint()->setConstant(lines + titleToDescription);
}

std::pair<CGFloat, CGFloat> FigureDescriptionViewController::titleLineHeights() const
{
  const NSAttributedString sample = styled("Xg", boldSystemFont16(), paletteBrighterText());
  const CGFloat line = height(sample, 1000, 1);
  const CGFloat field = std::ceil(figureTitle()->intrinsicContentSize().height);
  const CGFloat insets = std::max<CGFloat>(0, field - line);
  return {std::max<CGFloat>(singleLineTitleHeight, std::ceil(line + insets)),
          std::max<CGFloat>(twoLineTitleHeight, std::ceil(2 * line + insets))};
}

void FigureDescriptionViewController::nextFigureWithSender(const std::any&) { showNextFigure.send(); }
void FigureDescriptionViewController::previousFigureWithSender(const std::any&) { showPreviousFigure.send(); }
void FigureDescriptionViewController::zoomInSender(const std::any&) { zoomLarger.send(); }
void FigureDescriptionViewController::zoomOutWithSender(const std::any&) { zoomSmaller.send(); }
void FigureDescriptionViewController::viewInBookWithSender(const std::any&) { viewInBookPressed.send(); }
void FigureDescriptionViewController::close(const std::any&) { escapePressed.send(); }

void FigureDescriptionViewController::toggleConfirmOnQuit(const std::any& sender) { toggleConfirmOnQuitOfWindowManager(sender); }

void FigureDescriptionViewController::quitApplication(const std::any&) { quitThroughWindowManager(); }

std::optional<bool> FigureDescriptionViewController::validateMenuItem(NSMenuItem& item)
{
  if (item.action() == "toggleConfirmOnQuit:" || item.action() == "quitApplication:")
    return FigureViewerViewController::validateQuitCommand(item);
  const auto viewer = figureViewerVCDelegate.lock();
  return viewer ? viewer->validateMenuItem(item) : false;
}
