#include "core/mac/controllers/About/AboutViewController.h"

#include "core/mac/controllers/About/ApplicationVersionText.h"
#include "core/mac/coordinators/AboutCoordinator.h"
#include "core/mac/ui/PaletteColors.h"
#include "core/mac/ui/buttons/BasicButton.h"
#include "core/mac/ui/images/BasicImageView.h"
#include "core/mac/ui/views/BasicView.h"
#include "core/shared/dependencies/LocationsClient.h"
#include "platform/appkit/controls/NSTextField.h"
#include "platform/appkit/graphics/NSFont.h"
#include "platform/appkit/graphics/NSImage.h"
#include "platform/appkit/text/NSAttributedString.h"
#include "platform/appkit/text/NSParagraphStyle.h"
#include "platform/appkit/views/make.h"
#include "platform/dependencies/Dependency.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/Localization.h"
#include "platform/foundation/MainThread.h"
#include "platform/foundation/StringFormat.h"
#include "platform/foundation/TaskHandle.h"
#include "platform/foundation/URL.h"

#include <any>

namespace {

constexpr CGFloat contentWidth = 400;
constexpr CGFloat contentHeight = 440;

// A frame given from the top of the content, as the scene is drawn.
NSRect fromTop(CGFloat x, CGFloat top, CGFloat width, CGFloat height)
{
  return {x, contentHeight - top - height, width, height};
}

std::shared_ptr<NSMutableParagraphStyle> centred()
{
  auto style = std::make_shared<NSMutableParagraphStyle>();
  style->setAlignment(NSTextAlignment::center);
  return style;
}

NSAttributedString text(const std::string& string, const std::shared_ptr<NSFont>& font,
                        const std::shared_ptr<NSParagraphStyle>& style)
{
  NSAttributedString::Attributes attributes{{NSAttributedString::Key::font, font},
                                            {NSAttributedString::Key::foregroundColor, paletteBrighterText()}};
  if (style)
    attributes[NSAttributedString::Key::paragraphStyle] = style;
  return NSAttributedString(string, std::move(attributes));
}

// The item's title in the links' look, carrying the link over the whole title.
NSAttributedString linkedTitle(const AboutItem& item, std::any link)
{
  // Centred as the button is: an attributed title brings its own alignment.
  NSMutableAttributedString title(text(item.title, NSFont::boldSystemFont(16), centred()));
  const NSRange range = title.rangeOf(item.title);
  if (range.location != NSNotFound && range.length > 0)
    title.addAttribute(NSAttributedString::Key::link, std::move(link), range);
  return title;
}

std::shared_ptr<NSTextField> label(NSView& in, NSRect frame, bool wraps = false)
{
  auto field = wraps ? NSTextField::wrappingLabelWithString("") : NSTextField::labelWithString("");
  field->setFrame(frame);
  in.addSubview(field);
  return field;
}

std::shared_ptr<BasicButton> linkButton(NSView& in, CGFloat top)
{
  auto button = make<BasicButton>(fromTop(80, top, 240, 30));
  button->setBordered(false);
  button->setAlignment(NSTextAlignment::center);
  // Before its address arrives a link shows its plain title in the links' font.
  button->setFont(NSFont::boldSystemFont(16));
  in.addSubview(button);
  return button;
}

} // namespace

AboutViewController::AboutViewController(const NSCoder& coder)
    : NSViewController(coder), locations_(std::make_unique<Dependency<LocationsClient>>(__FILE__, __LINE__))
{
}

AboutViewController::~AboutViewController() = default;

void AboutViewController::loadView()
{
  auto root = make<BasicView>(NSRect{0, 0, contentWidth, contentHeight});
  auto icon = make<BasicImageView>(fromTop((contentWidth - 96) / 2, 24, 96, 96));
  icon->setImageScaling(NSImageScaling::scaleProportionallyUpOrDown);
  root->addSubview(icon);
  appIcon_ = icon;
  appNameTextField_ = label(*root, fromTop(20, 136, contentWidth - 40, 28));
  appVersion_ = label(*root, fromTop(20, 170, contentWidth - 40, 20));
  lxVersion_ = label(*root, fromTop(20, 192, contentWidth - 40, 20));
  copyRight_ = label(*root, fromTop(20, 218, contentWidth - 40, 40), true);
  tosButton_ = linkButton(*root, 266);
  privacyButton_ = linkButton(*root, 302);
  cookiesButton_ = linkButton(*root, 338);
  acknowledgementsButton_ = linkButton(*root, 374);
  // The scene's developer-options button leads nowhere, so it stays out of sight.
  auto developer = make<BasicButton>(fromTop(contentWidth - 36, contentHeight - 30, 24, 20));
  developer->setHidden(true);
  root->addSubview(developer);
  developerOptionsButton_ = developer;
  setView(root);
}

void AboutViewController::viewDidLoad()
{
  assertMainThread("AboutViewController.viewDidLoad");
  NSViewController::viewDidLoad();
  const auto style = centred();
  const auto rights = Bundle::main().infoText("NSHumanReadableCopyright");
  const auto font = NSFont::systemFont(14);
  appVersion()->setAttributedStringValue(text(applicationVersionText(), font, style));
  copyRight()->setAttributedStringValue(
      text(rights ? *rights : NSLocalizedString("All rights reserved."), font, style));
  appIcon()->setHidden(false);
  appIcon()->setAccessibilityRole(NSAccessibilityRole{});
  configureButtons();
}

void AboutViewController::configure(const std::shared_ptr<AboutViewModel>& viewModel,
                                    const std::weak_ptr<AboutCoordinator>& delegate, const std::string& appName,
                                    const std::string& lexivaneVersion, const std::string& iconName)
{
  assertMainThread("AboutViewController.configure");
  aboutViewModel_ = viewModel;
  aboutVCDelegate_ = delegate;
  appName_ = appName;
  lxVersion()->setAttributedStringValue(
      text(String::format(NSLocalizedString("Lexivane Version %@"), lexivaneVersion), NSFont::systemFont(14),
           centred()));
  appNameTextField()->setAttributedStringValue(text(appName_, NSFont::boldSystemFont(20), centred()));
  showAppIcon(iconName);
  bindButtons();
  bindViewModel();
}

void AboutViewController::showAppIcon(const std::string& name)
{
  appIcon()->setImage(NSImage::imageNamed(name));
  appIcon()->setHidden(false);
  configureButtons();
}

std::vector<std::shared_ptr<BasicButton>> AboutViewController::linkButtons() const
{
  return {tosButton(), privacyButton(), cookiesButton(), acknowledgementsButton()};
}

void AboutViewController::bindButtons()
{
  subscriptions_.clear();
  const std::weak_ptr<AboutViewController> weakThis =
      std::static_pointer_cast<AboutViewController>(shared_from_this());
  const auto buttons = linkButtons();
  for (std::size_t row = 0; row < buttons.size(); ++row)
    buttons[row]
        ->pressed()
        .sink([weakThis, row] {
          if (const auto self = weakThis.lock())
            self->itemPressed(long(row));
        })
        .store(subscriptions_);
}

void AboutViewController::itemPressed(long row)
{
  if (aboutViewModel_)
    aboutViewModel_->tableItemSelected = IndexPath(std::size_t(row), 1);
}

void AboutViewController::bindViewModel()
{
  if (!aboutViewModel_)
    return;
  const std::weak_ptr<AboutViewController> weakThis =
      std::static_pointer_cast<AboutViewController>(shared_from_this());
  aboutViewModel_->aboutItemSelected.publisher()
      .sink([weakThis](const std::optional<AboutOptions>& option) {
        if (const auto self = weakThis.lock())
          self->handleSelection(option);
      })
      .store(subscriptions_);
  aboutViewModel_->setActive(true);
  aboutItems_ = aboutViewModel_->aboutItems;
  configureButtons();
}

void AboutViewController::handleSelection(std::optional<AboutOptions> option)
{
  if (!option)
    return;
  const auto self = std::static_pointer_cast<AboutViewController>(shared_from_this());
  (void)spawn(
      [](std::shared_ptr<AboutViewController> self, AboutOptions option) -> Task<> {
        // The coordinator is not held while the address is awaited.
        std::optional<Task<>> opening;
        if (const auto delegate = self->aboutVCDelegate_.lock()) {
          switch (option) {
          case AboutOptions::privacyPolicy:
            opening.emplace(delegate->openPrivacyPolicy());
            break;
          case AboutOptions::cookiePolicy:
            opening.emplace(delegate->openCookiePolicy());
            break;
          case AboutOptions::acknowledgements:
            delegate->openAcknowledgements();
            break;
          case AboutOptions::termsOfUse:
            opening.emplace(delegate->openTermsOfUse());
            break;
          }
        }
        if (opening)
          co_await std::move(*opening);
      },
      self, *option);
}

void AboutViewController::configureButtons()
{
  if (aboutItems_.empty())
    return;
  const auto buttons = linkButtons();
  for (std::size_t i = 0; i < buttons.size() && i < aboutItems_.size(); ++i) {
    const auto& button = buttons[i];
    const auto& item = aboutItems_[i];
    button->setToolTip(item.detail);
    button->setAccessibilityLabel(item.detail);
    button->setAccessibilityHelp(std::nullopt);
    button->setTitle(item.title);
  }
  (void)spawn([](std::shared_ptr<AboutViewController> self) -> Task<> { co_await self->updateLinkTitles(); },
              std::static_pointer_cast<AboutViewController>(shared_from_this()));
}

Task<> AboutViewController::updateLinkTitles()
{
  // The items are read afresh after each wait: nothing here outlives the controller,
  // which the calling task holds.
  using Endpoint = LocationsClient::Endpoint;
  const std::pair<Endpoint LocationsClient::*, std::size_t> pages[] = {
      {&LocationsClient::getTermsOfServiceUrl, 0},
      {&LocationsClient::getPrivacyPolicyUrl, 1},
      {&LocationsClient::getCookiesUrl, 2},
  };
  for (const auto& [endpoint, index] : pages) {
    // A copy: the endpoint's own state must outlive its wait, whatever reads the
    // client meanwhile.
    const Endpoint fetch = (*locations_)().*endpoint;
    const auto address = co_await fetch();
    // An empty address links to nothing: the title stays plain.
    if (address && !address->empty() && index < aboutItems_.size())
      linkButtons()[index]->setAttributedTitle(linkedTitle(aboutItems_[index], *address));
  }
  if (const auto url = Bundle::main().url("Acknowledgements", "html"); url && aboutItems_.size() > 3)
    acknowledgementsButton()->setAttributedTitle(linkedTitle(aboutItems_[3], *url));
}
