#include "core/mac/controllers/Reader/Print/PercentBasedPrintViewController.h"

#include "core/mac/app/InstantiateControllerOrFail.h"
#include "core/mac/coordinators/Reader/PrintCoordinator.h"
#include "core/mac/ui/PaletteColors.h"
#include "core/mac/ui/StandardFonts.h"
#include "core/mac/ui/accessibility/Announce.h"
#include "core/mac/ui/buttons/BasicButton.h"
#include "core/mac/ui/progress/ProgressIndicatorViewController.h"
#include "core/mac/ui/text/BasicTextField.h"
#include "core/mac/ui/text/NSAttributedStringMeasuring.h"
#include "core/mac/ui/views/BasicView.h"
#include "core/shared/viewmodels/BookViewModel.h"
#include "platform/appkit/app/NSStoryboard.h"
#include "platform/appkit/controls/NSBox.h"
#include "platform/appkit/controls/NSCell.h"
#include "platform/appkit/controls/NSStepper.h"
#include "platform/appkit/controls/NSTextField.h"
#include "platform/appkit/graphics/NSColor.h"
#include "platform/appkit/text/NSAttributedString.h"
#include "platform/appkit/views/NSLayoutAnchor.h"
#include "platform/appkit/views/NSLayoutConstraint.h"
#include "platform/appkit/views/make.h"
#include "platform/foundation/CanonicalEquivalence.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/Localization.h"
#include "platform/foundation/MainThread.h"
#include "platform/lexivane/books/Book.h"
#include "platform/logging/LogDebug.h"

namespace {

constexpr CGFloat pageWidth = 320;
constexpr CGFloat pageHeight = 180;
constexpr CGFloat panelMargin = 16;

std::shared_ptr<NSColor> fieldTextColor() { return paletteBrighterText(); }

NSAttributedString instruction()
{
  const std::string enterPages = NSLocalizedString("Enter Pages");
  const auto italic = helveticaItalic13();
  NSMutableAttributedString text(
      NSAttributedString(enterPages + " " + NSLocalizedString("We recommend limiting your print range to no more than 50 pages"),
                         {{NSAttributedString::Key::font, italic ? italic : systemFont13()},
                          {NSAttributedString::Key::foregroundColor, paletteBrightText()}}));
  text.addAttribute(NSAttributedString::Key::font, boldSystemFont13(), NSRange{0, enterPages.size()});
  return text;
}

std::shared_ptr<NSStepper> makeStepper()
{
  // The value only tells the direction of a click: it is put back to 0 after each one.
  auto stepper = make<NSStepper>(NSRect{0, 0, 15, 22});
  stepper->setMinValue(-1);
  stepper->setMaxValue(1);
  stepper->setIncrement(1);
  stepper->setValueWraps(false);
  stepper->setDoubleValue(0);
  return stepper;
}

} // namespace

PercentBasedPrintViewController::PercentBasedPrintViewController(const NSCoder& coder) : NSViewController(coder)
{
  addAction("fromPagesChanged:", [this](const std::any& sender) { fromPagesChanged(sender); });
  addAction("fromStepperClicked:", [this](const std::any& sender) { fromStepperClicked(sender); });
  addAction("toPagesChanged:", [this](const std::any& sender) { toPagesChanged(sender); });
  addAction("toStepperClicked:", [this](const std::any& sender) { toStepperClicked(sender); });
}

PercentBasedPrintViewController::~PercentBasedPrintViewController() = default;

// The instruction at the top; the two fields with their steppers and "to" on one line;
// the error line under them; the separator, whose distance from the top is the input
// area's height; Print below it. Tab walks from field, stepper, to field, stepper, Print.
void PercentBasedPrintViewController::loadView()
{
  theView_ = make<BasicView>(NSRect{0, 0, pageWidth, pageHeight});
  // The instruction, "to" and the error line are plain labels: read, never a key stop.
  auto instructionLabel = NSTextField::labelWithString("");
  auto from = make<BasicTextField>(NSRect{0, 0, 64, 22});
  auto fromArrows = makeStepper();
  auto to = NSTextField::labelWithString("");
  auto last = make<BasicTextField>(NSRect{0, 0, 64, 22});
  auto lastArrows = makeStepper();
  auto print = make<BasicButton>(NSRect{0, 0, 80, 28});
  auto error = NSTextField::labelWithString("");
  auto progress = make<BasicView>(NSRect{0, 0, 40, 10});
  auto separator = make<NSBox>(NSRect{0, 0, pageWidth, 1});
  separator->setBoxType(NSBoxType::separator);
  for (const std::shared_ptr<NSView>& view :
       {std::shared_ptr<NSView>(instructionLabel), std::shared_ptr<NSView>(from), std::shared_ptr<NSView>(fromArrows),
        std::shared_ptr<NSView>(to), std::shared_ptr<NSView>(last), std::shared_ptr<NSView>(lastArrows),
        std::shared_ptr<NSView>(print), std::shared_ptr<NSView>(error), std::shared_ptr<NSView>(progress),
        std::shared_ptr<NSView>(separator)}) {
    view->setTranslatesAutoresizingMaskIntoConstraints(false);
    theView_->addSubview(view);
  }
  from->setEditable(true);
  last->setEditable(true);
  instructionLabel->cell()->setWraps(true);
  instructionLabel->cell()->setLineBreakMode(NSLineBreakMode::byWordWrapping);
  instructionLabel->setMaximumNumberOfLines(2);
  fromArrows->setTarget(shared_from_this());
  fromArrows->setAction(std::string("fromStepperClicked:"));
  lastArrows->setTarget(shared_from_this());
  lastArrows->setAction(std::string("toStepperClicked:"));
  const auto& root = theView_;
  auto enterPagesTop = instructionLabel->topAnchor().constraintEqualTo(root->topAnchor(), noProgressTop);
  auto enterPagesHeight = instructionLabel->heightAnchor().constraintEqualToConstant(34);
  auto separatorTop = separator->topAnchor().constraintEqualTo(root->topAnchor(), topConstraintNoErrors_);
  auto progressWidth = progress->widthAnchor().constraintEqualToConstant(40);
  auto progressHeight = progress->heightAnchor().constraintEqualToConstant(10);
  NSLayoutConstraint::activate({
      enterPagesTop, enterPagesHeight, separatorTop, progressWidth, progressHeight,
      instructionLabel->leadingAnchor().constraintEqualTo(root->leadingAnchor(), panelMargin),
      instructionLabel->trailingAnchor().constraintEqualTo(root->trailingAnchor(), -panelMargin),
      progress->centerXAnchor().constraintEqualTo(root->centerXAnchor()),
      progress->topAnchor().constraintEqualTo(root->topAnchor(), 40),
      from->leadingAnchor().constraintEqualTo(root->leadingAnchor(), panelMargin),
      from->topAnchor().constraintEqualTo(instructionLabel->bottomAnchor(), 8),
      from->widthAnchor().constraintEqualToConstant(64),
      from->heightAnchor().constraintEqualToConstant(22),
      fromArrows->leadingAnchor().constraintEqualTo(from->trailingAnchor(), 2),
      fromArrows->centerYAnchor().constraintEqualTo(from->centerYAnchor()),
      to->leadingAnchor().constraintEqualTo(fromArrows->trailingAnchor(), 12),
      to->centerYAnchor().constraintEqualTo(from->centerYAnchor()),
      last->leadingAnchor().constraintEqualTo(to->trailingAnchor(), 12),
      last->centerYAnchor().constraintEqualTo(from->centerYAnchor()),
      last->widthAnchor().constraintEqualToConstant(64),
      last->heightAnchor().constraintEqualToConstant(22),
      lastArrows->leadingAnchor().constraintEqualTo(last->trailingAnchor(), 2),
      lastArrows->centerYAnchor().constraintEqualTo(from->centerYAnchor()),
      error->leadingAnchor().constraintEqualTo(root->leadingAnchor(), panelMargin),
      error->trailingAnchor().constraintEqualTo(root->trailingAnchor(), -panelMargin),
      error->topAnchor().constraintEqualTo(from->bottomAnchor(), 4),
      separator->leadingAnchor().constraintEqualTo(root->leadingAnchor()),
      separator->trailingAnchor().constraintEqualTo(root->trailingAnchor()),
      separator->heightAnchor().constraintEqualToConstant(1),
      print->trailingAnchor().constraintEqualTo(root->trailingAnchor(), -panelMargin),
      print->topAnchor().constraintEqualTo(separator->bottomAnchor(), 12),
      print->widthAnchor().constraintEqualToConstant(80),
      print->heightAnchor().constraintEqualToConstant(28),
  });
  from->setNextKeyView(fromArrows);
  fromArrows->setNextKeyView(last);
  last->setNextKeyView(lastArrows);
  lastArrows->setNextKeyView(print);
  print->setNextKeyView(from);
  setView(root);
  enterPagesLabel_ = instructionLabel;
  fromTextField_ = from;
  fromStepper_ = fromArrows;
  toLabel_ = to;
  toTextField_ = last;
  toStepper_ = lastArrows;
  printButton_ = print;
  errorLabel_ = error;
  progressView_ = progress;
  progressViewWidthConstraint_ = progressWidth;
  progressViewHeightConstraint_ = progressHeight;
  enterPagesTopConstraint_ = enterPagesTop;
  enterPagesLabelHeightConstraint_ = enterPagesHeight;
  separatorLineTopConstraint_ = separatorTop;
  separatorLine_ = separator;
}

NSStoryboard& PercentBasedPrintViewController::commonStoryboard()
{
  if (!commonStoryboard_)
    commonStoryboard_ = make<NSStoryboard>("Common");
  return *commonStoryboard_;
}

ProgressIndicatorViewController& PercentBasedPrintViewController::progressIndicatorVC()
{
  if (!progressIndicatorVC_) {
    progressIndicatorVC_ = instantiateControllerOrFail<ProgressIndicatorViewController>(commonStoryboard());
    progressIndicatorVC_->loadViewIfNeeded();
  }
  return *progressIndicatorVC_;
}

void PercentBasedPrintViewController::viewDidLoad()
{
  NSViewController::viewDidLoad();
  theView_->setBackgroundColor(paletteDefaultBackground());
  toLabel()->setAttributedStringValue(NSAttributedString(
      NSLocalizedString("to"),
      {{NSAttributedString::Key::font, systemFont13()}, {NSAttributedString::Key::foregroundColor, fieldTextColor()}}));
  errorLabel()->setTextColor(paletteHexFF0000());
  errorLabel()->setFont(systemFont11());
  for (const auto& field : {fromTextField(), toTextField()}) {
    field->setFont(systemFont13());
    field->setBackgroundColor(paletteAllOnes());
    field->setTextColor(fieldTextColor());
  }
  printButton()->setTitle(NSLocalizedString("Print"));
  fromTextField()->setAccessibilityLabel(NSLocalizedString("From page"));
  toTextField()->setAccessibilityLabel(NSLocalizedString("To page"));
  fromStepper()->setAccessibilityLabel(NSLocalizedString("Adjust from page"));
  toStepper()->setAccessibilityLabel(NSLocalizedString("Adjust to page"));
  errorLabel()->setHidden(true);
  updateLayoutConstants();
  progressIndicatorVC().install(progressView(), std::nullopt, progressViewWidthConstraint_.get(),
                                progressViewHeightConstraint_.get(), 1.0);
  setInputsHidden(true);
  bindControls();
}

void PercentBasedPrintViewController::setInputsHidden(bool hidden)
{
  for (const std::shared_ptr<NSView>& view :
       {std::shared_ptr<NSView>(enterPagesLabel()), std::shared_ptr<NSView>(fromTextField()),
        std::shared_ptr<NSView>(fromStepper()), std::shared_ptr<NSView>(toLabel()),
        std::shared_ptr<NSView>(toTextField()), std::shared_ptr<NSView>(toStepper()),
        std::shared_ptr<NSView>(printButton())})
    view->setHidden(hidden);
  if (hidden) {
    errorLabel()->setHidden(true);
    separatorLine()->setHidden(true);
  }
}

void PercentBasedPrintViewController::bindControls()
{
  subscriptions_.clear();
  const std::weak_ptr<PercentBasedPrintViewController> self =
      std::static_pointer_cast<PercentBasedPrintViewController>(shared_from_this());
  subscriptions_.push_back(
      printButton()->pressed().sink(self, [](PercentBasedPrintViewController& page) { page.printPressed(); }));
  subscriptions_.push_back(fromTextField()->textChanged().sink(
      self, [](PercentBasedPrintViewController& page) { page.fromPagesChanged(std::any()); }));
  subscriptions_.push_back(toTextField()->textChanged().sink(
      self, [](PercentBasedPrintViewController& page) { page.toPagesChanged(std::any()); }));
}

void PercentBasedPrintViewController::setPopupsDelegate(const std::shared_ptr<PopupsProtocol>& delegate)
{
  delegate_ = delegate;
  // A page filled without labels has failed; it closes once it knows its presenter.
  if (filled_ && pageLabels_.empty()) {
    DispatchQueue::main().async([presenter = delegate_] {
      if (const auto strong = presenter.lock())
        strong->dismissPopup();
    });
  }
}

void PercentBasedPrintViewController::populate(const std::optional<JQBookLocation>& location,
                                               const std::shared_ptr<BookViewModel>& bookViewModel,
                                               const std::shared_ptr<PrintCoordinator>& printCoordinator,
                                               const std::shared_ptr<ViewerBookViewController>& lexivaneBookVC,
                                               std::vector<std::string> pageLabels)
{
  assertMainThread("PercentBasedPrintViewController.populate");
  logDebug("PercentBasedPrintViewController:populate()");
  location_ = location;
  bookViewModel_ = bookViewModel;
  printCoordinator_ = printCoordinator;
  lexivaneBookVC_ = lexivaneBookVC;
  pageLabels_ = std::move(pageLabels);
  filled_ = true;
  setInputsHidden(true);
  progressIndicatorVC().showProgress(true);
  clearErrors();
  fromPageIndex_ = 0;
  toPageIndex_ = 0;
  refreshPage();
}

void PercentBasedPrintViewController::refreshPage()
{
  setInputsHidden(false);
  errorLabel()->setHidden(true);
  updateLayoutConstants();
  progressIndicatorVC().showProgress(false);
  separatorLine()->setHidden(false);
  if (!pageLabels_.empty()) {
    long start = 0;
    const auto bookViewModel = bookViewModel_.lock();
    if (location_ && bookViewModel)
      start = indexOfLabel(bookViewModel->book()->pageLabel(location_)).value_or(0);
    setFromPageIndex(start);
    setToPageIndex(start);
    printButton()->setEnabled(true);
  } else {
    printFailed(NSLocalizedString("Cannot print book, it does not have page labels"), "");
  }
  enterPagesLabel()->setAttributedStringValue(instruction());
  updateLayoutConstants();
}

std::optional<long> PercentBasedPrintViewController::indexOfLabel(const std::string& text) const
{
  for (std::size_t i = 0; i < pageLabels_.size(); ++i)
    if (String::canonicallyEqual(pageLabels_[i], text))
      return long(i);
  return std::nullopt;
}

long PercentBasedPrintViewController::clampedPageIndex(long index) const
{
  if (pageLabels_.empty() || index < 0)
    return 0;
  const long count = long(pageLabels_.size());
  return index >= count ? count - 1 : index;
}

// With no labels there is nothing to point at: the index operations change nothing.
void PercentBasedPrintViewController::setFromPageIndex(long index)
{
  if (pageLabels_.empty())
    return;
  const long count = long(pageLabels_.size());
  fromPageIndex_ = clampedPageIndex(index);
  fromTextField()->setStringValue(pageLabels_[std::size_t(fromPageIndex_)]);
  if (toPageIndex_ >= count)
    toPageIndex_ = count - 1;
  if (toPageIndex_ >= 0 && toPageIndex_ < count)
    toTextField()->setStringValue(pageLabels_[std::size_t(toPageIndex_)]);
}

void PercentBasedPrintViewController::setToPageIndex(long index)
{
  if (pageLabels_.empty())
    return;
  const long count = long(pageLabels_.size());
  toPageIndex_ = clampedPageIndex(index);
  toTextField()->setStringValue(pageLabels_[std::size_t(toPageIndex_)]);
  if (fromPageIndex_ >= count)
    fromPageIndex_ = count - 1;
  if (fromPageIndex_ >= 0 && fromPageIndex_ < count)
    fromTextField()->setStringValue(pageLabels_[std::size_t(fromPageIndex_)]);
}

bool PercentBasedPrintViewController::validatePageLabels()
{
  clearErrors();
  for (const auto& field : {fromTextField(), toTextField()}) {
    if (!indexOfLabel(field->stringValue())) {
      showError(NSLocalizedString("Page not found"));
      return false;
    }
  }
  return true;
}

void PercentBasedPrintViewController::fromPagesChanged(const std::any&)
{
  if (!validatePageLabels())
    return;
  const auto index = indexOfLabel(fromTextField()->stringValue());
  if (index && *index != fromPageIndex_)
    setFromPageIndex(*index);
}

void PercentBasedPrintViewController::toPagesChanged(const std::any&)
{
  if (!validatePageLabels())
    return;
  const auto index = indexOfLabel(toTextField()->stringValue());
  if (index && *index != toPageIndex_)
    setToPageIndex(*index);
}

void PercentBasedPrintViewController::fromStepperClicked(const std::any&)
{
  const auto stepper = fromStepper();
  const double value = stepper->doubleValue();
  stepper->setDoubleValue(0);
  clearErrors();
  setFromPageIndex(clampedPageIndex(value > 0 ? fromPageIndex_ + 1 : fromPageIndex_ - 1));
}

void PercentBasedPrintViewController::toStepperClicked(const std::any&)
{
  const auto stepper = toStepper();
  const double value = stepper->doubleValue();
  stepper->setDoubleValue(0);
  clearErrors();
  setToPageIndex(clampedPageIndex(value > 0 ? toPageIndex_ + 1 : toPageIndex_ - 1));
}

void PercentBasedPrintViewController::printPressed()
{
  fromPagesChanged(std::any());
  toPagesChanged(std::any());
  if (!validatePageLabels())
    return;
  if (toPageIndex_ < fromPageIndex_) {
    showError(NSLocalizedString("Invalid page range"));
    return;
  }
  const auto coordinator = printCoordinator_.lock();
  if (hasErrors() || !coordinator || pageLabels_.empty())
    return;
  coordinator->printPages(pageLabels_[std::size_t(fromPageIndex_)], pageLabels_[std::size_t(toPageIndex_)]);
}

void PercentBasedPrintViewController::clearErrors()
{
  errorLabel()->setHidden(true);
  printButton()->setEnabled(true);
  separatorLineTopConstraint()->setConstant(topConstraintNoErrors_);
}

void PercentBasedPrintViewController::showError(const std::string& message)
{
  errorLabel()->setStringValue(message);
  errorLabel()->setHidden(false);
  separatorLineTopConstraint()->setConstant(topConstraint1Error_);
  announce(message);
}

bool PercentBasedPrintViewController::hasErrors() const { return !errorLabel()->isHidden(); }

void PercentBasedPrintViewController::printFailed(const std::string& message, const std::string& debugReason)
{
  logDebug(message + " - " + debugReason);
  if (printCoordinator_.lock())
    PrintCoordinator::showPrintError(message);
  if (const auto presenter = delegate_.lock())
    presenter->dismissPopup();
}

void PercentBasedPrintViewController::updateLayoutConstants()
{
  const auto label = enterPagesLabel();
  // Before the first layout the label has no width yet: it will span the page's inner width.
  const CGFloat width = label->frame().width() > 0 ? label->frame().width() : pageWidth - 2 * panelMargin;
  const CGFloat textHeight = height(label->attributedStringValue(), width, 2);
  enterPagesLabelHeightConstraint()->setConstant(textHeight);
  separatorLineTopConstraint()->setConstant(topConstraintJustInputsSize + textHeight);
  enterPagesTopConstraint_.get()->setConstant(noProgressTop);
  topConstraintNoErrors_ = topConstraintJustInputsSize + textHeight;
  topConstraint1Error_ = topConstraintNoErrors_ + topConstraint1ErrorSize;
}
