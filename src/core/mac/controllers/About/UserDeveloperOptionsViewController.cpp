#include "core/mac/controllers/About/UserDeveloperOptionsViewController.h"

#include "core/mac/controllers/About/ApplicationVersionText.h"
#include "core/mac/ui/NSColorFromHex.h"
#include "core/mac/ui/PaletteColors.h"
#include "core/mac/ui/boxes/BasicBox.h"
#include "core/mac/ui/buttons/BasicButton.h"
#include "core/mac/ui/buttons/CheckmarkButton.h"
#include "core/mac/ui/views/BasicView.h"
#include "platform/appkit/controls/NSTextField.h"
#include "platform/appkit/graphics/NSColor.h"
#include "platform/appkit/graphics/NSFont.h"
#include "platform/appkit/views/make.h"
#include "platform/foundation/Localization.h"
#include "platform/foundation/MainThread.h"

namespace {

constexpr CGFloat userPanelWidth = 480;
constexpr CGFloat userPanelHeight = 520;

NSRect userOptionsFromTop(CGFloat x, CGFloat top, CGFloat width, CGFloat height)
{
  return {x, userPanelHeight - top - height, width, height};
}

std::shared_ptr<NSTextField> optionLabel(NSView& in, NSRect frame, const std::string& text = {})
{
  auto field = NSTextField::labelWithString(text);
  field->setFrame(frame);
  in.addSubview(field);
  return field;
}

} // namespace

UserDeveloperOptionsViewController::UserDeveloperOptionsViewController(const NSCoder& coder) : NSViewController(coder)
{
}

UserDeveloperOptionsViewController::~UserDeveloperOptionsViewController() = default;

void UserDeveloperOptionsViewController::loadView()
{
  theView_ = make<BasicView>(NSRect{0, 0, userPanelWidth, userPanelHeight});
  auto& root = *theView_;
  const CGFloat width = userPanelWidth - 40;
  appVersionLabel_ = optionLabel(root, userOptionsFromTop(20, 16, width, 20));
  lexivaneVersionLabel_ = optionLabel(root, userOptionsFromTop(20, 38, width, 20), "Lexivane");
  serverLabel_ = optionLabel(root, userOptionsFromTop(20, 60, width, 20), "Server");
  auto user = make<BasicBox>(userOptionsFromTop(20, 92, width, 64));
  user->setTitlePosition(NSTitlePosition::noTitle);
  root.addSubview(user);
  userLabel_ = optionLabel(*user->contentView(), NSRect{12, 18, width - 160, 20}, "User");
  auto signOut = make<BasicButton>(NSRect{width - 136, 12, 112, 32});
  signOut->setTitle("Sign Out");
  user->contentView()->addSubview(signOut);
  userBox_ = user;
  signOutButton_ = signOut;
  auto store = make<CheckmarkButton>(userOptionsFromTop(20, 172, 200, 22));
  auto askwyn = make<CheckmarkButton>(userOptionsFromTop(240, 172, 200, 22));
  root.addSubview(store);
  root.addSubview(askwyn);
  storeEnabledButton_ = store;
  askwynEnabledButton_ = askwyn;
  weak<BasicButton>* buttons[] = {&generateTestCrashButton_, &startAsNewUserButton_, &clearOnBoardingButton_,
                                  &clearAskwynOnBoardingButton_, &swUpgradeButton_};
  CGFloat top = 214;
  for (auto* slot : buttons) {
    auto button = make<BasicButton>(userOptionsFromTop(20, top, width, 32));
    root.addSubview(button);
    *slot = button;
    top += 44;
  }
  setView(theView_);
}

void UserDeveloperOptionsViewController::viewDidLoad()
{
  assertMainThread("UserDeveloperOptionsViewController.viewDidLoad");
  NSViewController::viewDidLoad();
  appVersionLabel()->setStringValue(applicationVersionText());
  theView_->setBackgroundColor(paletteDefaultBackground());
  const std::pair<std::shared_ptr<BasicButton>, std::string> buttons[] = {
      {generateTestCrashButton(), NSLocalizedString("Generate Test Crash")},
      {startAsNewUserButton(), NSLocalizedString("Start as New User (clear user data)")},
      {clearOnBoardingButton(), NSLocalizedString("Reset all onboarding flags")},
      {clearAskwynOnBoardingButton(), NSLocalizedString("Reset Askwyn onboarding flags")},
      {swUpgradeButton(), "Software Update Debug"},
  };
  const auto white = NSColor::white();
  for (const auto& [button, title] : buttons)
    button->setupTextButton(title, NSTextAlignment::center, white, paletteBrandPrimary(), white,
                            paletteBrandSecondary(), 4, NSFont::systemFont(18));
  userBox()->setBackgroundColor(paletteDarkItemBorder());
  signOutButton()->setBackgroundColor(paletteDarkItemBorder());
  userBox()->setBorderColor(fromHex("#000000"));
  storeEnabledButton()->setup("Store Enabled", paletteBrighterText(), NSFont::systemFont(13));
  askwynEnabledButton()->setup("Askwyn Enabled", paletteBrighterText(), NSFont::systemFont(13));
  setTitle(NSLocalizedString("Developer Options"));
  for (const auto& [button, title] : buttons)
    button->setAccessibilityLabel(title);
  userBox()->setBorderWidth(1);
  userBox()->setCornerRadius(4);
}
