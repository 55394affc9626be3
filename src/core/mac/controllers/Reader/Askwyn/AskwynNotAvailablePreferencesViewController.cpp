#include "core/mac/controllers/Reader/Askwyn/AskwynNotAvailablePreferencesViewController.h"

#include "core/mac/controllers/Reader/Askwyn/AskwynPreferencesViewController.h"
#include "core/mac/ui/PaletteColors.h"
#include "core/mac/ui/StandardFonts.h"
#include "core/mac/ui/boxes/BasicBox.h"
#include "core/mac/ui/buttons/BasicButton.h"
#include "core/mac/ui/images/BasicImageView.h"
#include "core/mac/ui/text/BasicTextField.h"
#include "core/mac/ui/views/BasicView.h"
#include "platform/appkit/app/NSWorkspace.h"
#include "platform/appkit/controls/NSButtonCell.h"
#include "platform/appkit/graphics/NSColor.h"
#include "platform/appkit/graphics/NSFont.h"
#include "platform/appkit/graphics/NSImage.h"
#include "platform/appkit/text/NSAttributedString.h"
#include "platform/appkit/views/make.h"
#include "platform/foundation/Localization.h"

namespace {

constexpr CGFloat paneWidth = AskwynPreferencesViewController::paneWidth;
constexpr CGFloat paneHeight = 230;
constexpr CGFloat inset = 16;

} // namespace

AskwynNotAvailablePreferencesViewController::AskwynNotAvailablePreferencesViewController(const NSCoder& coder)
    : NSViewController(coder)
{
}

AskwynNotAvailablePreferencesViewController::~AskwynNotAvailablePreferencesViewController() = default;

void AskwynNotAvailablePreferencesViewController::loadView()
{
  auto root = make<BasicView>(NSRect{0, 0, paneWidth, paneHeight});
  const CGFloat width = paneWidth - 2 * inset;
  auto description = BasicTextField::label(NSRect{inset, paneHeight - inset - 64, width, 64});
  auto learnMore = make<BasicButton>(NSRect{inset, paneHeight - inset - 64 - 22, 100, 20});
  auto show = make<BasicButton>(NSRect{inset, paneHeight - inset - 64 - 22 - 40, width, 30});
  // A link and a switch, neither a push button: no bezel round them.
  for (const auto& button : {learnMore, show})
    button->setBordered(false);
  auto divider = make<BasicBox>(NSRect{inset, 88, width, 1});
  auto image = make<BasicImageView>(NSRect{inset, 50, 24, 24});
  auto text = BasicTextField::label(NSRect{inset + 32, 8, width - 32, 72});
  for (const std::shared_ptr<NSView>& view :
       {std::shared_ptr<NSView>(description), std::shared_ptr<NSView>(learnMore), std::shared_ptr<NSView>(show),
        std::shared_ptr<NSView>(divider), std::shared_ptr<NSView>(image), std::shared_ptr<NSView>(text)})
    root->addSubview(view);
  descriptionLabel_ = description;
  learnMoreButton_ = learnMore;
  showAskwynQuestionsButton_ = show;
  dividerLine_ = divider;
  notAvailableImageView_ = image;
  notAvailableTextField_ = text;
  setView(root);
}

void AskwynNotAvailablePreferencesViewController::viewDidLoad()
{
  NSViewController::viewDidLoad();
  const auto description = AskwynPreferencesViewController::descriptionText();
  descriptionLabel()->setTextColor(paletteBrightText());
  descriptionLabel()->setAttributedStringValue(NSAttributedString(
      description, {{NSAttributedString::Key::font, systemFont13()},
                    {NSAttributedString::Key::foregroundColor, paletteBrightText()}}));
  descriptionLabel()->setToolTip(description);

  NSAttributedString::Attributes link{{NSAttributedString::Key::font, systemFont13Light()},
                                      {NSAttributedString::Key::foregroundColor, paletteLinkText()}};
  link[NSAttributedString::Key::link] = *URL::parse("about:blank");
  learnMoreButton()->setAttributedTitle(NSAttributedString(NSLocalizedString("LearnMore"), link));
  learnMoreButton()->setToolTip(description);
  learnMoreButton()->setBackgroundColor(NSColor::clear());

  const auto showTitle = NSLocalizedString("Show Askwyn questions in reader");
  const auto show = showAskwynQuestionsButton();
  show->setAttributedTitle(NSAttributedString(showTitle, {{NSAttributedString::Key::font, systemFont13()},
                                                          {NSAttributedString::Key::foregroundColor,
                                                           paletteBrightText()}}));
  show->setToolTip(showTitle);
  show->setImage(NSImage::imageNamed("toggle_off"));
  show->setAlternateImage(NSImage::imageNamed("toggle_off"));
  show->setImagePosition(NSCellImagePosition::imageLeading);
  show->setEnabled(true);
  show->setState(NSControlStateValue::off);

  const auto notAvailable = NSLocalizedString(
      "Askwyn practice questions have been disabled for this book. Askwyn questions are powered by Tovarin "
      "artificial intellegence, and we are working on bringing this feature back.");
  const auto italic = helveticaItalic13() ? helveticaItalic13() : NSFont::systemFont(13);
  notAvailableTextField()->setFont(italic);
  notAvailableTextField()->setAttributedStringValue(NSAttributedString(
      notAvailable, {{NSAttributedString::Key::font, italic},
                     {NSAttributedString::Key::foregroundColor, paletteBrightText()}}));
  notAvailableTextField()->setToolTip(notAvailable);
  notAvailableImageView()->setImage(NSImage::imageNamed("exclamationmark triangle"));
  notAvailableImageView()->setAccessibilityRole("");
}

void AskwynNotAvailablePreferencesViewController::bindActions()
{
  subscriptions_.clear();
  learnMoreButton()->pressed().sink(std::weak_ptr<NSObject>(shared_from_this()), [](NSObject& object) {
    const auto& self = static_cast<AskwynNotAvailablePreferencesViewController&>(object);
    if (const auto url = AskwynPreferencesViewController::learnMoreLocation(self.askwynLearnMoreUrl))
      NSWorkspace::shared().open(*url);
  }).store(subscriptions_);
}
