#include "platform/foundation/URLOpener.h"

#include "platform/foundation/Bundle.h"
#include "platform/foundation/MainThread.h"
#include "platform/foundation/TestHooks.h"
#include "platform/foundation/TestURLOpener.h"
#include "platform/foundation/URL.h"

#include <QDesktopServices>
#include <QUrl>

#include <algorithm>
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

class LiveURLOpener : public URLOpener {
public:
  bool open(const URL& url) override
  {
    assertMainThread("URLOpener::open");
    if (!isAllowed(url, Bundle::main().resourcePath())) {
      qWarning("Refused to open %s outside the application", url.absoluteString().c_str());
      return false;
    }
    return QDesktopServices::openUrl(QUrl(QString::fromStdString(url.absoluteString()), QUrl::StrictMode));
  }
};

} // namespace

URLOpener& URLOpener::shared()
{
  if (runContext() == RunContext::test)
    return TestURLOpener::shared();
  static LiveURLOpener opener;
  return opener;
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
