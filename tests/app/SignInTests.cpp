// Signing in and out as a person does, against the demo service on the virtual clock:
// the sign-in screen, the local account chooser that stands in for the browser, the
// library, the network going away and coming back, and links given to the application.
#include "support/app/ApplicationHarness.h"
#include "support/app/LiveClients.h"

#include "core/mac/app/PrepareApplication.h"
#include "core/mac/controllers/Auth/SSOLoginViewController.h"
#include "core/mac/controllers/Auth/WebLoginViewController.h"
#include "core/mac/controllers/WindowAndTabManager/WindowController.h"
#include "core/mac/coordinators/AppCoordinator.h"
#include "core/mac/coordinators/AuthCoordinator.h"
#include "core/mac/ui/buttons/BasicButton.h"
#include "core/shared/viewmodels/UserViewModel.h"
#include "platform/analytics/RecordingAnalyticsSDK.h"
#include "platform/appkit/app/NSAlert.h"
#include "platform/appkit/app/NSApplication.h"
#include "platform/appkit/controls/NSTextField.h"
#include "platform/appkit/testing/ModalScripts.h"
#include "platform/appkit/testing/TestEvents.h"
#include "platform/appkit/views/NSViewController.h"
#include "platform/appkit/views/NSWindow.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/MainScheduler.h"
#include "platform/foundation/URL.h"
#include "platform/lexivane/accounts/LexivaneUserService.h"
#include "platform/lexivane/remote/NetworkMonitor.h"
#include "platform/lexivane/demo/DemoSignInPage.h"
#include "platform/lexivane/demo/DemoTokenStore.h"
#include "platform/logging/LogCapture.h"
#include "platform/webkit/ASWebAuthenticationTestBackend.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using Call = ASWebAuthenticationTestBackend::Call;

struct Person {
  DependencyScope clients{liveClients()};
  ApplicationHarness harness{[] { prepareApplication(); }};

  // `only` leaves the second before the sign-in screen to the test.
  enum class Launch { settled, only };
  explicit Person(Launch launch = Launch::settled)
  {
    harness.launch();
    if (launch == Launch::settled)
      advance(1.0);
  }
  ~Person()
  {
    // The account's last request (the flag fetched after each sign-in) ends with the run.
    if (harness.state() == ApplicationHarness::RunState::running)
      advance(1.0);
    NetworkMonitor::shared().setSimulatedOffline(false);
    if (harness.state() == ApplicationHarness::RunState::running)
      harness.drop();
  }

  static void advance(double seconds) { VirtualScheduler::current().advance(seconds); }
  static std::shared_ptr<WindowController> manager() { return WindowController::shared(); }
  static std::shared_ptr<UserViewModel> user() { return manager()->appCoordinator()->userViewModel(); }
  static std::shared_ptr<WebLoginViewController> signInScreen()
  {
    const auto auth = manager()->authCoordinator;
    return auth ? auth->webLoginViewController : nullptr;
  }
  // What the sign-in screen shows: its visible heading, or the offline notice.
  static std::string screenSays()
  {
    const auto screen = signInScreen();
    if (!screen)
      return "(no sign-in screen)";
    if (!screen->unavailableHeaderTextField()->isHidden())
      return "offline: " + screen->unavailableMessageTextField()->stringValue();
    if (screen->useBrowserHeaderLabel()->isHidden())
      return "(only the busy indicator)";
    return screen->useBrowserHeaderLabel()->stringValue();
  }
  static bool showsLibrary() { return manager()->libraryCoordinator != nullptr; }
  static const std::vector<Call>& browser() { return ASWebAuthenticationTestBackend::calls(); }
  static std::string email() { return LexivaneUserService().email(); }
  std::string token(const std::string& account) { return harness.framework().tokens().issueSignInToken(account); }
  std::string ssoLink(const std::string& account, bool authorised)
  {
    return harness.framework().tokens().issueSSOLink(account, authorised);
  }
  static bool open(const std::string& text) { return manager()->appCoordinator()->handleZPXLink(*URL::parse(text)); }
  // The title and text of the last question sheet shown, as its presenter logs it.
  std::string lastSheet() const
  {
    std::string last = "(none)";
    for (const auto& line : log.lines())
      if (line.message.starts_with("askQuestion: ") && line.message.find(" - returning ") == std::string::npos)
        last = line.message.substr(13);
    return last;
  }

  LogCapture log;
};

TEST(SignIn, APersonSignsInWithTheBrowserSeesTheLibraryAndSignsOutAgain)
{
  Person person;
  EXPECT_EQ(Person::screenSays(), "Log in with Browser");
  ASSERT_EQ(Person::browser().size(), 1u) << "the screen opened the chooser";
  EXPECT_EQ(Person::browser()[0].kind, Call::Kind::start);
  EXPECT_EQ(Person::browser()[0].callbackURLScheme, "lexishelf");
  EXPECT_TRUE(Person::browser()[0].prefersEphemeralWebBrowserSession);

  // Back, "No" to quitting, and a new chooser in which the person chooses Robin.
  DemoSignInPage::queueAccount("robin");
  ModalScripts::pressButton("No");
  Person::signInScreen()->backButton()->performClick({});
  Person::advance(0.5);
  EXPECT_EQ(Person::screenSays(), "Retrieving Library Information...");
  Person::advance(1.0);
  EXPECT_TRUE(Person::showsLibrary());
  EXPECT_EQ(Person::email(), "robin@example.org");
  EXPECT_TRUE(Person::user()->signedIn.value());

  Person::manager()->onSignOut(true); // what the Sign Out item ends in
  Person::advance(1.0);
  EXPECT_FALSE(Person::user()->signedIn.value());
  EXPECT_FALSE(Person::showsLibrary());
  EXPECT_EQ(Person::screenSays(), "Log in with Browser");
  EXPECT_EQ(Person::browser().back().kind, Call::Kind::start) << "a new browser sign-in";
}

TEST(SignIn, ClosingTheChooserWhileOnlineChangesNothing)
{
  DemoSignInPage::queueCancel();
  Person person;
  Person::advance(1.0);
  EXPECT_EQ(Person::screenSays(), "Log in with Browser");
  EXPECT_EQ(person.lastSheet(), "(none)");
  EXPECT_EQ(Person::browser().size(), 1u);
  EXPECT_FALSE(Person::user()->alert.value());
}

TEST(SignIn, OfflineTheNoticeShowsAndTheChooserClosesOnlineASignInStartsAgain)
{
  Person person;
  ASSERT_EQ(Person::browser().size(), 1u);
  NetworkMonitor::shared().setSimulatedOffline(true);
  Person::advance(0.5);
  EXPECT_EQ(Person::screenSays(), "offline: You must be online to log in.");
  EXPECT_TRUE(Person::signInScreen()->backButton()->isHidden());
  ASSERT_EQ(Person::browser().size(), 2u);
  EXPECT_EQ(Person::browser().back().kind, Call::Kind::cancel) << "the chooser closed";
  EXPECT_EQ(person.lastSheet(), "(none)") << "the closed chooser asks nothing while offline";

  NetworkMonitor::shared().setSimulatedOffline(false);
  Person::advance(0.5);
  EXPECT_EQ(Person::screenSays(), "Log in with Browser");
  ASSERT_EQ(Person::browser().size(), 3u);
  EXPECT_EQ(Person::browser().back().kind, Call::Kind::start) << "a new browser sign-in";
}

TEST(SignIn, BackAndDecliningToQuitStartsTheBrowserSignInAgain)
{
  Person person;
  ASSERT_EQ(Person::browser().size(), 1u);
  ModalScripts::pressButton("No");
  Person::signInScreen()->backButton()->performClick({});
  Person::advance(1.0);
  EXPECT_TRUE(person.lastSheet().starts_with("Quit Lexishelf Are you sure you want to quit?")) << person.lastSheet();
  EXPECT_EQ(person.harness.state(), ApplicationHarness::RunState::running);
  ASSERT_EQ(Person::browser().size(), 3u);
  EXPECT_EQ(Person::browser()[1].kind, Call::Kind::cancel);
  EXPECT_EQ(Person::browser()[2].kind, Call::Kind::start);
  EXPECT_EQ(Person::screenSays(), "Log in with Browser");
}

TEST(SignIn, LinksWhileSignedInAndOut)
{
  Person person;
  // Signed out: a link that is no single sign-on, and a malformed and a refused token.
  struct Case {
    std::string link;
    std::string sheet;
  };
  // Each closes the chooser, is told, and leaves a new chooser open behind its screen.
  for (const auto& c : {Case{"zpx://library", "Unable to Open Link"},
                        Case{"zpx://sso?account=sam&token=oops", "This sign-in link is not valid."},
                        Case{"zpx://sso?account=sam&token=" + std::string(32, 'd'), "Unable to Open Link"}}) {
    const auto calls = Person::browser().size();
    ModalScripts::pressButton("OK");
    EXPECT_TRUE(Person::open(c.link)) << c.link;
    Person::advance(1.0);
    EXPECT_TRUE(person.lastSheet().starts_with(c.sheet)) << c.link << ": " << person.lastSheet();
    EXPECT_FALSE(Person::user()->signedIn.value());
    EXPECT_EQ(Person::screenSays(), "Log in with Browser") << c.link;
    ASSERT_EQ(Person::browser().size(), calls + 2) << c.link;
    EXPECT_EQ(Person::browser()[calls].kind, Call::Kind::cancel) << c.link;
    EXPECT_EQ(Person::browser()[calls + 1].kind, Call::Kind::start) << c.link;
  }
  const auto sheets = ModalScripts::records().size();

  // A token of another scheme signs nobody in.
  ModalScripts::pressButton("OK");
  Person::open("https://example.org/?access_token=" + person.token("robin"));
  Person::advance(0.5);
  EXPECT_FALSE(Person::user()->signedIn.value());

  // The edition's own callback signs in.
  Person::open("lexishelf://libravo?access_token=" + person.token("robin"));
  Person::advance(1.0);
  ASSERT_EQ(Person::email(), "robin@example.org");
  EXPECT_GE(ModalScripts::records().size(), sheets);

  // Another account's link: "Cancel" keeps Robin and drops it.
  const auto samLink = person.ssoLink("sam", true);
  ModalScripts::pressButton("Cancel");
  Person::open(samLink);
  Person::advance(1.0);
  EXPECT_TRUE(person.lastSheet().starts_with("Sign Out Are you sure you want to sign out?")) << person.lastSheet();
  EXPECT_EQ(Person::email(), "robin@example.org");

  // "Sign Out" signs out and in with exactly that link.
  const auto second = person.ssoLink("sam", true);
  ModalScripts::pressButton("Sign Out");
  Person::open(second);
  Person::advance(2.0);
  EXPECT_EQ(Person::email(), "sam@example.org");
  EXPECT_TRUE(Person::user()->signedIn.value());
}

// The person reads the alert for `seconds` before pressing Return; `atAnswer` gets the
// browser calls made up to the answer.
void answerAfter(double seconds, std::vector<Call>& atAnswer)
{
  ModalScripts::push([seconds, &atAnswer](NSWindow&) {
    DispatchQueue::main().asyncAfter(seconds, [&atAnswer] {
      atAnswer = Person::browser();
      ASSERT_TRUE(NSApp->modalWindow());
      TestEvents::pressKey(*NSApp->modalWindow(), NSKeyCode::returnKey);
    });
  });
}

TEST(SignIn, AfterALinkBeforeSignInThePersonSignsInWithTheChooserThatCameBack)
{
  Person person;
  // The launch's chooser stays open; the person picks Robin in the next one.
  DemoSignInPage::queueAccount("robin");
  ASSERT_EQ(Person::browser().size(), 1u);
  std::vector<Call> atAnswer;
  answerAfter(2.0, atAnswer);
  Person::open("lexishelf://book/9780000000001");
  Person::advance(1.0);
  ASSERT_TRUE(person.lastSheet().starts_with("Unable to Open Link")) << person.lastSheet();
  EXPECT_EQ(Person::screenSays(), "Log in with Browser") << "the screen follows the status behind the alert";
  ASSERT_EQ(Person::browser().size(), 2u);
  EXPECT_EQ(Person::browser()[1].kind, Call::Kind::cancel) << "the link closed the chooser";
  Person::advance(1.5);
  EXPECT_EQ(atAnswer.size(), 2u) << "no chooser over the alert";
  ASSERT_GE(Person::browser().size(), 3u);
  EXPECT_EQ(Person::browser()[2].kind, Call::Kind::start) << "a new chooser once the alert is answered";
  const auto calls = Person::browser().size();
  Person::advance(1.5);
  EXPECT_TRUE(Person::showsLibrary());
  EXPECT_EQ(Person::email(), "robin@example.org");
  EXPECT_EQ(Person::browser().size(), calls) << "no browser sign-in once signed in";
}

TEST(SignIn, ALinkAtLaunchIsToldBeforeTheChooserOpens)
{
  Person person(Person::Launch::only);
  std::vector<Call> atAnswer;
  answerAfter(2.0, atAnswer);
  Person::advance(0.1);
  EXPECT_TRUE(Person::open("lexishelf://book/9780000000001"));
  Person::advance(1.5);
  ASSERT_TRUE(person.lastSheet().starts_with("Unable to Open Link")) << person.lastSheet();
  EXPECT_EQ(Person::screenSays(), "Log in with Browser");
  Person::advance(1.5);
  EXPECT_TRUE(atAnswer.empty()) << "no chooser over the alert";
  ASSERT_EQ(Person::browser().size(), 1u);
  EXPECT_EQ(Person::browser()[0].kind, Call::Kind::start) << "the chooser once the alert is answered";
  EXPECT_FALSE(NSApp->modalWindow());
}

// An alert of the kit (an update notice, a link the desktop could not open) ends its
// session and only orders its panel out: the chooser waits for that end, not for a
// window to close.
TEST(SignIn, TheChooserOpensOnceAnAlertThatIsOnlyOrderedOutIsAnswered)
{
  Person person(Person::Launch::only);
  std::vector<Call> atAnswer;
  answerAfter(2.0, atAnswer);
  const auto alert = std::make_shared<NSAlert>();
  alert->setMessageText("A new version of Lexishelf is available");
  alert->addButton("OK");
  DispatchQueue::main().async([alert] { alert->runModal(); });
  Person::advance(1.5);
  ASSERT_FALSE(ModalScripts::records().empty());
  EXPECT_EQ(ModalScripts::records().back().title, "A new version of Lexishelf is available");
  EXPECT_EQ(Person::screenSays(), "Log in with Browser");
  Person::advance(1.5);
  EXPECT_TRUE(atAnswer.empty()) << "no chooser over the alert";
  ASSERT_EQ(Person::browser().size(), 1u) << "the chooser once the alert is answered";
  EXPECT_EQ(Person::browser()[0].kind, Call::Kind::start);
  EXPECT_FALSE(NSApp->modalWindow());
}

TEST(SignIn, TwoLinksAtOnceTheSecondIsLoggedAndDropped)
{
  Person person;
  LogCapture capture;
  Person::open("lexishelf://libravo?access_token=" + person.token("robin"));
  Person::open(person.ssoLink("sam", true));
  Person::advance(1.0);
  EXPECT_EQ(Person::email(), "robin@example.org");
  bool dropped = false;
  for (const auto& line : capture.lines())
    dropped |= line.message == "SignIn Task already running, skipping link processing";
  EXPECT_TRUE(dropped);
}

TEST(SignIn, NoTokenAddressOrLinkReachesTheLogsOrAnalytics)
{
  Person person;
  LogCapture capture;
  const auto jwt = person.token("robin");
  const auto link = person.ssoLink("sam", true);
  const auto ssoToken = link.substr(link.find("token=") + 6);
  Person::open("lexishelf://libravo?access_token=" + jwt);
  Person::advance(1.0);
  ModalScripts::pressButton("Sign Out");
  Person::open(link);
  Person::advance(2.0);
  ASSERT_EQ(Person::email(), "sam@example.org");
  for (const auto& line : capture.lines())
    for (const std::string& secret : {jwt, ssoToken, std::string("@example.org")})
      EXPECT_EQ(line.message.find(secret), std::string::npos) << line.message;
  for (const auto& event : RecordingAnalyticsSDK::shared().events())
    for (const auto& [name, value] : event.parameters)
      if (const auto* text = std::get_if<std::string>(&value)) {
        for (const std::string& secret : {jwt, ssoToken, std::string("@example.org")})
          EXPECT_EQ(text->find(secret), std::string::npos) << event.name << " " << name;
      }
}

TEST(SignIn, EscapeOnTheRetryAlertNeverQuits)
{
  Person person;
  const auto user = Person::user();
  user->status = UserViewModel::Status::unavailable; // the sign-in page failed while the network came back
  ModalScripts::closeWindow();
  user->webAuthSessionCompleted(std::nullopt, ASWebAuthenticationSessionError(
                                                  ASWebAuthenticationSessionError::Code::presentationContextInvalid,
                                                  "The sign-in page could not be shown"));
  Person::advance(0.5);
  EXPECT_TRUE(person.lastSheet().starts_with("Error The sign-in page could not be shown")) << person.lastSheet();
  EXPECT_EQ(person.harness.state(), ApplicationHarness::RunState::running) << "a dismissal is no Close";
  EXPECT_TRUE(user->alert.value()) << "no answer leaves the alert";
}

} // namespace
