#include "core/mac/controllers/About/DeveloperOptionsViewController.h"

#include "core/mac/app/InstantiateControllerOrFail.h"
#include "core/mac/app/SoftwareUpdateWrangler.h"
#include "core/mac/controllers/About/ApplicationVersionText.h"
#include "core/mac/controllers/Auth/SWUpgradeDebugViewController.h"
#include "core/mac/controllers/WindowAndTabManager/WindowController.h"
#include "core/mac/ui/PaletteColors.h"
#include "core/mac/ui/buttons/BasicRadioButton.h"
#include "core/mac/ui/popups/PopupWindows.h"
#include "core/mac/ui/text/StyledText.h"
#include "core/mac/ui/views/BasicView.h"
#include "platform/appkit/app/NSApplication.h"
#include "platform/appkit/app/NSStoryboard.h"
#include "platform/appkit/controls/NSBox.h"
#include "platform/appkit/controls/NSTextField.h"
#include "platform/appkit/graphics/NSColor.h"
#include "platform/appkit/graphics/NSFont.h"
#include "platform/appkit/views/NSWindow.h"
#include "platform/appkit/views/make.h"
#include "platform/foundation/Localization.h"
#include "platform/foundation/MainThread.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/logging/LogDebug.h"
#include "platform/reactive/operators/Map.h"
#include "platform/reactive/operators/Merge.h"
#include "platform/system/Process.h"

namespace {

constexpr CGFloat panelWidth = 520;
constexpr CGFloat panelHeight = 470;

NSRect developerFromTop(CGFloat x, CGFloat top, CGFloat width, CGFloat height)
{
  return {x, panelHeight - top - height, width, height};
}

bool isOn(const std::shared_ptr<BasicButton>& button)
{
  return button && button->state() == NSControlStateValue::on;
}

std::shared_ptr<NSBox> box(NSView& in, CGFloat top)
{
  auto group = make<NSBox>(developerFromTop(20, top, panelWidth - 40, 76));
  in.addSubview(group);
  return group;
}

std::shared_ptr<BasicButton> radio(const NSBox& in, CGFloat x, CGFloat width)
{
  auto button = make<BasicRadioButton>(NSRect{x, 12, width, 22});
  button->setButtonType(NSButtonType::radio);
  in.contentView()->addSubview(button);
  return button;
}

void textButtonStyle(BasicButton& button, const std::string& title, std::shared_ptr<NSColor> background,
                     std::shared_ptr<NSColor> mouseOverBackground)
{
  const auto white = NSColor::white();
  button.setupTextButton(title, NSTextAlignment::center, white, std::move(background), white,
                         std::move(mouseOverBackground), 4, NSFont::systemFont(18));
}

} // namespace

DeveloperOptionsViewController::DeveloperOptionsViewController(const NSCoder& coder) : NSViewController(coder) {}

DeveloperOptionsViewController::~DeveloperOptionsViewController() = default;

void DeveloperOptionsViewController::loadView()
{
  theView_ = make<BasicView>(NSRect{0, 0, panelWidth, panelHeight});
  auto& root = *theView_;
  auto version = NSTextField::labelWithString("");
  version->setFrame(developerFromTop(20, 16, panelWidth - 40, 20));
  root.addSubview(version);
  auto lexivane = NSTextField::labelWithString("");
  lexivane->setFrame(developerFromTop(20, 38, panelWidth - 40, 20));
  root.addSubview(lexivane);
  auto server = box(root, 70);
  auto production = radio(*server, 16, 150);
  auto development = radio(*server, 180, 150);
  auto method = box(root, 156);
  auto sso = radio(*method, 16, 100);
  auto jwt = radio(*method, 130, 100);
  auto platform = radio(*method, 244, 180);
  auto mathJax = box(root, 242);
  mathJax->setTitle("MathJax Version");
  auto mathJaxProduction = radio(*mathJax, 16, 150);
  auto mathJaxBeta = radio(*mathJax, 180, 200);
  // As the panel opens: the single sign-on method and the released MathJax.
  sso->setState(NSControlStateValue::on);
  mathJaxProduction->setState(NSControlStateValue::on);
  auto update = make<BasicButton>(developerFromTop(20, 336, 240, 32));
  root.addSubview(update);
  auto cancel = make<BasicButton>(developerFromTop(panelWidth - 20 - 150 - 12 - 150, panelHeight - 52, 150, 32));
  auto apply = make<BasicButton>(developerFromTop(panelWidth - 20 - 150, panelHeight - 52, 150, 32));
  root.addSubview(cancel);
  root.addSubview(apply);
  setView(theView_);
  appVersionLabel_ = version;
  lexivaneVersionLabel_ = lexivane;
  swUpgradeButton_ = update;
  serverBox_ = server;
  productionButton_ = production;
  developmentButton_ = development;
  vestibraMethodBox_ = method;
  ssoButton_ = sso;
  jwtButton_ = jwt;
  platformButton_ = platform;
  mathJaxVersionBox_ = mathJax;
  mathJaxProductionButton_ = mathJaxProduction;
  mathJaxBetaButton_ = mathJaxBeta;
  applyButton_ = apply;
  cancelButton_ = cancel;
}

std::vector<std::shared_ptr<BasicButton>> DeveloperOptionsViewController::radioButtons() const
{
  return {productionButton(), developmentButton(),       ssoButton(),        jwtButton(),
          platformButton(),   mathJaxProductionButton(), mathJaxBetaButton()};
}

void DeveloperOptionsViewController::viewDidLoad()
{
  assertMainThread("DeveloperOptionsViewController.viewDidLoad");
  NSViewController::viewDidLoad();
  struct Labels {
    std::shared_ptr<BasicButton> button;
    std::string title;
    std::optional<std::string> toolTip;
  };
  const Labels labels[] = {
      {productionButton(), NSLocalizedString("Production"), NSLocalizedString("Use the production server")},
      {developmentButton(), NSLocalizedString("Development"), NSLocalizedString("Use the development server")},
      {ssoButton(), "SSO", "Use Single Sign On method to sign in"},
      {jwtButton(), "JWT", "Use JSON Web Token method to sign in"},
      {platformButton(), "Platform Default", "Use the platform default method to sign in"},
      {mathJaxProductionButton(), "Production", std::nullopt},
      {mathJaxBetaButton(), "Beta / Experimental", std::nullopt},
  };
  swUpgradeButton()->setAccessibilityLabel("Software Update Debug");
  setTitle(NSLocalizedString("Developer Options"));
  serverBox()->setTitle(NSLocalizedString("Login Server"));
  vestibraMethodBox()->setTitle("Vestibra Sign In Method");
  for (const auto& label : labels) {
    label.button->setAccessibilityLabel(label.title);
    if (label.toolTip)
      label.button->setToolTip(label.toolTip);
  }
  applyButton()->setAccessibilityLabel(NSLocalizedString("Apply and Exit"));
  cancelButton()->setAccessibilityLabel(NSLocalizedString("Cancel"));
  productionButton()->setState(NSControlStateValue::on);

  theView_->setBackgroundColor(paletteDefaultBackground());
  textButtonStyle(*swUpgradeButton(), "Software Update Debug", paletteBrandPrimary(), paletteBrandSecondary());
  for (const auto& label : labels) {
    label.button->setAttributedTitle(styled(label.title, NSFont::systemFont(14), paletteBrighterText()));
    label.button->setBackgroundColor(NSColor::clear());
  }
  textButtonStyle(*applyButton(), NSLocalizedString("Apply and Exit"), paletteBrandPrimary(), paletteBrandSecondary());
  textButtonStyle(*cancelButton(), NSLocalizedString("Cancel"), paletteUnselectedButton(), paletteLightText());
  appVersionLabel()->setStringValue(applicationVersionText());

  subscriptions_.clear();
  const std::weak_ptr<DeveloperOptionsViewController> weakThis =
      std::static_pointer_cast<DeveloperOptionsViewController>(shared_from_this());
  applyButton()->pressed().sink(weakThis, [](DeveloperOptionsViewController& panel) { panel.applyAndExit(); })
      .store(subscriptions_);
  cancelButton()->pressed().sink(weakThis, [](DeveloperOptionsViewController& panel) { panel.cancel(); })
      .store(subscriptions_);
  swUpgradeButton()
      ->pressed()
      .sink(weakThis, [](DeveloperOptionsViewController& panel) { panel.showSoftwareUpdateDebug(); })
      .store(subscriptions_);
  const auto radios = radioButtons();
  const auto pressedAt = [&radios](std::size_t index) { return radios[index]->pressed().map([index] { return index; }); };
  Observable<std::size_t>::merge(pressedAt(0), pressedAt(1), pressedAt(2), pressedAt(3), pressedAt(4), pressedAt(5),
                                 pressedAt(6))
      .sink(weakThis,
            [](DeveloperOptionsViewController& panel, std::size_t index) {
              panel.selectRadio(index);
              panel.updateApplyButton();
            })
      .store(subscriptions_);
  updateApplyButton();
}

void DeveloperOptionsViewController::selectRadio(std::size_t index)
{
  // The groups, as the boxes hold them: server 0-1, sign-in method 2-4, MathJax 5-6.
  static constexpr std::pair<std::size_t, std::size_t> groups[] = {{0, 2}, {2, 5}, {5, 7}};
  const auto radios = radioButtons();
  for (const auto& [first, end] : groups)
    if (index >= first && index < end)
      for (std::size_t i = first; i < end; ++i)
        radios[i]->setState(i == index ? NSControlStateValue::on : NSControlStateValue::off);
}

std::string DeveloperOptionsViewController::serverValue() const { return isOn(developmentButton()) ? "1" : "0"; }

std::string DeveloperOptionsViewController::vestibraMethodValue() const
{
  if (isOn(jwtButton()))
    return "1";
  return isOn(ssoButton()) ? "0" : "2";
}

std::string DeveloperOptionsViewController::mathJaxValue() const { return isOn(mathJaxBetaButton()) ? "1" : "0"; }

void DeveloperOptionsViewController::updateApplyButton()
{
  applyButton()->setEnabled(serverValue() != initialServer || vestibraMethodValue() != initialVestibraMethod ||
                            mathJaxValue() != initialMathJax);
}

void DeveloperOptionsViewController::applyAndExit()
{
  assertMainThread("DeveloperOptionsViewController.applyAndExit");
  const std::pair<std::string, std::pair<std::string, std::string>> groups[] = {
      {"JQLoginServer", {serverValue(), initialServer}},
      {"JQVestibraMethod", {vestibraMethodValue(), initialVestibraMethod}},
      {"JQWhichMathJax", {mathJaxValue(), initialMathJax}},
  };
  auto& defaults = UserDefaults::standard();
  bool changed = false;
  for (const auto& [key, values] : groups)
    if (values.first != values.second) {
      defaults.set(DefaultsValue(values.first), key);
      changed = true;
    }
  if (!changed)
    return;
  defaults.synchronize();
  relaunch();
}

void DeveloperOptionsViewController::relaunch()
{
  assertMainThread("DeveloperOptionsViewController.relaunch");
  logDebugAt("exitting in DeveloperOptionsViewController:relaunch", __FILE__, "relaunch()", __LINE__);
  // Without a new instance the application would simply vanish: it stays open, and
  // the written overrides apply at its next start.
  if (!Process::launchedProcess(Process::applicationFilePath(), {})) {
    logDebug("DeveloperOptionsViewController:relaunch - the new instance could not be started");
    return;
  }
  const auto windows = NSApp->windows();
  const auto manager =
      windows.empty() ? nullptr : std::dynamic_pointer_cast<WindowController>(windows.front()->windowController());
  if (manager)
    manager->handleApplicationClose(false);
  else
    NSApp->terminate(shared_from_this());
}

NSStoryboard& DeveloperOptionsViewController::authStoryboard()
{
  if (!authStoryboard_)
    authStoryboard_ = make<NSStoryboard>("Auth");
  return *authStoryboard_;
}

void DeveloperOptionsViewController::showSoftwareUpdateDebug()
{
  assertMainThread("DeveloperOptionsViewController.showSoftwareUpdateDebug");
  auto debug = instantiateControllerOrFail<SWUpgradeDebugViewController>(authStoryboard());
  debug->loadViewIfNeeded();
  debug->setSoftwareUpdateWrangler(softwareUpdateWrangler.lock());
  currentPopup_ = std::make_shared<PopupWindows>(PopupWindowStyle::nonModal, debug, "Software Upgrade Debug");
  currentPopup_->show();
}

void DeveloperOptionsViewController::cancel()
{
  // Writes nothing and leaves the panel as it is.
}
