// The About window through its coordinator: texts, links as their addresses arrive,
// each link's page, a second showing, bad input and the keyboard.
#include "AboutFixture.h"

#include "core/mac/ui/images/BasicImageView.h"
#include "core/mac/ui/popups/PopupWindows.h"
#include "platform/appkit/app/NSStoryboard.h"
#include "platform/appkit/controls/NSTextField.h"
#include "platform/appkit/testing/AnnouncementLog.h"
#include "platform/appkit/views/NSEvent.h"
#include "platform/appkit/views/make.h"
#include "platform/foundation/Bundle.h"

namespace {

const std::string acknowledgementsURL() { return Bundle::main().url("Acknowledgements", "html")->absoluteString(); }

} // namespace

TEST_F(AboutTest, TheWindowShowsItsTextsThenLinksEachTitleAsItsAddressArrives)
{
  usePages({.wait = 1});
  AnnouncementLog::clear();
  auto coordinator = makeCoordinator();
  show(*coordinator, [&](NSWindow& window, AboutViewController& about) {
    EXPECT_EQ(window.accessibilityTitle().value_or(""), "About Lexishelf Demo");
    EXPECT_EQ(about.appNameTextField()->stringValue(), "Lexishelf");
    EXPECT_EQ(about.appVersion()->stringValue(), "Version 1.0.1");
    EXPECT_EQ(about.lxVersion()->stringValue(), "Lexivane Version 7.3.1");
    EXPECT_EQ(about.copyRight()->stringValue(), *Bundle::main().infoText("NSHumanReadableCopyright"));
    EXPECT_TRUE(about.appIcon()->image());
    EXPECT_EQ(about.appIcon()->accessibilityRole(), "") << "the icon is no element of its own";

    const std::shared_ptr<BasicButton> buttons[] = {about.tosButton(), about.privacyButton(), about.cookiesButton(),
                                                    about.acknowledgementsButton()};
    const char* titles[] = {"Terms of Use", "Privacy Policy", "Cookie Policy", "Acknowledgements"};
    const char* details[] = {"Everything you need to know", "Important for both of us", "Important for both of us",
                             "Software that helped us!"};
    for (int i = 0; i < 4; ++i) {
      SCOPED_TRACE(titles[i]);
      EXPECT_EQ(buttons[i]->title(), titles[i]);
      EXPECT_EQ(buttons[i]->toolTip().value_or(""), details[i]);
      EXPECT_EQ(buttons[i]->accessibilityLabel().value_or(""), details[i]) << "read by its detail";
      EXPECT_FALSE(linkOf(*buttons[i])) << "plain until its address arrives";
    }

    // One address after the other: each wait is a second.
    const std::vector<std::optional<std::string>> afterEach[] = {
        {"https://legal.example/terms", std::nullopt, std::nullopt, std::nullopt},
        {"https://legal.example/terms", "https://legal.example/privacy", std::nullopt, std::nullopt},
        {"https://legal.example/terms", "https://legal.example/privacy", "https://legal.example/cookies",
         acknowledgementsURL()},
    };
    for (const auto& expected : afterEach) {
      advance(1);
      for (int i = 0; i < 4; ++i)
        EXPECT_EQ(linkOf(*buttons[i]), expected[i]) << titles[i];
    }
    EXPECT_EQ(buttons[0]->attributedTitle().string(), "Terms of Use");
  });
  const auto spoken = AnnouncementLog::announcements();
  EXPECT_NE(std::find(spoken.begin(), spoken.end(), "About Lexishelf Demo window opened"), spoken.end());
  EXPECT_EQ(requests, (std::map<std::string, int>{{"terms", 1}, {"privacy", 1}, {"cookies", 1}}));
}

TEST_F(AboutTest, EachLinkOpensItsPageAndOneWithoutAnAddressStaysPlainAndOpensNothing)
{
  struct Case {
    const char* what;
    LocationsClient::Address privacy;
  } cases[] = {{"no address", std::nullopt}, {"empty", ""}, {"no URL", "not an address"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TestURLOpener::shared().reset();
    requests.clear();
    const auto sessions = ModalScripts::records().size();
    usePages({.privacy = c.privacy});
    auto coordinator = makeCoordinator();
    show(*coordinator, [&](NSWindow&, AboutViewController& about) {
      advance(1);
      if (!c.privacy || c.privacy->empty()) {
        EXPECT_FALSE(linkOf(*about.privacyButton())) << "no address, no link";
      }
      for (const auto& button :
           {about.tosButton(), about.privacyButton(), about.cookiesButton(), about.acknowledgementsButton()})
        click(*button);
      click(*about.tosButton());
    });
    EXPECT_EQ(opened(), (std::vector<std::string>{"https://legal.example/terms", "https://legal.example/cookies",
                                                  acknowledgementsURL(), "https://legal.example/terms"}))
        << "the privacy page is asked for, opens nothing, and the terms open twice";
    EXPECT_EQ(requests["privacy"], 2) << "once for its title, once for its press";
    EXPECT_EQ(ModalScripts::records().size(), sessions + 1) << "no alert";
  }
}

TEST_F(AboutTest, AcknowledgementsOpensWithoutAnyServiceLocation)
{
  usePages({.terms = std::nullopt, .privacy = std::nullopt, .cookies = std::nullopt});
  auto coordinator = makeCoordinator();
  show(*coordinator, [&](NSWindow&, AboutViewController& about) {
    advance(1);
    EXPECT_EQ(linkOf(*about.acknowledgementsButton()), acknowledgementsURL());
    click(*about.acknowledgementsButton());
  });
  EXPECT_EQ(opened(), std::vector<std::string>{acknowledgementsURL()});
  EXPECT_EQ(requests, (std::map<std::string, int>{{"terms", 1}, {"privacy", 1}, {"cookies", 1}}))
      << "asked only for the titles";
}

TEST_F(AboutTest, ASecondShowingReusesTheContentUnchangedInANewWindow)
{
  usePages({});
  auto coordinator = makeCoordinator();
  std::shared_ptr<NSWindow> first;
  show(*coordinator, [&](NSWindow& window, AboutViewController&) {
    advance(1);
    first = std::static_pointer_cast<NSWindow>(window.shared_from_this());
  });
  const auto controller = coordinator->aboutViewController();
  const auto firstPopup = coordinator->aboutPopup();
  show(*coordinator, [&](NSWindow& window, AboutViewController& about) {
    EXPECT_EQ(&about, controller.get());
    EXPECT_NE(&window, first.get());
    EXPECT_EQ(linkOf(*about.tosButton()), "https://legal.example/terms") << "not configured again";
    click(*about.tosButton());
  });
  EXPECT_NE(coordinator->aboutPopup(), firstPopup);
  EXPECT_EQ(requests["terms"], 2) << "one title, one press: the links were not bound twice";
  EXPECT_EQ(opened(), std::vector<std::string>{"https://legal.example/terms"});
}

TEST_F(AboutTest, EscapeClosesTheWindowAndTabWalksTheLinksWhichSpaceOpens)
{
  usePages({});
  auto coordinator = makeCoordinator();
  std::vector<std::string> walked;
  bool closedByEscape = false;
  show(*coordinator, [&](NSWindow& window, AboutViewController& about) {
    advance(1);
    const std::map<NSResponder*, std::string> names{{about.tosButton().get(), "terms"},
                                                    {about.privacyButton().get(), "privacy"},
                                                    {about.cookiesButton().get(), "cookies"},
                                                    {about.acknowledgementsButton().get(), "acknowledgements"}};
    window.makeFirstResponder(about.tosButton());
    for (int i = 0; i < 8; ++i) {
      const auto found = names.find(window.firstResponder().get());
      if (found != names.end() && (walked.empty() || walked.back() != found->second))
        walked.push_back(found->second);
      TestEvents::pressKey(window, NSKeyCode::tab);
    }
    window.makeFirstResponder(about.cookiesButton());
    TestEvents::pressKey(window, NSKeyCode::space);
    advance(1);
    TestEvents::pressKey(window, NSKeyCode::escape);
    advance(1);
    closedByEscape = !window.isVisible();
  });
  ASSERT_GE(walked.size(), 4u);
  EXPECT_EQ(std::vector<std::string>(walked.begin(), walked.begin() + 4),
            (std::vector<std::string>{"terms", "privacy", "cookies", "acknowledgements"}));
  EXPECT_EQ(opened(), std::vector<std::string>{"https://legal.example/cookies"});
  EXPECT_TRUE(closedByEscape);
}

TEST_F(AboutTest, AMissingIconOrAnEmptyBrandShowsWhatThereIs)
{
  usePages({});
  auto coordinator = makeCoordinator("", "no such icon");
  show(*coordinator, [&](NSWindow& window, AboutViewController& about) {
    EXPECT_EQ(window.accessibilityTitle().value_or(""), "About ");
    EXPECT_FALSE(about.appIcon()->image());
    EXPECT_FALSE(about.appIcon()->isHidden());
    EXPECT_EQ(about.appNameTextField()->stringValue(), "Lexishelf");
  });
  EXPECT_EQ(ModalScripts::records().size(), 1u) << "no message";
}

TEST_F(AboutTest, WithoutItsCoordinatorAPressedLinkOpensNothing)
{
  usePages({});
  auto storyboard = make<NSStoryboard>("About");
  auto about = std::dynamic_pointer_cast<AboutViewController>(storyboard->instantiateController("AboutViewController"));
  ASSERT_TRUE(about);
  about->loadViewIfNeeded();
  auto model = std::make_shared<AboutViewModel>();
  about->configure(model, {}, "Lexishelf", "7.3.1", "logo_sign_in");
  EXPECT_TRUE(model->active());
  for (long row : {0L, 3L}) {
    about->itemPressed(row);
    advance(1);
  }
  EXPECT_EQ(model->aboutItemSelected.value(), AboutOptions::acknowledgements) << "the model still chose";
  EXPECT_TRUE(opened().empty());
}
