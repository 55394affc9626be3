#include "core/mac/ui/dialogs/AskQuestionVerticalViewController.h"

#include "core/mac/app/InstantiateControllerOrFail.h"
#include "core/mac/ui/PaletteColors.h"
#include "core/mac/ui/buttons/BasicButton.h"
#include "core/mac/ui/dialogs/QuestionSheet.h"
#include "core/mac/ui/popups/PopupWindows.h"
#include "core/mac/ui/text/BasicTextField.h"
#include "core/mac/ui/views/BasicView.h"
#include "platform/appkit/app/NSStoryboard.h"
#include "platform/appkit/text/NSParagraphStyle.h"
#include "platform/appkit/views/NSLayoutAnchor.h"
#include "platform/appkit/views/NSLayoutConstraint.h"
#include "platform/appkit/views/NSWindow.h"
#include "platform/appkit/views/make.h"
#include "platform/foundation/MainThread.h"
#include "platform/logging/LogDebug.h"

#include <algorithm>

namespace {

constexpr CGFloat verticalButtonHeight = 32;
constexpr CGFloat verticalButtonSpacing = 8;

} // namespace

AskQuestionVerticalViewController::AskQuestionVerticalViewController(const NSCoder& coder)
    : NSViewController(coder), centerParagraphStyle_(std::make_shared<NSMutableParagraphStyle>())
{
}

AskQuestionVerticalViewController::~AskQuestionVerticalViewController() = default;

void AskQuestionVerticalViewController::loadView()
{
  // No image on this sheet.
  auto [root, sheet, noImage, header, question] = QuestionSheet::makeViews({300, 200}, false);
  (void)noImage;
  auto ok = QuestionSheet::addButton(*sheet);
  auto cancel = QuestionSheet::addButton(*sheet);
  auto okWidth = ok->widthAnchor().constraintEqualToConstant(212);
  NSLayoutConstraint::activate({
      okWidth,
      cancel->widthAnchor().constraintEqualTo(ok->widthAnchor()),
      ok->heightAnchor().constraintEqualToConstant(verticalButtonHeight),
      cancel->heightAnchor().constraintEqualToConstant(verticalButtonHeight),
      ok->centerXAnchor().constraintEqualTo(sheet->centerXAnchor()),
      cancel->centerXAnchor().constraintEqualTo(sheet->centerXAnchor()),
      sheet->bottomAnchor().constraintEqualTo(cancel->bottomAnchor(), QuestionSheet::bottomMargin),
      cancel->topAnchor().constraintEqualTo(ok->bottomAnchor(), verticalButtonSpacing),
  });
  setView(root);
  theView_ = sheet;
  headerLabel_ = header;
  questionLabel_ = question;
  okButton_ = ok;
  okButtonWidthConstraint_ = okWidth;
  cancelButton_ = cancel;
}

void AskQuestionVerticalViewController::viewDidLoad()
{
  NSViewController::viewDidLoad();
  QuestionSheet::styleLoadedSheet(*view(), *theView_, okButton().get(), cancelButton().get());
  centerParagraphStyle_->setAlignment(NSTextAlignment::center);
}

void AskQuestionVerticalViewController::viewWillAppear()
{
  NSViewController::viewWillAppear();
  focusOkButton();
}

void AskQuestionVerticalViewController::configure(const std::string& title, const std::string& question,
                                                  const std::string& trueChoice, const std::string& trueTooltip,
                                                  const std::string& falseChoice, const std::string& falseToolTip)
{
  assertMainThread("AskQuestionVerticalViewController.configure");
  confirmed_.reset();
  theView_->setBackgroundColor(paletteDefaultBackground());
  QuestionSheet::setTexts(*headerLabel(), *questionLabel(), centerParagraphStyle_, title, question);
  QuestionSheet::setupOkButton(*okButton(), trueChoice, trueTooltip);
  QuestionSheet::setupCancelButton(*cancelButton(), falseChoice, falseToolTip);
  cancelButton()->setHidden(false);
  const CGFloat x = std::max<CGFloat>(QuestionSheet::titleWidth(*okButton()), 180);
  okButtonWidthConstraint()->setConstant(x <= 300 ? x + 32 : 332);
  const CGFloat sheetWidth = std::max<CGFloat>(okButtonWidthConstraint()->constant() + 80, 300);
  QuestionSheet::fitSheet(*view(), *theView_, nullptr, *headerLabel(), *questionLabel(), sheetWidth,
                          2 * verticalButtonHeight + verticalButtonSpacing);
  bindButtons();
}

void AskQuestionVerticalViewController::bindButtons()
{
  subscriptions_.clear();
  std::weak_ptr<AskQuestionVerticalViewController> weakSelf =
      std::static_pointer_cast<AskQuestionVerticalViewController>(shared_from_this());
  subscriptions_.push_back(
      okButton()->pressed().sink(weakSelf, [](AskQuestionVerticalViewController& self) { self.answer(true); }));
  subscriptions_.push_back(
      cancelButton()->pressed().sink(weakSelf, [](AskQuestionVerticalViewController& self) { self.answer(false); }));
}

void AskQuestionVerticalViewController::answer(bool confirmed)
{
  confirmed_ = confirmed;
  if (auto delegate = popupDelegate())
    delegate->dismissPopup();
}

void AskQuestionVerticalViewController::focusOkButton()
{
  QuestionSheet::focusButton(*view(), okButton());
}

void AskQuestionVerticalViewController::setPopupsDelegate(const std::shared_ptr<PopupsProtocol>& delegate)
{
  popupDelegate_ = delegate;
}

bool askVerticalQuestion(const std::string& title, const std::string& question, const std::string& trueChoice,
                         const std::string& trueTooltip, const std::string& falseChoice,
                         const std::string& falseToolTip)
{
  assertMainThread("askVerticalQuestion");
  logDebug("askQuestion: " + title + " " + question);
  auto storyboard = make<NSStoryboard>("Common");
  auto controller = instantiateControllerOrFail<AskQuestionVerticalViewController>(*storyboard);
  controller->loadViewIfNeeded();
  controller->configure(title, question, trueChoice, trueTooltip, falseChoice, falseToolTip);
  auto presenter = QuestionSheet::present(controller, title);
  const bool answer = controller->confirmed().value_or(false);
  presenter->close();
  logDebug("askQuestion: " + title + " " + question + (answer ? " - returning true" : " - returning false"));
  return answer;
}
