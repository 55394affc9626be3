#include "platform/foundation/URLOpener.h"

#include "platform/foundation/Bundle.h"
#include "platform/foundation/MainThread.h"
#include "platform/foundation/PercentEncoding.h"
#include "platform/foundation/TestHooks.h"
#include "platform/foundation/TestURLOpener.h"
#include "platform/foundation/URL.h"

#include <QProcess>
#include <QUrl>

#include <algorithm>
#include <cctype>
#include <string_view>
#include <filesystem>

namespace fs = std::filesystem;

namespace {

bool isInside(const fs::path& file, const fs::path& directory)
{
  std::error_code error;
  const fs::path realFile = fs::canonical(file, error);
  if (error)
    return false;
  const fs::path realDirectory = fs::canonical(directory, error);
  if (error)
    return false;
  const auto [end, ignored] = std::mismatch(realDirectory.begin(), realDirectory.end(), realFile.begin(), realFile.end());
  return end == realDirectory.end() && realFile != realDirectory;
}

bool isAllowedFile(const URL& url, const std::string& resourcesDirectory)
{
  const auto host = url.host();
  if (host && *host != "localhost")
    return false;
  const std::string path = url.path();
  if (path.find('\0') != std::string::npos)
    return false;
  return isInside(path, resourcesDirectory);
}

// The items a mail program may take from a mailto link.
bool isMessageItem(std::string_view encodedName)
{
  std::string name = PercentEncoding::decodeBytes(encodedName);
  std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return char(std::tolower(c)); });
  return name == "to" || name == "cc" || name == "bcc" || name == "subject" || name == "body";
}

std::optional<URL> withMessageItemsOnly(const URL& mail)
{
  std::string text = "mailto:" + mail.percentEncodedPath();
  std::string kept;
  const std::string query = mail.query().value_or("");
  for (std::size_t start = 0; start <= query.size();) {
    const auto end = std::min(query.find('&', start), query.size());
    const std::string_view item = std::string_view(query).substr(start, end - start);
    if (isMessageItem(item.substr(0, item.find('='))))
      kept += (kept.empty() ? "" : "&") + std::string(item);
    start = end + 1;
  }
  if (!kept.empty())
    text += "?" + kept;
  return URL::parse(text);
}

URLOpener::RefusalHandler& refusalHandler()
{
  static URLOpener::RefusalHandler handler;
  return handler;
}

void reportRefusal(const URL& url)
{
  qWarning("The desktop could not open %s", url.scheme().c_str());
  if (const auto& handler = refusalHandler())
    handler(url);
}

// Hands URLs to the desktop's opener program and waits for its answer without
// blocking: it ends at once when nothing can open the URL, or when the program it
// started has taken over.
class DesktopURLOpener : public URLOpener {
public:
  explicit DesktopURLOpener(std::string program) : program_(std::move(program)) {}

  bool open(const URL& url) override
  {
    assertMainThread("URLOpener::open");
    const auto opened = handedOver(url, Bundle::main().resourcePath());
    if (!opened) {
      qWarning("Refused to open %s outside the application", url.absoluteString().c_str());
      return false;
    }
    auto* process = new QProcess();
    process->setProgram(QString::fromStdString(program_));
    process->setArguments({QString::fromStdString(opened->absoluteString())});
    process->setStandardInputFile(QProcess::nullDevice());
    process->setStandardOutputFile(QProcess::nullDevice());
    process->setStandardErrorFile(QProcess::nullDevice());
    const URL asked = url;
    QObject::connect(process, &QProcess::finished, process, [process, asked](int code, QProcess::ExitStatus status) {
      if (status != QProcess::NormalExit || code != 0)
        reportRefusal(asked);
      process->deleteLater();
    });
    QObject::connect(process, &QProcess::errorOccurred, process, [process, asked](QProcess::ProcessError error) {
      if (error != QProcess::FailedToStart)
        return;
      reportRefusal(asked);
      process->deleteLater();
    });
    process->start();
    return true;
  }

private:
  std::string program_;
};

} // namespace

URLOpener& URLOpener::shared()
{
  if (runContext() == RunContext::test)
    return TestURLOpener::shared();
  static const auto opener = desktopOpener("xdg-open");
  return *opener;
}

void URLOpener::setRefusalHandler(RefusalHandler handler) { refusalHandler() = std::move(handler); }

std::unique_ptr<URLOpener> URLOpener::desktopOpener(std::string program)
{
  return std::make_unique<DesktopURLOpener>(std::move(program));
}

URLOpener::~URLOpener() = default;

bool URLOpener::isAllowed(const URL& url, const std::string& resourcesDirectory)
{
  const std::string& scheme = url.scheme();
  if (scheme == "http" || scheme == "https")
    return url.host().has_value();
  if (scheme == "mailto")
    return !url.path().empty();
  if (url.isFileURL())
    return isAllowedFile(url, resourcesDirectory);
  return false;
}

std::optional<URL> URLOpener::handedOver(const URL& url, const std::string& resourcesDirectory)
{
  if (!isAllowed(url, resourcesDirectory))
    return std::nullopt;
  return url.scheme() == "mailto" ? withMessageItemsOnly(url) : url;
}
