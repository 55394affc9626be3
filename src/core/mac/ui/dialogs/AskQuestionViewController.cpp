#include "core/mac/ui/dialogs/AskQuestionViewController.h"

#include "core/mac/ui/PaletteColors.h"
#include "core/mac/ui/buttons/BasicButton.h"
#include "core/mac/ui/dialogs/QuestionSheet.h"
#include "core/mac/ui/images/BasicImageView.h"
#include "core/mac/ui/text/BasicTextField.h"
#include "core/mac/ui/text/NSAttributedStringMeasuring.h"
#include "core/mac/ui/views/BasicView.h"
#include "platform/appkit/controls/NSTextFieldCell.h"
#include "platform/appkit/graphics/NSImage.h"
#include "platform/appkit/text/NSParagraphStyle.h"
#include "platform/appkit/views/NSLayoutAnchor.h"
#include "platform/appkit/views/NSLayoutConstraint.h"
#include "platform/appkit/views/NSWindow.h"
#include "platform/appkit/views/make.h"
#include "platform/foundation/MainThread.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr CGFloat buttonHeight = 32;

} // namespace

AskQuestionViewController::AskQuestionViewController(const NSCoder& coder)
    : NSViewController(coder), centerParagraphStyle_(std::make_shared<NSMutableParagraphStyle>())
{
}

AskQuestionViewController::~AskQuestionViewController() = default;

void AskQuestionViewController::loadView()
{
  auto [root, sheet, image, header, question] = QuestionSheet::makeViews({300, 220}, true);
  auto cancel = QuestionSheet::addButton(*sheet);
  auto ok = QuestionSheet::addButton(*sheet);
  auto cancelWidth = cancel->widthAnchor().constraintEqualToConstant(120);
  auto okLeading = ok->leadingAnchor().constraintEqualTo(sheet->leadingAnchor(), 160);
  auto okTrailing = sheet->trailingAnchor().constraintEqualTo(ok->trailingAnchor(), 16);
  auto okWidth = ok->widthAnchor().constraintEqualToConstant(136);
  NSLayoutConstraint::activate({
      cancel->leadingAnchor().constraintEqualTo(sheet->leadingAnchor(), 16),
      cancelWidth,
      cancel->heightAnchor().constraintEqualToConstant(buttonHeight),
      sheet->bottomAnchor().constraintEqualTo(cancel->bottomAnchor(), QuestionSheet::bottomMargin),
      okLeading,
      okTrailing,
      okWidth,
      ok->heightAnchor().constraintEqualToConstant(buttonHeight),
      sheet->bottomAnchor().constraintEqualTo(ok->bottomAnchor(), QuestionSheet::bottomMargin),
  });
  setView(root);
  theView_ = sheet;
  appImage_ = image;
  headerLabel_ = header;
  questionLabel_ = question;
  cancelButton_ = cancel;
  cancelButtonWidthConstraint_ = cancelWidth;
  okButton_ = ok;
  okButtonLeadingConstraint_ = okLeading;
  okButtonTrailingConstraint_ = okTrailing;
  okButtonWidthConstraint_ = okWidth;
}

void AskQuestionViewController::viewDidLoad()
{
  NSViewController::viewDidLoad();
  QuestionSheet::styleLoadedSheet(*view(), *theView_, okButton().get(), cancelButton().get());
  centerParagraphStyle_->setAlignment(NSTextAlignment::center);
}

void AskQuestionViewController::viewWillAppear()
{
  NSViewController::viewWillAppear();
  focusOkButton();
}

void AskQuestionViewController::configure(const std::string& title, const std::string& question,
                                          const std::string& trueChoice, const std::string& trueTooltip,
                                          const std::optional<std::string>& falseChoice,
                                          const std::optional<std::string>& falseToolTip,
                                          const std::shared_ptr<NSImage>& overrideImage)
{
  assertMainThread("AskQuestionViewController.configure");
  confirmed_.reset();
  theView_->setBackgroundColor(paletteDefaultBackground());
  QuestionSheet::setTexts(*headerLabel(), *questionLabel(), centerParagraphStyle_, title, question);
  auto ok = okButton();
  auto cancel = cancelButton();
  QuestionSheet::setupOkButton(*ok, trueChoice, trueTooltip);
  if (falseChoice) {
    QuestionSheet::setupCancelButton(*cancel, *falseChoice, falseToolTip);
    cancel->setHidden(false);
    const CGFloat w = std::max<CGFloat>({QuestionSheet::titleWidth(*ok), QuestionSheet::titleWidth(*cancel), 120});
    const CGFloat buttonWidth = w <= 250 ? w + 16 : 266;
    okButtonWidthConstraint()->setConstant(buttonWidth);
    cancelButtonWidthConstraint()->setConstant(buttonWidth);
    okButtonLeadingConstraint()->setConstant(cancelButtonWidthConstraint()->constant() + 16 + 8);
    okButtonTrailingConstraint()->setConstant(16);
  } else {
    cancel->setHidden(true);
    const CGFloat w = std::max<CGFloat>(QuestionSheet::titleWidth(*ok), 180);
    okButtonWidthConstraint()->setConstant(w <= 250 ? w + 16 : 266);
    okButtonLeadingConstraint()->setConstant(48);
    okButtonTrailingConstraint()->setConstant(56);
  }
  appImage()->setImage(overrideImage ? overrideImage : QuestionSheet::defaultImage());
  fitSheet();
  bindButtons();
}

void AskQuestionViewController::fitSheet()
{
  const CGFloat width = okButtonLeadingConstraint()->constant() + okButtonWidthConstraint()->constant() +
                        okButtonTrailingConstraint()->constant();
  QuestionSheet::fitSheet(*view(), *theView_, appImage().get(), *headerLabel(), *questionLabel(), width, buttonHeight);
}

void AskQuestionViewController::bindButtons()
{
  subscriptions_.clear();
  std::weak_ptr<AskQuestionViewController> weakSelf =
      std::static_pointer_cast<AskQuestionViewController>(shared_from_this());
  subscriptions_.push_back(
      okButton()->pressed().sink(weakSelf, [](AskQuestionViewController& self) { self.answer(true); }));
  subscriptions_.push_back(
      cancelButton()->pressed().sink(weakSelf, [](AskQuestionViewController& self) { self.answer(false); }));
}

void AskQuestionViewController::answer(bool confirmed)
{
  confirmed_ = confirmed;
  if (auto delegate = popupDelegate())
    delegate->dismissPopup();
}

void AskQuestionViewController::focusOkButton()
{
  QuestionSheet::focusButton(*view(), okButton());
}

void AskQuestionViewController::setPopupsDelegate(const std::shared_ptr<PopupsProtocol>& delegate)
{
  popupDelegate_ = delegate;
}
