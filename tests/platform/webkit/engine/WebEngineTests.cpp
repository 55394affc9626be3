// The desktop's web engine behind a web view, on pages of the test's own: what a page,
// or a frame of another origin inside it, can reach. Chromium runs without its sandbox
// (tests run as root in CI) and without a GPU.
#include "platform/appkit/views/make.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/TestURLOpener.h"
#include "platform/foundation/URL.h"
#include "platform/webkit/WKNavigationDelegate.h"
#include "platform/webkit/WKScriptMessage.h"
#include "platform/webkit/WKScriptMessageHandler.h"
#include "platform/webkit/WKUserContentController.h"
#include "platform/webkit/WKWebView.h"
#include "platform/webkit/detail/WebBackend.h"
#include "platform/webkit/engine/WebEngine.h"

#include "support/TemporaryDirectory.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDesktopServices>
#include <QUrl>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>

namespace fs = std::filesystem;

namespace {

// The engine's switches and schemes must be set before the application object exists;
// the pages live in a resources folder of the test's own.
const fs::path& resources()
{
  static const fs::path folder = [] {
    std::string pattern = (fs::temp_directory_path() / "lexishelf-engine-XXXXXX").string();
    if (!mkdtemp(pattern.data()))
      std::abort();
    const fs::path made = fs::path(pattern) / "resources";
    fs::create_directories(made / "pages");
    fs::copy_file(fs::path(LEXISHELF_RESOURCES_DIR) / "Info.json", made / "Info.json");
    return made;
  }();
  return folder;
}

const bool prepared = [] {
  setenv("LEXISHELF_RESOURCES", resources().c_str(), 1);
  setenv("QTWEBENGINE_DISABLE_SANDBOX", "1", 1);
  setenv("QTWEBENGINE_CHROMIUM_FLAGS", "--disable-gpu", 1);
  prepareWebEngine();
  return true;
}();

TEST(WebEngineSandbox, GoesOnlyForTheSuperuserAndNeverAgainstTheEnvironment)
{
  const QByteArray before = qgetenv("QTWEBENGINE_DISABLE_SANDBOX");
  qunsetenv("QTWEBENGINE_DISABLE_SANDBOX");
  disableWebSandboxForSuperuser(1000);
  EXPECT_FALSE(qEnvironmentVariableIsSet("QTWEBENGINE_DISABLE_SANDBOX"));
  disableWebSandboxForSuperuser(0);
  EXPECT_EQ(qgetenv("QTWEBENGINE_DISABLE_SANDBOX"), "1");
  qputenv("QTWEBENGINE_DISABLE_SANDBOX", "0");
  disableWebSandboxForSuperuser(0);
  EXPECT_EQ(qgetenv("QTWEBENGINE_DISABLE_SANDBOX"), "0") << "a setting given is kept";
  qputenv("QTWEBENGINE_DISABLE_SANDBOX", before);
}

class RecordingHandler : public WKScriptMessageHandler {
public:
  std::vector<WKScriptMessage> messages;
  void userContentController(WKUserContentController&, const WKScriptMessage& message) override
  {
    messages.push_back(message);
  }
};

// What the engine hands to the desktop itself, past the application's URL opener.
class DesktopRecorder : public QObject {
  Q_OBJECT
public:
  std::vector<std::string> opened;
public Q_SLOTS:
  void open(const QUrl& url) { opened.push_back(url.toString().toStdString()); }
};

bool waitFor(const std::function<bool()>& done)
{
  for (QDeadlineTimer deadline(20000); !done() && !deadline.hasExpired();)
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  return done();
}

class WebEngineTest : public testing::Test {
protected:
  void SetUp() override
  {
    ASSERT_TRUE(prepared);
    ASSERT_EQ(fs::path(Bundle::main().resourcePath()), resources());
    configuration->userContentController->add(handler, "report");
    for (const char* scheme : {"mailto", "tel", "zpx"})
      QDesktopServices::setUrlHandler(QString::fromLatin1(scheme), &desktop, "open");
  }
  void TearDown() override
  {
    for (const char* scheme : {"mailto", "tel", "zpx"})
      QDesktopServices::unsetUrlHandler(QString::fromLatin1(scheme));
  }

  // Loads the page and waits for its "done" report.
  void show(const std::string& name, const std::string& html)
  {
    const fs::path page = resources() / "pages" / name;
    std::ofstream(page) << html;
    webView->load(URLRequest(URL::fileURL(page.string())));
    ASSERT_TRUE(waitFor([&] { return reported("done") != nullptr; })) << "the page reported nothing";
  }

  const WKScriptMessage* reported(const std::string& what) const
  {
    for (const auto& message : handler->messages)
      if (const auto* text = message.body.stringValue(); text && text->rfind(what, 0) == 0)
        return &message;
    return nullptr;
  }

  std::shared_ptr<WKWebViewConfiguration> configuration = std::make_shared<WKWebViewConfiguration>();
  std::shared_ptr<RecordingHandler> handler = std::make_shared<RecordingHandler>();
  std::shared_ptr<WKWebView> webView = makeWebView(NSRect(0, 0, 400, 300), configuration, makeWebEngineBackend());
  DesktopRecorder desktop;
};

TEST_F(WebEngineTest, MessagesComeFromTheMainFrameWithItsOwnOriginAndLocalFilesStayOutOfReach)
{
  TemporaryDirectory outside;
  std::ofstream(outside.path() / "secret.txt") << "secret";
  std::ofstream(resources() / "pages" / "style.css") << "p { color: rgb(1, 2, 3); }";
  // The frame, of an origin of its own (sandboxed), tries every way to the application.
  const QByteArray frame = QUrl::toPercentEncoding(
      "<script>"
      "try { parent.webkit.messageHandlers.report.postMessage('forged: handler'); } catch (e) {}"
      "try { parent.document.dispatchEvent(new CustomEvent('lexishelf-message', "
      "{ detail: JSON.stringify(['report', '\"forged: event\"']) })); } catch (e) {}"
      "try { new QWebChannel(qt.webChannelTransport, function (c) {"
      " c.objects.lexishelfBridge.postMessage('report', '\"forged: channel\"', 'file://'); }); } catch (e) {}"
      "</script>");
  show("bridge.html", R"(<html><head><link rel="stylesheet" href="style.css"></head><body><p id="p">text</p>
<script>
var report = window.webkit.messageHandlers.report;
report.postMessage('style: ' + getComputedStyle(document.getElementById('p')).color);
report.postMessage('channel: ' + typeof qt);
function finish(outcome) {
  report.postMessage('outside file: ' + outcome);
  var frame = document.createElement('iframe');
  frame.onload = function () { report.postMessage('done'); };
  frame.sandbox = 'allow-scripts';
  frame.srcdoc = decodeURIComponent(')" + frame.toStdString() + R"(');
  document.body.appendChild(frame);
}
fetch(')" + URL::fileURL((outside.path() / "secret.txt").string()).absoluteString() +
                            R"(').then(function (r) { return r.text(); }).then(finish, function () { finish('refused'); });
</script></body></html>)");

  ASSERT_TRUE(reported("style: "));
  EXPECT_EQ(*reported("style: ")->body.stringValue(), "style: rgb(1, 2, 3)") << "the page's own stylesheet loads";
  EXPECT_EQ(*reported("channel: ")->body.stringValue(), "channel: undefined")
      << "the page's scripts cannot reach the application's channel, so they cannot say where they come from";
  EXPECT_EQ(*reported("outside file: ")->body.stringValue(), "outside file: refused");
  EXPECT_EQ(reported("forged"), nullptr) << "the frame of another origin reached the application";
  for (const auto& message : handler->messages) {
    EXPECT_TRUE(message.frameInfo.isMainFrame);
    EXPECT_EQ(message.frameInfo.securityOrigin.protocol, "file");
  }
}

TEST_F(WebEngineTest, LinksThePageCannotFollowGoThroughTheURLOpenerOnly)
{
  show("links.html", R"(<html><body>
<a id="phone" href="tel:+123">phone</a>
<a id="book" href="zpx://book/9780000000000">book</a>
<a id="mail" href="mailto:ana@example.org?attach=/etc/passwd&amp;subject=Hi">mail</a>
<script>
['phone', 'book', 'mail'].forEach(function (id) { document.getElementById(id).click(); });
window.webkit.messageHandlers.report.postMessage('done');
</script></body></html>)");
  // The links are followed in order: once the last has arrived, the others have too.
  waitFor([&] { return !TestURLOpener::shared().openedURLs().empty(); });
  EXPECT_EQ(TestURLOpener::shared().openedURLs(), std::vector<URL>{*URL::parse("mailto:ana@example.org?subject=Hi")});
  EXPECT_TRUE(desktop.opened.empty()) << desktop.opened.front();
}

// Writes down the page messages the view is asked about, and keeps them from loading.
class MessageRecorder : public WKNavigationDelegate {
public:
  std::vector<std::string> messages;
  void decidePolicyFor(WKWebView&, const WKNavigationAction& action, const DecisionHandler& decide) override
  {
    const bool message = action.request.url.scheme() == WKWebView::pageMessageScheme;
    if (message)
      messages.push_back(action.request.url.absoluteString());
    decide(message ? WKNavigationActionPolicy::cancel : WKNavigationActionPolicy::allow);
  }
};

TEST_F(WebEngineTest, APageMessageLinkReachesTheViewWhole)
{
  auto recorder = std::make_shared<MessageRecorder>();
  webView->navigationDelegate = recorder;
  // JSON where a host would stand, as the service's pages write their messages.
  const std::string message = "emitmessage://%7B%22message%22%3A%22open%3Abook%22%2C%22isbn%22%3A%229780000000019%22%7D";
  show("message.html", R"(<html><body><a id="open" href=")" + message + R"(">open</a>
<script>
document.getElementById('open').click();
window.webkit.messageHandlers.report.postMessage('done');
</script></body></html>)");
  ASSERT_TRUE(waitFor([&] { return !recorder->messages.empty(); })) << "the link never reached the view";
  EXPECT_EQ(recorder->messages, std::vector<std::string>{message});
}

} // namespace

#include "WebEngineTests.moc"
