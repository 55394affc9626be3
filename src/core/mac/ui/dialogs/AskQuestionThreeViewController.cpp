#include "core/mac/ui/dialogs/AskQuestionThreeViewController.h"

#include "core/mac/app/InstantiateControllerOrFail.h"
#include "core/mac/ui/PaletteColors.h"
#include "core/mac/ui/buttons/BasicButton.h"
#include "core/mac/ui/dialogs/QuestionSheet.h"
#include "core/mac/ui/images/BasicImageView.h"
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

constexpr CGFloat buttonSpacing = 8;

} // namespace

const char* questionReturnValueName(QuestionReturnValues value)
{
  switch (value) {
  case QuestionReturnValues::nothing:
    return "nothing";
  case QuestionReturnValues::confirm:
    return "confirm";
  case QuestionReturnValues::cancel:
    return "cancel";
  case QuestionReturnValues::third:
    return "third";
  }
  return "nothing";
}

AskQuestionThreeViewController::AskQuestionThreeViewController(const NSCoder& coder)
    : NSViewController(coder), centerParagraphStyle_(std::make_shared<NSMutableParagraphStyle>())
{
}

AskQuestionThreeViewController::~AskQuestionThreeViewController() = default;

void AskQuestionThreeViewController::loadView()
{
  auto [root, sheet, image, header, question] = QuestionSheet::makeViews({320, 320}, true);
  auto ok = QuestionSheet::addButton(*sheet);
  auto cancel = QuestionSheet::addButton(*sheet);
  auto third = QuestionSheet::addButton(*sheet);
  // Stacked, the OK button on top; all three share the OK button's size.
  auto width = ok->widthAnchor().constraintEqualToConstant(136);
  auto height = ok->heightAnchor().constraintEqualToConstant(48);
  NSLayoutConstraint::activate({
      width,
      height,
      cancel->widthAnchor().constraintEqualTo(ok->widthAnchor()),
      third->widthAnchor().constraintEqualTo(ok->widthAnchor()),
      cancel->heightAnchor().constraintEqualTo(ok->heightAnchor()),
      third->heightAnchor().constraintEqualTo(ok->heightAnchor()),
      ok->centerXAnchor().constraintEqualTo(sheet->centerXAnchor()),
      cancel->centerXAnchor().constraintEqualTo(sheet->centerXAnchor()),
      third->centerXAnchor().constraintEqualTo(sheet->centerXAnchor()),
      sheet->bottomAnchor().constraintEqualTo(third->bottomAnchor(), QuestionSheet::bottomMargin),
      third->topAnchor().constraintEqualTo(cancel->bottomAnchor(), buttonSpacing),
      cancel->topAnchor().constraintEqualTo(ok->bottomAnchor(), buttonSpacing),
  });
  setView(root);
  theView_ = sheet;
  appImage_ = image;
  headerLabel_ = header;
  questionLabel_ = question;
  okButton_ = ok;
  cancelButton_ = cancel;
  thirdButton_ = third;
  buttonWidthConstraint_ = width;
  buttonHeightConstraint_ = height;
}

void AskQuestionThreeViewController::viewDidLoad()
{
  NSViewController::viewDidLoad();
  // The third button casts no shadow.
  QuestionSheet::styleLoadedSheet(*view(), *theView_, okButton().get(), cancelButton().get());
  centerParagraphStyle_->setAlignment(NSTextAlignment::center);
}

void AskQuestionThreeViewController::viewWillAppear()
{
  NSViewController::viewWillAppear();
  focusOkButton();
}

void AskQuestionThreeViewController::configure(const std::string& title, const std::string& question,
                                               const std::string& trueChoice, const std::string& trueTooltip,
                                               const std::string& falseChoice, const std::string& falseToolTip,
                                               const std::string& thirdChoice, const std::string& thirdToolTip,
                                               const std::shared_ptr<NSImage>& overrideImage)
{
  assertMainThread("AskQuestionThreeViewController.configure");
  confirmed_.reset();
  theView_->setBackgroundColor(paletteDefaultBackground());
  QuestionSheet::setTexts(*headerLabel(), *questionLabel(), centerParagraphStyle_, title, question);
  auto ok = okButton();
  auto cancel = cancelButton();
  auto third = thirdButton();
  QuestionSheet::setupOkButton(*ok, trueChoice, trueTooltip);
  QuestionSheet::setupCancelButton(*cancel, falseChoice, falseToolTip);
  QuestionSheet::setupCancelButton(*third, thirdChoice, thirdToolTip);
  const CGFloat w = std::max<CGFloat>({QuestionSheet::titleWidth(*ok), QuestionSheet::titleWidth(*cancel),
                                       QuestionSheet::titleWidth(*third), 120});
  buttonWidthConstraint()->setConstant(w <= 250 ? w + 16 : 266);
  const CGFloat h = std::max<CGFloat>({QuestionSheet::titleHeight(*ok), QuestionSheet::titleHeight(*cancel),
                                       QuestionSheet::titleHeight(*third), 32});
  buttonHeightConstraint()->setConstant(h <= 80 ? h + 16 : 96);
  appImage()->setImage(overrideImage ? overrideImage : QuestionSheet::defaultImage());
  const CGFloat sheetWidth = std::max<CGFloat>(buttonWidthConstraint()->constant() + 80, 320);
  QuestionSheet::fitSheet(*view(), *theView_, appImage().get(), *headerLabel(), *questionLabel(), sheetWidth,
                          3 * buttonHeightConstraint()->constant() + 2 * buttonSpacing);
  bindButtons();
}

void AskQuestionThreeViewController::bindButtons()
{
  subscriptions_.clear();
  userChoice_ = QuestionReturnValues::nothing;
  std::weak_ptr<AskQuestionThreeViewController> weakSelf =
      std::static_pointer_cast<AskQuestionThreeViewController>(shared_from_this());
  const std::pair<std::shared_ptr<BasicButton>, QuestionReturnValues> answers[] = {
      {okButton(), QuestionReturnValues::confirm},
      {cancelButton(), QuestionReturnValues::cancel},
      {thirdButton(), QuestionReturnValues::third},
  };
  for (const auto& [button, choice] : answers)
    subscriptions_.push_back(button->pressed().sink(
        weakSelf, [choice = choice](AskQuestionThreeViewController& self) { self.answer(choice); }));
}

void AskQuestionThreeViewController::answer(QuestionReturnValues choice)
{
  userChoice_ = choice;
  if (auto delegate = popupDelegate())
    delegate->dismissPopup();
}

void AskQuestionThreeViewController::focusOkButton()
{
  QuestionSheet::focusButton(*view(), okButton());
}

void AskQuestionThreeViewController::setPopupsDelegate(const std::shared_ptr<PopupsProtocol>& delegate)
{
  popupDelegate_ = delegate;
}

QuestionReturnValues askQuestion(const std::string& title, const std::string& question, const std::string& trueChoice,
                                 const std::string& trueTooltip, const std::string& falseChoice,
                                 const std::string& falseToolTip, const std::string& thirdChoice,
                                 const std::string& thirdToolTip, const std::shared_ptr<NSImage>& overrideImage)
{
  assertMainThread("askQuestion");
  logDebug("askQuestion: " + title + " " + question);
  auto storyboard = make<NSStoryboard>("Common");
  auto controller = instantiateControllerOrFail<AskQuestionThreeViewController>(*storyboard);
  controller->loadViewIfNeeded();
  controller->configure(title, question, trueChoice, trueTooltip, falseChoice, falseToolTip, thirdChoice, thirdToolTip,
                        overrideImage);
  auto presenter = QuestionSheet::present(controller, title);
  presenter->close();
  const QuestionReturnValues choice = controller->userChoice();
  logDebug("askQuestion: " + title + " " + question + " - returning " + questionReturnValueName(choice));
  return choice;
}
