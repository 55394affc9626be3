#include "platform/webkit/engine/WebEngine.h"

#include "platform/foundation/Bundle.h"
#include "platform/foundation/MainScheduler.h"
#include "platform/foundation/URL.h"
#include "platform/foundation/URLOpener.h"
#include "platform/webkit/WKUserContentController.h"
#include "platform/webkit/WKWebView.h"
#include "platform/webkit/detail/WebBackend.h"

#include <QCoreApplication>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonValue>
#include <QPointer>
#include <QWebChannel>
#include <QWebEngineHttpRequest>
#include <QWebEngineLoadingInfo>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>
#include <QWebEngineSettings>
#include <QWebEngineUrlRequestInfo>
#include <QWebEngineUrlRequestInterceptor>
#include <QWebEngineUrlRequestJob>
#include <QWebEngineUrlScheme>
#include <QWebEngineUrlSchemeHandler>
#include <QWebEngineView>
#include <QResizeEvent>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QQuickWidget>
#include <QWindow>

#include <memory>
#include <optional>
#include <vector>

#include <cstdio>
#include <unistd.h>

namespace {

const char* const bridgeName = "lexishelfBridge";

// Page messages travel as navigations that the delegate cancels; one that is let
// through leads nowhere.
class RefusingSchemeHandler : public QWebEngineUrlSchemeHandler {
public:
  using QWebEngineUrlSchemeHandler::QWebEngineUrlSchemeHandler;
  void requestStarted(QWebEngineUrlRequestJob* job) override { job->fail(QWebEngineUrlRequestJob::RequestDenied); }
};

// A followed mailto: link is a navigation the view hands to the URL opener; the scheme
// is known to the engine only so that the view is asked (unknown schemes are refused).
const char* const mailScheme = "mailto";

// Pages may load local files from the application's own resources only (the demo
// service's pages and their stylesheets and scripts): a file: page cannot read any
// other file of the machine. The engine's own switch for this would refuse a page its
// own stylesheet as well.
class LocalFileGuard : public QWebEngineUrlRequestInterceptor {
public:
  using QWebEngineUrlRequestInterceptor::QWebEngineUrlRequestInterceptor;
  void interceptRequest(QWebEngineUrlRequestInfo& info) override
  {
    if (!info.requestUrl().isLocalFile())
      return;
    const auto url = URL::parse(info.requestUrl().toString(QUrl::FullyEncoded).toStdString());
    if (!url || !URLOpener::isAllowed(*url, Bundle::main().resourcePath())) {
      std::fprintf(stderr, "Web view: a page's request for a local file outside the application was refused\n");
      info.block(true);
    }
  }
};

QWebEngineProfile& sharedProfile()
{
  // One profile kept in memory only: nothing a page stores outlives the process.
  static QWebEngineProfile* shared = [] {
    auto* created = new QWebEngineProfile(QCoreApplication::instance());
    created->installUrlSchemeHandler(WKWebView::pageMessageScheme, new RefusingSchemeHandler(created));
    created->installUrlSchemeHandler(mailScheme, new RefusingSchemeHandler(created));
    created->setUrlRequestInterceptor(new LocalFileGuard(created));
    return created;
  }();
  return *shared;
}

std::string originOf(const QUrl& url)
{
  if (url.scheme() == QLatin1String("file"))
    return "file://";
  if (url.host().isEmpty())
    return "null";
  std::string text = url.scheme().toStdString() + "://" + url.host().toStdString();
  const int port = url.port(-1);
  if (port != -1)
    text += ":" + std::to_string(port);
  return text;
}

WKNavigationType navigationType(QWebEnginePage::NavigationType type)
{
  switch (type) {
  case QWebEnginePage::NavigationTypeLinkClicked: return WKNavigationType::linkActivated;
  case QWebEnginePage::NavigationTypeFormSubmitted: return WKNavigationType::formSubmitted;
  case QWebEnginePage::NavigationTypeBackForward: return WKNavigationType::backForward;
  case QWebEnginePage::NavigationTypeReload: return WKNavigationType::reload;
  default: return WKNavigationType::other;
  }
}

// The address of a navigation as the page wrote it. A page message carries its JSON
// percent-encoded where a host would stand, which QUrl refuses as a host name: the URL
// it hands over is invalid and empty, and keeps the page's text only in its error.
std::string navigationText(const QUrl& url)
{
  if (url.isValid())
    return url.toString(QUrl::FullyEncoded).toStdString();
  if (url.scheme() != QLatin1String(WKWebView::pageMessageScheme))
    return {};
  static const QLatin1String marker("source was \"");
  const QString error = url.errorString();
  const qsizetype from = error.indexOf(marker);
  if (from < 0)
    return {};
  const qsizetype start = from + marker.size();
  const qsizetype end = error.indexOf(QLatin1Char('"'), start);
  if (end < 0)
    return {};
  const QString text = error.mid(start, end - start);
  // Only what a URL may hold, with nothing left undecoded that could end the message.
  for (const QChar c : text)
    if (c.unicode() <= 0x20 || c.unicode() >= 0x7f)
      return {};
  return text.toStdString();
}

class Page : public QWebEnginePage {
public:
  Page(QObject* parent) : QWebEnginePage(&sharedProfile(), parent)
  {
    // A link of a scheme the engine does not know never goes to the desktop past the
    // view: the ones it may follow out are known to the engine and reach the view.
    settings()->setUnknownUrlSchemePolicy(QWebEngineSettings::DisallowUnknownUrlSchemes);
  }
  WKWebView* view = nullptr;

protected:
  bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) override
  {
    if (!view)
      return false;
    const auto parsed = URL::parse(navigationText(url));
    if (!parsed)
      return false;
    return view->decidePolicy(*parsed, isMainFrame, navigationType(type)) == WKNavigationActionPolicy::allow;
  }
};

} // namespace

// The object the page's message shim calls through the web channel.
class WebMessageBridge : public QObject {
  Q_OBJECT
public:
  Page* page = nullptr;

  // Called only by the relay, which runs in the main frame's own world, apart from the
  // page's scripts: `frameOrigin` is where the frame's document came from, not what a
  // page says. A message from a document that is no longer the page's (a navigation in
  // between) is dropped.
  Q_INVOKABLE void postMessage(const QString& name, const QString& bodyJSON, const QString& frameOrigin)
  {
    if (!page || !page->view)
      return;
    const std::string origin = originOf(page->url());
    if (frameOrigin.toStdString() != origin) {
      std::fprintf(stderr, "Web view: message \"%s\" dropped: origin does not match the page\n", name.toUtf8().constData());
      return;
    }
    page->view->didReceiveScriptMessage(name.toStdString(), ScriptValue::fromJSON(bodyJSON.toStdString()), true, origin);
  }
};

namespace {

const char* const messageEvent = "lexishelf-message";

// The page's side, in its own world: window.webkit.messageHandlers.<name>.postMessage
// hands the message to the relay as a DOM event of the main frame's document.
QString shimSource(const std::vector<std::string>& handlerNames)
{
  QJsonArray names;
  for (const auto& name : handlerNames)
    names.append(QString::fromStdString(name));
  return QStringLiteral(R"js(
(function () {
  var handlers = {};
  %1.forEach(function (name) {
    handlers[name] = { postMessage: function (body) {
      var message = JSON.stringify([name, JSON.stringify(body === undefined ? null : body)]);
      document.dispatchEvent(new CustomEvent('%2', { detail: message }));
    } };
  });
  window.webkit = { messageHandlers: handlers };
})();
)js")
      .arg(QString::fromUtf8(QJsonDocument(names).toJson(QJsonDocument::Compact)), QLatin1String(messageEvent));
}

// The application's side, in a world of its own that the page's scripts cannot reach,
// and in the main frame only: the web channel lives here, and the origin sent with
// each message is that of the document this world belongs to.
QString relaySource()
{
  QFile channelScript(QStringLiteral(":/qtwebchannel/qwebchannel.js"));
  channelScript.open(QIODevice::ReadOnly);
  const QString relay = QStringLiteral(R"js(
(function () {
  var pending = [], bridge = null;
  new QWebChannel(qt.webChannelTransport, function (channel) {
    bridge = channel.objects.%1;
    pending.forEach(function (m) { bridge.postMessage(m[0], m[1], m[2]); });
    pending = [];
  });
  document.addEventListener('%2', function (event) {
    var m;
    try { m = JSON.parse(event.detail); } catch (e) { return; }
    if (!Array.isArray(m) || typeof m[0] !== 'string' || typeof m[1] !== 'string') return;
    m = [m[0], m[1], location.origin];
    if (bridge) bridge.postMessage(m[0], m[1], m[2]); else pending.push(m);
  }, true);
})();
)js")
                            .arg(QLatin1String(bridgeName), QLatin1String(messageEvent));
  return QString::fromUtf8(channelScript.readAll()) + relay;
}

// The widget a window is embedded in (see WebViewSurface), if it is.
QWidget* embeddingWidget(const QWidget& window)
{
  return qobject_cast<QWidget*>(window.property("embeddingWidget").value<QObject*>());
}

// The engine reads where its view stands on screen when the view is shown or resized
// and when its window moves, but not when a view round it moves inside the window (a
// side panel laid out or slid in): the places it gives assistive technologies would
// stay where the view first stood. This follows the view's parents up to its window and
// has the engine read its place again whenever that place on screen has changed.
class PlaceWatcher : public QObject {
public:
  explicit PlaceWatcher(QWebEngineView& view) : QObject(&view), view_(view) { follow(); }

  bool eventFilter(QObject* watched, QEvent* event) override
  {
    // The view's own window, embedded in the frame, shown, moved or exposed: the engine
    // may have read its place meanwhile, and is told it again even where the view stands
    // as before.
    if (watched == viewWindow_) {
      if (event->type() == QEvent::Expose || event->type() == QEvent::Move || event->type() == QEvent::Show) {
        told_.reset();
        schedule();
      }
      return false;
    }
    switch (event->type()) {
    case QEvent::ParentChange:
      follow();
      [[fallthrough]];
    case QEvent::Move:
      schedule();
      break;
    case QEvent::Show:
      told_.reset();
      schedule();
      break;
    default:
      break;
    }
    return false;
  }

private:
  void follow()
  {
    for (const auto& widget : watched_)
      if (widget)
        widget->removeEventFilter(this);
    watched_.clear();
    if (viewWindow_)
      viewWindow_->removeEventFilter(this);
    viewWindow_ = view_.window()->windowHandle();
    if (viewWindow_)
      viewWindow_->installEventFilter(this);
    // Past the view's own window (see WebViewSurface) up to the window it is embedded in.
    for (QWidget* widget = &view_; widget; widget = widget->parentWidget() ? widget->parentWidget() : embeddingWidget(*widget)) {
      widget->installEventFilter(this);
      watched_.emplace_back(widget);
    }
  }

  // Once per turn of the event loop, after a layout pass has moved what it moves.
  void schedule()
  {
    if (pending_)
      return;
    pending_ = true;
    QMetaObject::invokeMethod(this, [this] {
      pending_ = false;
      tell();
    }, Qt::QueuedConnection);
  }

  void tell()
  {
    if (!view_.isVisible())
      return;
    const QPoint place = view_.mapToGlobal(QPoint());
    if (place == told_)
      return;
    told_ = place;
    // The engine's drawing widget reads its place on screen on a resize: one to the size
    // it has re-reads the place and changes nothing else.
    for (QWidget* drawing : view_.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
      if (!drawing->inherits("QQuickWidget"))
        continue;
      QResizeEvent same(drawing->size(), drawing->size());
      QCoreApplication::sendEvent(drawing, &same);
    }
  }

  QWebEngineView& view_;
  std::vector<QPointer<QWidget>> watched_;
  QPointer<QWindow> viewWindow_;
  std::optional<QPoint> told_;
  bool pending_ = false;
};

// The engine's view draws through OpenGL, and a window that has held such a view once
// composes every later frame through OpenGL too, for good: with software GL each repaint
// of the library window cost several times its plain drawing. The view therefore lives
// in a window of its own, embedded in the frame's place, and the window round it stays
// on plain drawing. The surface is no widget child of the frame (a child window would
// carry the OpenGL drawing over to the frame's window); the two name each other in the
// properties the window kit follows (embeddedWindow, embeddingWidget), so that input,
// focus and places cross between them.
class WebViewSurface : public QWidget {
  Q_OBJECT
public:
  explicit WebViewSurface(QWidget& frame) : frame_(frame)
  {
    setWindowFlag(Qt::FramelessWindowHint);
    setProperty("embeddingWidget", QVariant::fromValue<QObject*>(&frame));
    // A window learns that it composes through OpenGL when it is made; the engine's
    // drawing widget comes later, with the first page. This one, never shown, has the
    // window made for it from the start.
    (new QQuickWidget(this))->hide();
  }
  QWidget& frame() const { return frame_; }

private:
  QWidget& frame_;
};

class WebViewFrame : public QWidget {
  Q_OBJECT
public:
  WebViewFrame() : surface_(new WebViewSurface(*this)), view_(new QWebEngineView(surface_))
  {
    setProperty("embeddedWindow", QVariant::fromValue<QObject*>(surface_));
    view_->setGeometry(surface_->rect());
    surface_->setFocusProxy(view_);
    surface_->winId();
    container_ = QWidget::createWindowContainer(surface_->windowHandle(), this);
    container_->setFocusPolicy(Qt::StrongFocus);
    setFocusProxy(container_);
    // The application's end destroys every window left over, each window's child windows
    // with it: the surface's, a child of another window, would go with that one and then
    // again with the surface, and the program would crash as it quits.
    QObject::connect(qApp, &QCoreApplication::aboutToQuit, this, [this] {
      QWindow* window = surface_->windowHandle();
      if (!window || !window->parent())
        return;
      window->hide();
      window->setParent(nullptr);
    });
  }
  // The surface, and with it its window, goes before the container that holds it.
  ~WebViewFrame() override { delete surface_; }

  QWebEngineView& view() const { return *view_; }
  WebViewSurface& surface() const { return *surface_; }

protected:
  // While the frame is hidden the container waits in a window of its own that never
  // shows. Else it would follow the frame out of its window: a view taken out of its
  // window (a page whose shelf is left) would make the views round it a hidden window
  // of their own, and assistive technologies would find the page there, placed from
  // the screen's corner, as well as where it shows again.
  void hideEvent(QHideEvent* event) override
  {
    QWidget::hideEvent(event);
    if (event->spontaneous() || container_->parentWidget() != this)
      return;
    if (!parking_) {
      parking_ = std::make_unique<QWidget>();
      parking_->winId();
    }
    // Where the frame stood: the engine reads its place again as its window moves, and
    // keeps telling that place while hidden.
    // (A hidden widget passes its geometry to its window only as it shows.)
    const QRect place(mapToGlobal(QPoint()), size());
    parking_->setGeometry(place);
    parking_->windowHandle()->setGeometry(place);
    container_->setParent(parking_.get());
  }

  void showEvent(QShowEvent* event) override
  {
    QWidget::showEvent(event);
    if (event->spontaneous() || container_->parentWidget() == this)
      return;
    container_->setParent(this);
    container_->setGeometry(rect());
    container_->show();
  }

  void resizeEvent(QResizeEvent* event) override
  {
    QWidget::resizeEvent(event);
    container_->setGeometry(rect());
    surface_->resize(size());
    view_->setGeometry(QRect(QPoint(), size()));
  }

private:
  WebViewSurface* surface_;
  QWebEngineView* view_;
  QWidget* container_ = nullptr;
  std::unique_ptr<QWidget> parking_;
};

// For assistive technologies the view stands where it is shown: the frame's child is
// the surface (not the container), and the surface's parent is the frame.
class AccessibleWebViewFrame : public QAccessibleWidget {
public:
  explicit AccessibleWebViewFrame(WebViewFrame* frame) : QAccessibleWidget(frame, QAccessible::Client) {}
  int childCount() const override { return 1; }
  QAccessibleInterface* child(int index) const override
  {
    return index == 0 ? QAccessible::queryAccessibleInterface(&frame().surface()) : nullptr;
  }
  int indexOfChild(const QAccessibleInterface* child) const override
  {
    return child && child->object() == &frame().surface() ? 0 : -1;
  }

private:
  WebViewFrame& frame() const { return *static_cast<WebViewFrame*>(widget()); }
};

class AccessibleWebViewSurface : public QAccessibleWidget {
public:
  explicit AccessibleWebViewSurface(WebViewSurface* surface) : QAccessibleWidget(surface, QAccessible::Client) {}
  QAccessibleInterface* parent() const override
  {
    return QAccessible::queryAccessibleInterface(&static_cast<WebViewSurface*>(widget())->frame());
  }
};

QAccessibleInterface* webViewAccessibility(const QString& className, QObject* object)
{
  if (className == QLatin1String("WebViewFrame"))
    return new AccessibleWebViewFrame(static_cast<WebViewFrame*>(object));
  if (className == QLatin1String("WebViewSurface"))
    return new AccessibleWebViewSurface(static_cast<WebViewSurface*>(object));
  return nullptr;
}

class WebEngineBackend : public WebBackend {
public:
  ~WebEngineBackend() override
  {
    if (page_) {
      page_->view = nullptr;
      QObject::disconnect(page_, nullptr, nullptr, nullptr);
    }
    bridge_.page = nullptr;
  }

  std::unique_ptr<QWidget> makeWidget() override
  {
    static const bool accessible = (QAccessible::installFactory(webViewAccessibility), true);
    (void)accessible;
    auto frame = std::make_unique<WebViewFrame>();
    QWebEngineView* widget = &frame->view();
    page_ = new Page(widget);
    channel_ = new QWebChannel(page_);
    bridge_.page = page_;
    channel_->registerObject(QLatin1String(bridgeName), &bridge_);
    page_->setWebChannel(channel_, QWebEngineScript::ApplicationWorld);
    widget->setPage(page_);
    new PlaceWatcher(*widget);
    return frame;
  }

  void attach(WKWebView& view) override
  {
    view_ = &view;
    page_->view = &view;
    QObject::connect(page_, &QWebEnginePage::loadingChanged, page_, [this](const QWebEngineLoadingInfo& info) {
      if (!page_ || !page_->view)
        return;
      switch (info.status()) {
      case QWebEngineLoadingInfo::LoadStartedStatus:
        view_->navigationDidStart();
        break;
      case QWebEngineLoadingInfo::LoadSucceededStatus:
        view_->navigationDidFinish();
        break;
      case QWebEngineLoadingInfo::LoadStoppedStatus:
        view_->navigationDidFail(NSError(NSURLErrorDomain, NSURLErrorCancelled, "cancelled"), true);
        break;
      case QWebEngineLoadingInfo::LoadFailedStatus: {
        // -3 is the engine's "aborted": a load replaced by another.
        if (info.errorCode() == -3) {
          view_->navigationDidFail(NSError(NSURLErrorDomain, NSURLErrorCancelled, "cancelled"), true);
          break;
        }
        const std::string domain = "WebEngineErrorDomain." + std::to_string(static_cast<int>(info.errorDomain()));
        view_->navigationDidFail(NSError(domain, info.errorCode(), info.errorString().toStdString()), true);
        break;
      }
      }
    });
  }

  void load(const URLRequest& request) override
  {
    QWebEngineHttpRequest httpRequest(QUrl(QString::fromStdString(request.url.absoluteString()), QUrl::StrictMode));
    for (const auto& [field, value] : request.allHTTPHeaderFields)
      httpRequest.setHeader(QByteArray::fromStdString(field), QByteArray::fromStdString(value));
    page_->load(httpRequest);
  }

  void evaluateJavaScript(const std::string& script, WKWebView::EvaluationHandler completion) override
  {
    QPointer<Page> page = page_;
    page_->runJavaScript(QString::fromStdString(script), QWebEngineScript::MainWorld,
                         [completion = std::move(completion)](const QVariant& result) {
                           if (!completion)
                             return;
                           const QJsonValue json = QJsonValue::fromVariant(result);
                           const QByteArray text = QJsonDocument(QJsonArray{json}).toJson(QJsonDocument::Compact);
                           // "[value]" -> "value"
                           const ScriptValue value = ScriptValue::fromJSON(text.mid(1, text.size() - 2).toStdString());
                           MainScheduler::main().post([completion, value] { completion(value, std::nullopt); });
                         });
  }

  void setMagnification(double magnification) override { page_->setZoomFactor(magnification); }

  void userContentChanged() override
  {
    const auto& controller = *view_->configuration()->userContentController;
    auto& scripts = page_->scripts();
    scripts.clear();
    QWebEngineScript relay;
    relay.setName(QStringLiteral("lexishelf-message-relay"));
    relay.setSourceCode(relaySource());
    relay.setInjectionPoint(QWebEngineScript::DocumentCreation);
    relay.setWorldId(QWebEngineScript::ApplicationWorld);
    relay.setRunsOnSubFrames(false);
    scripts.insert(relay);
    QWebEngineScript shim;
    shim.setName(QStringLiteral("lexishelf-message-shim"));
    shim.setSourceCode(shimSource(controller.handlerNames()));
    shim.setInjectionPoint(QWebEngineScript::DocumentCreation);
    shim.setWorldId(QWebEngineScript::MainWorld);
    shim.setRunsOnSubFrames(false);
    scripts.insert(shim);
    int index = 0;
    for (const auto& userScript : controller.userScripts()) {
      QWebEngineScript script;
      script.setName(QStringLiteral("user-script-%1").arg(index++));
      script.setSourceCode(QString::fromStdString(userScript.source));
      script.setInjectionPoint(userScript.injectionTime == WKUserScriptInjectionTime::atDocumentStart
                                   ? QWebEngineScript::DocumentCreation
                                   : QWebEngineScript::DocumentReady);
      script.setWorldId(QWebEngineScript::MainWorld);
      script.setRunsOnSubFrames(!userScript.isForMainFrameOnly);
      scripts.insert(script);
    }
  }

private:
  WKWebView* view_ = nullptr;
  QPointer<Page> page_;
  QWebChannel* channel_ = nullptr;
  WebMessageBridge bridge_;
};

} // namespace

void disableWebSandboxForSuperuser(unsigned effectiveUser)
{
  if (effectiveUser == 0 && !qEnvironmentVariableIsSet("QTWEBENGINE_DISABLE_SANDBOX"))
    qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
}

void exposeWebPagesToScreenReaders()
{
  if (!qEnvironmentVariableIsSet("QTWEBENGINE_ENABLE_LINUX_ACCESSIBILITY"))
    qputenv("QTWEBENGINE_ENABLE_LINUX_ACCESSIBILITY", "1");
}

void registerWebEngineSchemes()
{
  for (const char* name : {WKWebView::pageMessageScheme, mailScheme}) {
    QWebEngineUrlScheme scheme(name);
    scheme.setSyntax(QWebEngineUrlScheme::Syntax::Path);
    scheme.setFlags(QWebEngineUrlScheme::LocalScheme);
    QWebEngineUrlScheme::registerScheme(scheme);
  }
}

void prepareWebEngine()
{
  disableWebSandboxForSuperuser(::geteuid());
  exposeWebPagesToScreenReaders();
  registerWebEngineSchemes();
  QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
  installWebBackendFactory(makeWebEngineBackend);
}

std::unique_ptr<WebBackend> makeWebEngineBackend() { return std::make_unique<WebEngineBackend>(); }

#include "WebEngineBackend.moc"
