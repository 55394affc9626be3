#include "platform/webkit/ASWebAuthenticationPage.h"

#include "platform/foundation/MainThread.h"
#include "platform/foundation/TestHooks.h"

#include <algorithm>
#include <cctype>
#include <map>

namespace {

std::map<std::string, ASWebAuthenticationPage::Factory>& registry()
{
  static auto& pages = TestHooks::clearedBeforeEachTest(*new std::map<std::string, ASWebAuthenticationPage::Factory>);
  return pages;
}

std::string lowered(std::string text)
{
  std::ranges::transform(text, text.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

} // namespace

void ASWebAuthenticationPage::registerPage(const std::string& scheme, Factory factory)
{
  assertMainThread("ASWebAuthenticationPage::registerPage");
  registry()[lowered(scheme)] = std::move(factory);
}

ASWebAuthenticationPage::Factory ASWebAuthenticationPage::factory(const std::string& scheme)
{
  const auto found = registry().find(lowered(scheme));
  return found == registry().end() ? Factory() : found->second;
}
