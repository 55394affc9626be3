#include "platform/webkit/engine/WebEngine.h"

#include "platform/foundation/MainScheduler.h"
#include "platform/foundation/URL.h"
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
#include <QWebEngineUrlRequestJob>
#include <QWebEngineUrlScheme>
#include <QWebEngineUrlSchemeHandler>
#include <QWebEngineView>

#include <cstdio>

namespace {

const char* const bridgeName = "lexishelfBridge";

// Page messages travel as navigations that the delegate cancels; one that is let
// through leads nowhere.
class RefusingSchemeHandler : public QWebEngineUrlSchemeHandler {
public:
  using QWebEngineUrlSchemeHandler::QWebEngineUrlSchemeHandler;
  void requestStarted(QWebEngineUrlRequestJob* job) override { job->fail(QWebEngineUrlRequestJob::RequestDenied); }
};

QWebEngineProfile& sharedProfile()
{
  // One profile kept in memory only: nothing a page stores outlives the process.
  static QWebEngineProfile* shared = [] {
    auto* created = new QWebEngineProfile(QCoreApplication::instance());
    created->installUrlSchemeHandler(WKWebView::pageMessageScheme, new RefusingSchemeHandler(created));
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

class Page : public QWebEnginePage {
public:
  Page(QObject* parent) : QWebEnginePage(&sharedProfile(), parent) {}
  WKWebView* view = nullptr;

protected:
  bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) override
  {
    if (!view)
      return false;
    const auto parsed = URL::parse(url.toString(QUrl::FullyEncoded).toStdString());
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

  Q_INVOKABLE void postMessage(const QString& name, const QString& bodyJSON, const QString& claimedOrigin)
  {
    if (!page || !page->view)
      return;
    // The shim runs in the main frame only. The origin is the page's own; a message
    // claiming another (a page that rewrote the shim, or a navigation in between) is
    // dropped.
    const std::string origin = originOf(page->url());
    if (claimedOrigin.toStdString() != origin) {
      std::fprintf(stderr, "Web view: message \"%s\" dropped: origin does not match the page\n", name.toUtf8().constData());
      return;
    }
    page->view->didReceiveScriptMessage(name.toStdString(), ScriptValue::fromJSON(bodyJSON.toStdString()), true, origin);
  }
};

namespace {

QString shimSource(const std::vector<std::string>& handlerNames)
{
  QFile channelScript(QStringLiteral(":/qtwebchannel/qwebchannel.js"));
  channelScript.open(QIODevice::ReadOnly);
  QJsonArray names;
  for (const auto& name : handlerNames)
    names.append(QString::fromStdString(name));
  const QString shim = QStringLiteral(R"js(
(function () {
  var names = %1, pending = [], bridge = null, handlers = {};
  new QWebChannel(qt.webChannelTransport, function (channel) {
    bridge = channel.objects.%2;
    pending.forEach(function (m) { bridge.postMessage(m[0], m[1], m[2]); });
    pending = [];
  });
  names.forEach(function (name) {
    handlers[name] = { postMessage: function (body) {
      var m = [name, JSON.stringify(body === undefined ? null : body), location.origin];
      if (bridge) bridge.postMessage(m[0], m[1], m[2]); else pending.push(m);
    } };
  });
  window.webkit = { messageHandlers: handlers };
})();
)js")
                           .arg(QString::fromUtf8(QJsonDocument(names).toJson(QJsonDocument::Compact)),
                                QLatin1String(bridgeName));
  return QString::fromUtf8(channelScript.readAll()) + shim;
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
    auto widget = std::make_unique<QWebEngineView>();
    page_ = new Page(widget.get());
    channel_ = new QWebChannel(page_);
    bridge_.page = page_;
    channel_->registerObject(QLatin1String(bridgeName), &bridge_);
    page_->setWebChannel(channel_, QWebEngineScript::MainWorld);
    widget->setPage(page_);
    return widget;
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

void prepareWebEngine()
{
  QWebEngineUrlScheme scheme(WKWebView::pageMessageScheme);
  scheme.setSyntax(QWebEngineUrlScheme::Syntax::Path);
  scheme.setFlags(QWebEngineUrlScheme::LocalScheme);
  QWebEngineUrlScheme::registerScheme(scheme);
  QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
  installWebBackendFactory([] { return std::make_unique<WebEngineBackend>(); });
}

#include "WebEngineBackend.moc"
