#include "platform/system/DefaultApplicationRegistry.h"

#include "platform/foundation/Paths.h"
#include "platform/foundation/TestHooks.h"
#include "platform/system/FakeDefaultApplicationRegistry.h"
#include "platform/system/ProcessRunner.h"

#include <QStandardPaths>
#include <QString>

namespace {

constexpr double xdgMimeTimeout = 5.0;

std::string trimmed(std::string text)
{
  const auto first = text.find_first_not_of(" \t\r\n");
  if (first == std::string::npos)
    return {};
  const auto last = text.find_last_not_of(" \t\r\n");
  return text.substr(first, last - first + 1);
}

class XdgMimeRegistry : public DefaultApplicationRegistry {
public:
  std::optional<std::string> registeredApplicationIdentifier() override
  {
    const std::string identifier = Paths::applicationIdentifier();
    const QString entry = QStandardPaths::locate(QStandardPaths::ApplicationsLocation,
                                                 QString::fromStdString(identifier + ".desktop"));
    if (entry.isEmpty())
      return std::nullopt;
    return identifier;
  }

  Task<std::optional<std::string>> defaultViewer(std::string contentType) override
  {
    const auto mime = mimeType(contentType);
    if (!mime)
      co_return std::nullopt;
    std::vector<std::string> arguments{"query", "default", *mime};
    const auto result = co_await ProcessRunner::runAsync(std::string("xdg-mime"), std::move(arguments), xdgMimeTimeout);
    std::string entry = trimmed(result.output);
    if (result.exitStatus != 0 || entry.empty())
      co_return std::nullopt;
    const std::string suffix = ".desktop";
    if (entry.size() > suffix.size() && entry.compare(entry.size() - suffix.size(), suffix.size(), suffix) == 0)
      entry.erase(entry.size() - suffix.size());
    co_return entry;
  }

  Task<bool> setDefaultViewer(std::string contentType, std::string applicationIdentifier) override
  {
    const auto mime = mimeType(contentType);
    if (!mime || applicationIdentifier.empty())
      co_return false;
    std::vector<std::string> arguments{"default", applicationIdentifier + ".desktop", *mime};
    const auto result = co_await ProcessRunner::runAsync(std::string("xdg-mime"), std::move(arguments), xdgMimeTimeout);
    co_return result.exitStatus == 0;
  }
};

} // namespace

DefaultApplicationRegistry& DefaultApplicationRegistry::shared()
{
  if (runContext() == RunContext::test)
    return FakeDefaultApplicationRegistry::shared();
  static XdgMimeRegistry registry;
  return registry;
}

DefaultApplicationRegistry::~DefaultApplicationRegistry() = default;

std::optional<std::string> DefaultApplicationRegistry::mimeType(const std::string& contentType)
{
  if (contentType == "org.idpf.epub-container")
    return "application/epub+zip";
  return std::nullopt;
}

FakeDefaultApplicationRegistry& FakeDefaultApplicationRegistry::shared()
{
  static FakeDefaultApplicationRegistry* registry = [] {
    auto* created = new FakeDefaultApplicationRegistry();
    created->reset();
    TestHooks::beforeEachTest([created] { created->reset(); });
    return created;
  }();
  return *registry;
}

Task<std::optional<std::string>> FakeDefaultApplicationRegistry::defaultViewer(std::string contentType)
{
  co_await Task<>::sleep(0); // answers on a later turn, as the desktop does
  const auto found = viewers.find(contentType);
  if (found == viewers.end())
    co_return std::nullopt;
  co_return found->second;
}

Task<bool> FakeDefaultApplicationRegistry::setDefaultViewer(std::string contentType, std::string applicationIdentifier)
{
  co_await Task<>::sleep(0);
  setCalls.emplace_back(contentType, applicationIdentifier);
  if (!mimeType(contentType))
    co_return false;
  viewers[contentType] = applicationIdentifier;
  co_return true;
}

void FakeDefaultApplicationRegistry::reset()
{
  registered = Paths::applicationIdentifier();
  viewers.clear();
  setCalls.clear();
}
