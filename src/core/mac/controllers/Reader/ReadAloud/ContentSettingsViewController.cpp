#include "core/mac/controllers/Reader/ReadAloud/ContentSettingsViewController.h"

#include "core/mac/ui/PaletteColors.h"
#include "core/mac/ui/StandardFonts.h"
#include "core/mac/ui/buttons/BasicButton.h"
#include "core/mac/ui/buttons/BasicRadioButton.h"
#include "core/mac/ui/text/BasicTextField.h"
#include "core/mac/ui/text/NSAttributedStringMeasuring.h"
#include "core/mac/ui/text/StyledText.h"
#include "core/mac/ui/views/BasicView.h"
#include "core/shared/viewmodels/ReadAloudViewModel.h"
#include "core/shared/viewmodels/ReaderViewModel.h"
#include "platform/appkit/app/NSWorkspace.h"
#include "platform/appkit/controls/NSButton.h"
#include "platform/appkit/graphics/NSColor.h"
#include "platform/appkit/graphics/NSFont.h"
#include "platform/appkit/text/NSAttributedString.h"
#include "platform/appkit/views/NSLayoutAnchor.h"
#include "platform/appkit/views/NSLayoutConstraint.h"
#include "platform/appkit/views/make.h"
#include "platform/foundation/Localization.h"
#include "platform/foundation/MainThread.h"
#include "platform/foundation/URL.h"

namespace {

constexpr CGFloat side = 16;
constexpr CGFloat indent = 56;

} // namespace

ContentSettingsViewController::ContentSettingsViewController(const NSCoder& coder) : NSViewController(coder) {}

ContentSettingsViewController::~ContentSettingsViewController() = default;

std::weak_ptr<ContentSettingsViewController> ContentSettingsViewController::weakSelf()
{
  return std::static_pointer_cast<ContentSettingsViewController>(shared_from_this());
}

// From the top: the prompt, the simplified choice with its description, the detailed
// choice with its description, and the feedback link. They stack up from the bottom,
// so the prompt's lower edge tells how much lies under it; every text's height is a
// constraint that updateLayout sets.
void ContentSettingsViewController::loadView()
{
  auto root = make<BasicView>(NSRect{0, 0, pageWidth, 260});
  std::vector<std::shared_ptr<NSLayoutConstraint>> constraints;
  auto place = [&](const std::shared_ptr<NSView>& view, const std::shared_ptr<NSView>& below, CGFloat gap, CGFloat left,
                   CGFloat right, CGFloat height) {
    view->setTranslatesAutoresizingMaskIntoConstraints(false);
    root->addSubview(view);
    auto heightConstraint = view->heightAnchor().constraintEqualToConstant(height);
    constraints.push_back(view->leadingAnchor().constraintEqualTo(root->leadingAnchor(), left));
    constraints.push_back(root->trailingAnchor().constraintEqualTo(view->trailingAnchor(), right));
    constraints.push_back(below ? below->topAnchor().constraintEqualTo(view->bottomAnchor(), gap)
                                : root->bottomAnchor().constraintEqualTo(view->bottomAnchor(), gap));
    constraints.push_back(heightConstraint);
    return heightConstraint;
  };
  auto feedback = make<BasicButton>(NSRect{});
  feedback->setBordered(false);
  place(feedback, nullptr, 20, side, pageWidth - side - 140, 20);
  auto fullText = BasicTextField::label();
  fullDescriptionLabelHeightConstraint_ = place(fullText, feedback, 20, indent, side, 30);
  auto full = make<BasicRadioButton>(NSRect{});
  full->setButtonType(NSButtonType::radio);
  place(full, fullText, 4, side + 8, side, 20);
  auto simplifiedText = BasicTextField::label();
  simplifiedDescriptionLabelHeightConstraint_ = place(simplifiedText, full, 16, indent, side, 30);
  auto simplified = make<BasicRadioButton>(NSRect{});
  simplified->setButtonType(NSButtonType::radio);
  place(simplified, simplifiedText, 4, side + 8, side, 20);
  auto prompt = BasicTextField::label();
  descriptionLabelHeightConstraint_ = place(prompt, simplified, 16, side, side, 18);
  NSLayoutConstraint::activate(constraints);
  descriptionLabel_ = prompt;
  simplifiedButton_ = simplified;
  simplifiedDesciption_ = simplifiedText;
  fullButton_ = full;
  fullDescription_ = fullText;
  leaveFeedbackButton_ = feedback;
  theView_ = root;
  setView(root);
}

void ContentSettingsViewController::viewDidLoad()
{
  assertMainThread("ContentSettingsViewController.viewDidLoad");
  NSViewController::viewDidLoad();
  theView_->setBackgroundColor(paletteClear());
  descriptionLabel_.get()->setAttributedStringValue(
      styled(NSLocalizedString("Select your preferred reading mode."), systemFont13(), paletteBrighterText()));
  fullButton_.get()->setAttributedTitle(
      styled(NSLocalizedString("Detailed Reading Mode"), systemFont13(), paletteBrightText()));
  leaveFeedbackButton_.get()->setAttributedTitle(
      NSAttributedString(NSLocalizedString("Leave Feedback"),
                         {{NSAttributedString::Key::underlineStyle, NSUnderlineStyle::single},
                          {NSAttributedString::Key::underlineColor, paletteBrandPrimary()},
                          {NSAttributedString::Key::font, systemFont13()},
                          {NSAttributedString::Key::foregroundColor, paletteBrandPrimary()}}));
}

void ContentSettingsViewController::viewWillAppear()
{
  NSViewController::viewWillAppear();
  updateLayout(view()->frame().width());
}

void ContentSettingsViewController::populate(const std::shared_ptr<ReaderViewModel>& readerViewModel, bool isEPUB,
                                             const std::string& feedbackSurveyUrl)
{
  assertMainThread("ContentSettingsViewController.populate");
  isEPUB_ = isEPUB;
  feedbackSurveyUrl_ = feedbackSurveyUrl;
  const auto simplified = simplifiedButton_.get();
  const auto full = fullButton_.get();
  const auto note = isEPUB ? "A focused listening experience that automatically skips content that may be distracting "
                             "(i.e. figures, footnotes, etc.)"
                           : "This setting is unavailable for this book type";
  simplified->setIsOn(false);
  full->setIsOn(true);
  simplifiedDesciption_.get()->setAttributedStringValue(styled(NSLocalizedString(note), systemFont11(), paletteLightText()));
  fullDescription_.get()->setAttributedStringValue(
      styled(NSLocalizedString("A comprehensive listening experience that reads all content in the book."),
             systemFont11(), paletteLightText()));
  simplified->setEnabled(isEPUB);
  simplifiedDesciption_.get()->setEnabled(isEPUB);
  simplified->setAttributedTitle(styled(NSLocalizedString("Simplified Reading Mode"), systemFont13(),
                                        isEPUB ? paletteBrightText() : paletteLightText()));
  if (!isEPUB)
    return;
  readerViewModel_ = readerViewModel;
  bindButtons();
  bindReadingMode();
}

// A radio choice stays on when clicked again; the press has toggled it, so it is put
// back on before its state is read.
void ContentSettingsViewController::choose(bool simplified)
{
  const auto reader = readerViewModel_.lock();
  if (!reader)
    return;
  const auto clicked = simplified ? simplifiedButton_.get() : fullButton_.get();
  clicked->setIsOn(true);
  reader->readAloudViewModel()->simplifiedContentFiltering =
      simplified ? simplifiedButton_.get()->state() == NSControlStateValue::on
                 : fullButton_.get()->state() != NSControlStateValue::on;
}

void ContentSettingsViewController::bindButtons()
{
  subscriptions_.clear();
  if (!isEPUB_)
    return;
  subscriptions_.push_back(simplifiedButton_.get()->pressed().sink(
      weakSelf(), [](ContentSettingsViewController& page) { page.choose(true); }));
  subscriptions_.push_back(
      fullButton_.get()->pressed().sink(weakSelf(), [](ContentSettingsViewController& page) { page.choose(false); }));
  subscriptions_.push_back(leaveFeedbackButton_.get()->pressed().sink(
      weakSelf(), [](ContentSettingsViewController& page) { page.openFeedbackSurvey(); }));
}

void ContentSettingsViewController::openFeedbackSurvey()
{
  if (const auto url = URL::parse(feedbackSurveyUrl_))
    NSWorkspace::shared().open(*url);
}

void ContentSettingsViewController::bindReadingMode()
{
  const auto reader = readerViewModel_.lock();
  if (!isEPUB_ || !reader)
    return;
  subscriptions_.push_back(reader->readAloudViewModel()->simplifiedContentFiltering.publisher().sink(
      weakSelf(), [](ContentSettingsViewController& page, bool simplified) {
        page.simplifiedButton_.get()->setIsOn(simplified);
        page.fullButton_.get()->setIsOn(!simplified);
      }));
}

CGFloat ContentSettingsViewController::updateLayout(CGFloat width)
{
  const auto prompt = descriptionLabel_.get();
  const auto simplified = simplifiedDesciption_.get();
  const auto full = fullDescription_.get();
  const CGFloat promptHeight = height(prompt->attributedStringValue(), width - 32, 0);
  const CGFloat simplifiedHeight = height(simplified->attributedStringValue(), width - 72, 0);
  const CGFloat fullHeight = height(full->attributedStringValue(), width - 72, 0);
  descriptionLabelHeightConstraint_.get()->setConstant(promptHeight);
  simplifiedDescriptionLabelHeightConstraint_.get()->setConstant(simplifiedHeight);
  fullDescriptionLabelHeightConstraint_.get()->setConstant(fullHeight);
  prompt->setFrameSize({width - 32, promptHeight});
  simplified->setFrameSize({width - 72, simplifiedHeight});
  full->setFrameSize({width - 72, fullHeight});
  view()->setFrameSize({width, view()->frame().height()});
  view()->layoutSubtreeIfNeeded();
  view()->setFrameSize({width, prompt->frame().minY() + 32});
  return view()->frame().height();
}
