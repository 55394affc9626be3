#include "platform/webkit/ASWebAuthenticationPage.h"

#include "platform/foundation/CaseMapping.h"
#include "platform/foundation/MainThread.h"
#include "platform/foundation/TestHooks.h"

#include <algorithm>
#include <map>

namespace {

std::map<std::string, ASWebAuthenticationPage::Factory>& registry()
{
  static auto& pages = TestHooks::clearedBeforeEachTest(*new std::map<std::string, ASWebAuthenticationPage::Factory>);
  return pages;
}

} // namespace

void ASWebAuthenticationPage::registerPage(const std::string& scheme, Factory factory)
{
  assertMainThread("ASWebAuthenticationPage::registerPage");
  registry()[String::asciiLowercased(scheme)] = std::move(factory);
}

ASWebAuthenticationPage::Factory ASWebAuthenticationPage::factory(const std::string& scheme)
{
  const auto found = registry().find(String::asciiLowercased(scheme));
  return found == registry().end() ? Factory() : found->second;
}
