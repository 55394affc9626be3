// The accessibility tab of the book information panel: the page's address, the height
// the page reports, the offline screen and Retry, failed and superseded loads, links
// to other sites, the network timer's lifetime, focus, and the tab of a side-loaded
// book.
#include "core/mac/coordinators/LibraryWindow.h"

#include "core/mac/app/InstantiateControllerOrFail.h"
#include "core/mac/controllers/Library/ViewPanel/AccessibilityClaimsViewController.h"
#include "core/mac/controllers/Library/ViewPanel/NoAccessibilityClaimsViewController.h"
#include "core/mac/controllers/Library/ViewPanel/ViewPanelViewController.h"
#include "core/mac/ui/buttons/BasicButton.h"
#include "core/mac/ui/progress/ProgressIndicatorViewController.h"
#include "core/mac/ui/scroll/BasicScrollView.h"
#include "core/mac/ui/text/BasicTextField.h"
#include "core/mac/ui/views/BasicView.h"
#include "core/shared/viewmodels/BookViewModel.h"
#include "platform/appkit/app/NSStoryboard.h"
#include "platform/appkit/controls/NSClipView.h"
#include "platform/appkit/controls/NSScrollView.h"
#include "platform/appkit/controls/NSTextField.h"
#include "platform/appkit/graphics/NSFont.h"
#include "platform/appkit/graphics/NSPlatformSettings.h"
#include "platform/appkit/testing/TestEvents.h"
#include "platform/appkit/text/NSAttributedString.h"
#include "platform/appkit/text/NSParagraphStyle.h"
#include "platform/appkit/views/NSEvent.h"
#include "platform/appkit/views/NSLayoutConstraint.h"
#include "platform/appkit/views/NSViewSizeLimits.h"
#include "platform/appkit/views/NSWindow.h"
#include "platform/appkit/views/make.h"
#include "platform/foundation/Locale.h"
#include "platform/foundation/MainScheduler.h"
#include "platform/foundation/NSError.h"
#include "platform/foundation/TestURLOpener.h"
#include "platform/lexivane/remote/NetworkMonitor.h"
#include "platform/webkit/FakeWebBackend.h"
#include "platform/webkit/ForwardingWebView.h"
#include "support/AccessibilityPages.h"
#include "support/CoverBook.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace {

void advance(double seconds) { VirtualScheduler::current().advance(seconds); }

constexpr const char* service = "https://a11y.example/panel";

std::shared_ptr<BookViewModel> book(const std::string& id, bool sideLoaded = false)
{
  JQBookMetadata::Fields fields;
  fields.bookIdentifier = id;
  fields.title = "Title of " + id;
  fields.titleNoEdition = "Title of " + id;
  auto mock = std::make_shared<CoverBook>(true, std::make_shared<JQBookMetadata>(fields));
  mock->_isSideLoaded = sideLoaded;
  auto model = std::make_shared<BookViewModel>(mock);
  model->downloadState() = DownloadState::bookOnDevice();
  return model;
}

class ClaimsTab : public testing::Test {
protected:
  ClaimsTab()
  {
    NetworkMonitor::shared().setSimulatedOffline(false);
    const auto storyboard = make<NSStoryboard>("ViewPanel");
    panel = instantiateControllerOrFail<ViewPanelViewController>(*storyboard);
    panel->loadViewIfNeeded();
    panel->configureCloseButton(shown.library);
    panel->view()->setFrame({0, 0, 1024, 720});
    shown.main->view()->addSubview(panel->view());
    claims = panel->accessibilityClaimsViewController();
    TestURLOpener::shared().reset();
  }
  ~ClaimsTab() override { NetworkMonitor::shared().setSimulatedOffline(false); }

  // The panel shows the book on its accessibility tab; the service's address comes on
  // the next turns.
  void show(const std::shared_ptr<BookViewModel>& model, std::optional<std::string> address = service)
  {
    DependencyScope places{accessibilityPagesAt(std::move(address))};
    panel->showDetails(model, BookDetailTabType::other);
    shown.window->layoutIfNeeded();
    advance(0.1);
  }
  FakeWebBackend& web() const { return FakeWebBackend::of(*claims->webView()); }
  std::vector<std::string> loads() const
  {
    std::vector<std::string> urls;
    for (const auto& request : web().loads())
      urls.push_back(request.url.absoluteString());
    return urls;
  }
  bool offlineScreenShows() const
  {
    return !claims->unavailableHeaderTextField()->isHidden() && !claims->retryButton()->isHidden() &&
           claims->contentView()->isHidden();
  }
  bool progressShows() { return !claims->progressView()->isHidden(); }
  void message(const ScriptValue& body, bool mainFrame = true, const std::string& name = "heightHandler")
  {
    web().simulateScriptMessage(name, body, mainFrame, "https://a11y.example");
  }

  LibraryWindow shown;
  std::shared_ptr<ViewPanelViewController> panel;
  std::shared_ptr<AccessibilityClaimsViewController> claims;
};

TEST_F(ClaimsTab, ThePageOfTheBookInTheUsersLocaleAndTheTheme)
{
  struct Case {
    const char* locale;
    const char* address;
  } cases[] = {
      {"en_US", "https://a11y.example/panel?zpid=9780000000019&locale=en-US&theme=ocean"},
      {"zh_Hant_TW", "https://a11y.example/panel?zpid=9780000000019&locale=zh-Hant-TW&theme=ocean"},
  };
  for (const auto& c : cases) {
    Locale::overrideCurrent(Locale(c.locale));
    show(book("9780000000019"));
    ASSERT_FALSE(web().loads().empty()) << c.locale;
    const auto& request = web().loads().back();
    EXPECT_EQ(request.url.absoluteString(), c.address);
    EXPECT_EQ(request.timeoutInterval, 60);
    EXPECT_FALSE(claims->contentView()->isHidden());
    EXPECT_TRUE(progressShows()) << "until the page has loaded";
  }
  Locale::overrideCurrent(std::nullopt);
  EXPECT_EQ(panel->currentPresentedViewController(), claims);
  EXPECT_TRUE(std::dynamic_pointer_cast<ForwardingWebView>(claims->webView())) << "the panel scrolls, not the page";
  EXPECT_EQ(web().installedHandlerNames(), std::vector<std::string>{"heightHandler"});

  web().simulateFinish();
  advance(0);
  EXPECT_FALSE(progressShows());
  ASSERT_FALSE(web().evaluatedScripts().empty());
  EXPECT_EQ(web().evaluatedScripts().back(), AccessibilityClaimsViewController::heightScript);
  EXPECT_NE(web().evaluatedScripts().back().find("ResizeObserver"), std::string::npos);
}

TEST_F(ClaimsTab, WithoutAnAddressNothingLoadsAndNoEarlierPageStays)
{
  show(book("a"));
  const auto first = loads();
  ASSERT_EQ(first.size(), 1u);
  struct Case {
    const char* name;
    std::optional<std::string> address;
  } cases[] = {{"the locations client fails", std::nullopt}, {"no base address", ""}, {"no address", "not an address"}};
  for (const auto& c : cases) {
    show(book("b"), c.address);
    advance(2);
    EXPECT_EQ(loads(), first) << c.name;
    EXPECT_TRUE(claims->contentView()->isHidden()) << c.name << ": the first book's page is out of sight";
    EXPECT_TRUE(progressShows()) << c.name;
    EXPECT_FALSE(offlineScreenShows()) << c.name;
    message(900);
    EXPECT_EQ(claims->contentHeight(), 380) << c.name << ": the hidden page sizes nothing";
  }
  show(book("c"));
  EXPECT_EQ(loads().back(), "https://a11y.example/panel?zpid=c&locale=en-US&theme=ocean") << "the next book loads";
}

TEST_F(ClaimsTab, TheTabIsAsHighAsThePageSays)
{
  show(book("a"));
  web().simulateFinish();
  EXPECT_EQ(claims->contentHeight(), 380) << "before the page reports";
  const auto document = panel->docViewHeightConstraint();
  const CGFloat filled = document->constant();
  message(1200);
  EXPECT_EQ(claims->contentHeight(), 1280);
  EXPECT_EQ(document->constant(), 1280 + ViewPanelViewController::headerHeightWithTabs) << "the panel follows";
  message(1500.5);
  EXPECT_EQ(claims->contentHeight(), 1580.5) << "the page grew";
  // The wheel over the page scrolls the panel around it.
  shown.window->layoutIfNeeded();
  const auto page = claims->webView();
  const NSPoint nearTop{100, page->isFlipped() ? 20 : page->bounds().height() - 20};
  TestEvents::scroll(*page, nearTop, NSEventPhase::changed, 0, -30);
  EXPECT_EQ(panel->scrollView()->contentView()->bounds().origin.y, 30);

  // Only a real height of the page itself counts.
  const double nan = std::numeric_limits<double>::quiet_NaN(), inf = std::numeric_limits<double>::infinity();
  struct Case {
    const char* name;
    ScriptValue body;
    bool mainFrame;
    std::string handler;
  } ignored[] = {{"text", "1200", true, "heightHandler"},  {"negative", -40, true, "heightHandler"},
                 {"not a number", nan, true, "heightHandler"}, {"infinite", inf, true, "heightHandler"},
                 {"null", ScriptValue(), true, "heightHandler"}, {"from a frame", 900, false, "heightHandler"},
                 {"another handler", 900, true, "other"}};
  for (const auto& c : ignored) {
    message(c.body, c.mainFrame, c.handler);
    EXPECT_EQ(claims->contentHeight(), 1580.5) << c.name;
  }
  message(0);
  EXPECT_EQ(claims->contentHeight(), 80) << "an empty page";
  EXPECT_EQ(document->constant(), filled) << "the panel fills its height again";
  message(1e300);
  EXPECT_EQ(claims->webViewHeight(), NSViewLargestFrameDimension) << "no larger than a view can be";

  show(book("b"));
  EXPECT_EQ(claims->contentHeight(), 380) << "the next book starts again";
}

TEST_F(ClaimsTab, OfflineScreenRetryAndTheWayBack)
{
  NetworkMonitor::shared().setSimulatedOffline(true);
  show(book("a"));
  EXPECT_TRUE(offlineScreenShows());
  EXPECT_TRUE(loads().empty());
  EXPECT_FALSE(progressShows());
  const auto header = claims->unavailableHeaderTextField();
  EXPECT_EQ(header->stringValue(), "No internet connection");
  EXPECT_EQ(header->accessibilityRole(), "heading level 1");
  EXPECT_EQ(header->accessibilityLabel(), "No internet connection");
  EXPECT_EQ(claims->retryButton()->title(), "Please check your connection or try again later.");
  EXPECT_EQ(claims->progressIndicatorVC().toolTip(), "Please check your connection or try again later.");
  EXPECT_EQ(web().evaluatedScripts(), std::vector<std::string>{"document.body.remove()"}) << "the page emptied";

  claims->retryButton()->performClick({});
  advance(3);
  EXPECT_TRUE(offlineScreenShows()) << "still offline";
  EXPECT_TRUE(loads().empty());

  NetworkMonitor::shared().setSimulatedOffline(false);
  advance(1);
  EXPECT_FALSE(offlineScreenShows());
  EXPECT_EQ(loads().size(), 1u) << "the page loads once the network is back";
  EXPECT_EQ(claims->progressIndicatorVC().toolTip(), "Please Wait...");

  // A failed load with the network up: the offline screen, and no more checks until
  // Retry.
  web().simulateFail(NSURLErrorTimedOut);
  EXPECT_TRUE(offlineScreenShows());
  EXPECT_FALSE(progressShows());
  EXPECT_FALSE(claims->networkCheckRunning());
  advance(5);
  EXPECT_EQ(loads().size(), 1u);
  claims->retryButton()->performClick({});
  EXPECT_FALSE(offlineScreenShows());
  EXPECT_EQ(loads().size(), 2u) << "Retry loads the page again";
  EXPECT_TRUE(claims->networkCheckRunning());

  web().simulateFail(NSURLErrorNotConnectedToInternet, false);
  EXPECT_TRUE(offlineScreenShows()) << "a failure after the page came in alike";
}

TEST_F(ClaimsTab, ASecondBookWhileTheFirstLoadsIsNoFailure)
{
  show(book("a"));
  message(700);
  show(book("b"));
  EXPECT_FALSE(offlineScreenShows()) << "the first page's load was only superseded";
  EXPECT_TRUE(claims->networkCheckRunning());
  EXPECT_EQ(loads(), (std::vector<std::string>{"https://a11y.example/panel?zpid=a&locale=en-US&theme=ocean",
                                               "https://a11y.example/panel?zpid=b&locale=en-US&theme=ocean"}));
  EXPECT_EQ(claims->contentHeight(), 380);
  web().simulateFail(NSURLErrorCancelled);
  EXPECT_FALSE(offlineScreenShows());
  EXPECT_TRUE(progressShows());
}

TEST_F(ClaimsTab, LinksStayOnTheServiceAndOtherSitesOpenInTheBrowser)
{
  show(book("a"));
  struct Case {
    const char* url;
    bool mainFrame;
    WKNavigationActionPolicy policy;
    bool toBrowser;
  } cases[] = {
      {"https://a11y.example/panel/more?zpid=a", true, WKNavigationActionPolicy::allow, false},
      {"https://A11Y.example:443/other", true, WKNavigationActionPolicy::allow, false},
      {"https://publisher.example/accessibility", true, WKNavigationActionPolicy::cancel, true},
      {"http://a11y.example/panel", true, WKNavigationActionPolicy::cancel, true},
      {"https://video.example/embed", false, WKNavigationActionPolicy::allow, false},
      {"about:blank", true, WKNavigationActionPolicy::allow, false},
  };
  for (const auto& c : cases) {
    TestURLOpener::shared().reset();
    EXPECT_EQ(web().simulateNavigation(*URL::parse(c.url), c.mainFrame), c.policy) << c.url;
    EXPECT_EQ(TestURLOpener::shared().openedURLs().size(), c.toBrowser ? 1u : 0u) << c.url;
  }
}

TEST_F(ClaimsTab, FocusMovesOnlyWhileTheTabsWindowIsKey)
{
  NSPlatformSettings::shared().setFullKeyboardAccessEnabled(true);
  show(book("a"));
  advance(1);
  auto other = make<NSWindow>(NSRect{0, 0, 300, 200});
  struct Case {
    const char* name;
    bool tabWindowKey;
  } cases[] = {{"its window is key", true}, {"another window is key", false}};
  for (const auto& c : cases) {
    (c.tabWindowKey ? std::static_pointer_cast<NSWindow>(shown.window) : other)->makeKeyAndOrderFront({});
    shown.window->makeFirstResponder(nullptr);
    NetworkMonitor::shared().setSimulatedOffline(true);
    advance(1);
    ASSERT_TRUE(offlineScreenShows()) << c.name;
    EXPECT_EQ(shown.window->firstResponder() == claims->retryButton(), c.tabWindowKey) << c.name;
    EXPECT_EQ(other->isKeyWindow(), !c.tabWindowKey) << c.name << ": the key window stays";
    shown.window->makeFirstResponder(nullptr);
    NetworkMonitor::shared().setSimulatedOffline(false);
    advance(1.6); // the next check, then the page's focus half a second later
    EXPECT_EQ(shown.window->firstResponder() == claims->contentView(), c.tabWindowKey) << c.name;
    EXPECT_EQ(other->isKeyWindow(), !c.tabWindowKey) << c.name;
  }
  NSPlatformSettings::shared().setFullKeyboardAccessEnabled(false);
}

TEST_F(ClaimsTab, TheNetworkCheckEndsWithTheTab)
{
  show(book("a"));
  std::weak_ptr<AccessibilityClaimsViewController> released = claims;
  EXPECT_TRUE(claims->networkCheckRunning());
  panel->view()->removeFromSuperview();
  claims.reset();
  panel.reset();
  advance(3);
  EXPECT_TRUE(released.expired()) << "the timer does not hold the tab";
}

TEST_F(ClaimsTab, ASideLoadedBookSaysNoInformationIsAvailable)
{
  show(book("side-1", true));
  const auto none = panel->noAccessibilityClaimsViewController();
  EXPECT_EQ(panel->currentPresentedViewController(), none);
  const auto header = none->headerTextField();
  const auto description = none->descriptionTextField();
  EXPECT_EQ(header->stringValue(), "No Accessibility Info Available");
  EXPECT_EQ(description->stringValue(),
            "The publisher of this title has not provided any details on the accessibility features that may be "
            "included. You should contact them for more information.");
  for (const auto& field : {header, description}) {
    const auto style = std::any_cast<std::shared_ptr<NSParagraphStyle>>(
        field->attributedStringValue().attribute(NSAttributedString::Key::paragraphStyle, 0));
    EXPECT_EQ(style->alignment(), NSTextAlignment::center);
  }
  const auto font = std::any_cast<std::shared_ptr<NSFont>>(
      header->attributedStringValue().attribute(NSAttributedString::Key::font, 0));
  EXPECT_EQ(font->pointSize(), 14);
  EXPECT_EQ(font->cssWeight(), NSFont::boldSystemFont(14)->cssWeight());
  EXPECT_GT(description->frame().height(), header->frame().height()) << "the sentence wraps";
  EXPECT_EQ(panel->docViewHeightConstraint()->constant(), 710) << "the notice has the panel's room";

  show(book("b"));
  EXPECT_EQ(panel->currentPresentedViewController(), claims) << "another book gets its claims page";
  show(book("side-2", true));
  EXPECT_EQ(panel->noAccessibilityClaimsViewController(), none) << "one screen serves every side-loaded book";
}

} // namespace
