#include "core/mac/controllers/Auth/SWUpgradeDebugViewController.h"

#include "core/mac/app/DebugConsole.h"
#include "core/mac/app/SoftwareUpdateWrangler.h"
#include "core/mac/ui/PaletteColors.h"
#include "core/mac/ui/SharedStatics.h"
#include "core/mac/ui/buttons/BasicButton.h"
#include "core/mac/ui/text/BasicTextField.h"
#include "platform/appkit/controls/NSButton.h"
#include "platform/appkit/controls/NSComboBox.h"
#include "platform/appkit/controls/NSTextField.h"
#include "platform/appkit/controls/NSTextView.h"
#include "platform/appkit/graphics/NSColor.h"
#include "platform/appkit/text/NSParagraphStyle.h"
#include "platform/appkit/views/make.h"
#include "platform/foundation/Localization.h"
#include "platform/foundation/ProcessInfo.h"

#include <iostream>

namespace {

constexpr CGFloat panelWidth = 560;
constexpr CGFloat panelHeight = 640;

std::shared_ptr<BasicTextField> editableField(NSView& in, NSRect frame)
{
  auto field = make<BasicTextField>(frame);
  field->setEditable(true);
  in.addSubview(field);
  return field;
}

std::shared_ptr<NSButton> radio(NSView& in, NSRect frame, const std::string& title)
{
  auto button = make<NSButton>(frame);
  button->setButtonType(NSButtonType::radio);
  button->setTitle(title);
  in.addSubview(button);
  return button;
}

} // namespace

SWUpgradeDebugViewController::SWUpgradeDebugViewController(const NSCoder& coder) : NSViewController(coder)
{
  addAction("radioButtonChange:", [this](const std::any& sender) { radioButtonChange(sender); });
}

SWUpgradeDebugViewController::~SWUpgradeDebugViewController() = default;

const std::vector<std::string>& SWUpgradeDebugViewController::applicationIdentifiers()
{
  static const std::vector<std::string> identifiers{
      "lexishelf-academic-linux",
      "lexishelf-campus-linux // No longer used",
      "lexishelf-classic-linux // No longer used",
      "lexishelf-educator-linux",
      "lexishelf-k12-linux",
      "lexishelf-library-linux",
      "lexishelf-linux",
      "lexishelf-medical-linux",
      "lexishelf-nursing-linux // No longer used",
      "lexishelf-partner-linux",
      "lexishelf-pro-linux",
      "lexishelf-reader-linux // No longer used",
      "lexishelf-student-linux",
      "lexishelf-trial-linux // No longer used",
      "lexishelf-university-linux",
  };
  return identifiers;
}

std::string SWUpgradeDebugViewController::identifierOfEntry(const std::string& entry)
{
  const auto slash = entry.find('/');
  if (slash == std::string::npos || slash == 0)
    return entry;
  return entry.substr(0, slash - 1);
}

void SWUpgradeDebugViewController::loadView()
{
  auto root = make<NSView>(NSRect{0, 0, panelWidth, panelHeight});
  auto& view = *root;
  const CGFloat left = 20;
  const CGFloat width = panelWidth - 2 * left;
  auto description = NSTextField::wrappingLabelWithString("");
  description->setFrame({left, 480, width, 144});
  view.addSubview(description);
  auto appcast = radio(view, {left, 450, 160, 20}, "Appcast");
  auto production = radio(view, {left + 170, 450, 160, 20}, "Production");
  auto development = radio(view, {left + 340, 450, 160, 20}, "Development");
  for (const auto& button : {appcast, production, development}) {
    button->setTarget(std::static_pointer_cast<NSObject>(shared_from_this()));
    button->setAction("radioButtonChange:");
  }
  auto url = make<NSTextField>(NSRect{left, 420, width, 22});
  view.addSubview(url);
  auto version = editableField(view, {left, 390, 120, 22});
  auto locale = editableField(view, {left + 130, 390, 80, 22});
  auto osVersion = editableField(view, {left + 220, 390, width - 220, 22});
  auto serverLabel = NSTextField::labelWithString("Server App ID");
  serverLabel->setFrame({left, 360, 100, 20});
  view.addSubview(serverLabel);
  auto combo = make<NSComboBox>(NSRect{left + 110, 358, width - 110, 24});
  view.addSubview(combo);
  auto userAgent = make<NSTextField>(NSRect{left, 326, width, 22});
  view.addSubview(userAgent);
  auto generate = make<BasicButton>(NSRect{left, 280, 160, 32});
  auto reset = make<BasicButton>(NSRect{left + 170, 280, 160, 32});
  auto check = make<BasicButton>(NSRect{left + 340, 280, width - 340, 32});
  for (const auto& button : {generate, reset, check})
    view.addSubview(button);
  debugInfoTextView_ = make<NSTextView>(NSRect{left, 20, width, 244});
  view.addSubview(debugInfoTextView_);
  setView(root);
  descriptionLabel_ = description;
  appcastRadioButton_ = appcast;
  tovarinProductionRadioButton_ = production;
  tovarinDevelopmentRadioButton_ = development;
  urlTtextField_ = url;
  appVersionTextField_ = version;
  localeTextField_ = locale;
  osVersionTextField_ = osVersion;
  jqServerLabel_ = serverLabel;
  jqIDComboBox_ = combo;
  userAgentTextField_ = userAgent;
  generateButton_ = generate;
  resetButton_ = reset;
  checkForUpdateButton_ = check;
}

void SWUpgradeDebugViewController::viewDidLoad()
{
  NSViewController::viewDidLoad();
  descriptionLabel()->setStringValue(
      "Modify values and click 'Generate User Agent',\nor modify the user agent string directly\nand then check for "
      "update.\nI'll use the displayed URL and User Agent to check for update.\n\nReset to go back to built in "
      "values.\n\nI don't save any of these values between sessions.\n");
  auto combo = jqIDComboBox();
  combo->removeAllItems();
  for (const auto& identifier : applicationIdentifiers())
    combo->addItem(identifier);
  const std::pair<std::shared_ptr<BasicButton>, const char*> buttons[] = {
      {checkForUpdateButton(), "Check for Software Update..."},
      {generateButton(), "Generate User Agent"},
      {resetButton(), "Reset to App Values"},
  };
  const auto white = NSColor::white();
  for (const auto& [button, title] : buttons)
    button->setupTextButton(title, NSTextAlignment::center, white, paletteBrandPrimary(), white,
                            paletteBrandSecondary(), 4, systemFontStatic(18));
}

void SWUpgradeDebugViewController::viewWillDisappear()
{
  NSViewController::viewWillDisappear();
  debugConsoleTextView = nullptr;
}

void SWUpgradeDebugViewController::setSoftwareUpdateWrangler(const std::shared_ptr<SoftwareUpdateWrangler>& wrangler)
{
  softwareUpdateWrangler_ = wrangler;
  fillFromApplication();
  debugConsoleTextView = debugInfoTextView_;
  bindButtons();
}

void SWUpgradeDebugViewController::bindButtons()
{
  subscriptions_.clear();
  std::weak_ptr<SWUpgradeDebugViewController> weakSelf =
      std::static_pointer_cast<SWUpgradeDebugViewController>(shared_from_this());
  subscriptions_.push_back(checkForUpdateButton()->pressed().sink(
      weakSelf, [](SWUpgradeDebugViewController& self) { self.checkForUpdate(); }));
  subscriptions_.push_back(generateButton()->pressed().sink(
      weakSelf, [](SWUpgradeDebugViewController& self) { self.generateUserAgent(); }));
  subscriptions_.push_back(resetButton()->pressed().sink(
      weakSelf, [](SWUpgradeDebugViewController& self) { self.resetToAppSettings(); }));
}

void SWUpgradeDebugViewController::resetToAppSettings()
{
  std::cout << "resetToAppSettings tbd" << std::endl;
  fillFromApplication();
}

void SWUpgradeDebugViewController::fillFromApplication()
{
  auto wrangler = softwareUpdateWrangler_.lock();
  if (!wrangler)
    return;
  const bool appcast = wrangler->usingGenericAppcast();
  const bool development = !appcast && wrangler->usesDevelopmentServer();
  const auto state = [](bool on) { return on ? NSControlStateValue::on : NSControlStateValue::off; };
  appcastRadioButton()->setState(state(appcast));
  tovarinDevelopmentRadioButton()->setState(state(development));
  tovarinProductionRadioButton()->setState(state(!appcast && !development));
  radioButtonChange({});
  appVersionTextField()->setStringValue(wrangler->bundleAppVersion());
  localeTextField()->setStringValue(userAgentLocale(Localization::main()));
  osVersionTextField()->setStringValue(ProcessInfo::processInfo().operatingSystemVersionString());
  userAgentTextField()->setStringValue(wrangler->generateUserAgent(
      localeTextField()->stringValue(), osVersionTextField()->stringValue(),
      appcast ? wrangler->bundleAppName() : wrangler->JQServerAppIdentifier(), appVersionTextField()->stringValue()));
  auto combo = jqIDComboBox();
  bool matched = false;
  const auto& identifiers = applicationIdentifiers();
  for (std::size_t i = 0; i < identifiers.size(); ++i)
    if (identifierOfEntry(identifiers[i]) == wrangler->JQServerAppIdentifier()) {
      combo->selectItem(long(i));
      matched = true;
    }
  if (!matched)
    combo->setStringValue(wrangler->JQServerAppIdentifier() + " // in App, not in debug List");
}

void SWUpgradeDebugViewController::radioButtonChange(const std::any&)
{
  auto wrangler = softwareUpdateWrangler_.lock();
  if (!wrangler)
    return;
  const bool appcast = appcastRadioButton()->state() == NSControlStateValue::on;
  jqServerLabel()->setEnabled(!appcast);
  jqIDComboBox()->setEnabled(true);
  if (appcast)
    urlTtextField()->setStringValue(wrangler->genericAppcastURLString());
  else if (tovarinDevelopmentRadioButton()->state() == NSControlStateValue::on)
    urlTtextField()->setStringValue(wrangler->upgradeDevURLString());
  else
    urlTtextField()->setStringValue(wrangler->upgradeProdURLString());
}

void SWUpgradeDebugViewController::generateUserAgent()
{
  std::cout << "generateUserAgent tbd" << std::endl;
  auto wrangler = softwareUpdateWrangler_.lock();
  if (!wrangler)
    return;
  const bool appcast = appcastRadioButton()->state() == NSControlStateValue::on;
  const std::string appID =
      appcast ? wrangler->bundleAppName() : identifierOfEntry(jqIDComboBox()->stringValue());
  const std::string userAgent = wrangler->generateUserAgent(localeTextField()->stringValue(),
                                                            osVersionTextField()->stringValue(), appID,
                                                            appVersionTextField()->stringValue());
  userAgentTextField()->setStringValue(userAgent);
  std::cout << userAgent << std::endl;
}

void SWUpgradeDebugViewController::checkForUpdate()
{
  debugInfoTextView_->setString("");
  auto wrangler = softwareUpdateWrangler_.lock();
  if (!wrangler)
    return;
  wrangler->doDebugUpdateCheck(view(), urlTtextField()->stringValue(), userAgentTextField()->stringValue());
}
