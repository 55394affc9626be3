// Links handed to the application by other programs and pages, as far as the link
// grammar goes: the URL parser, the sign-in token of the edition's callback, what the log
// may show of it, and the framework's reading of book, library, search and sign-in links
// (zpx, the edition's own scheme, the reader sites).
#include "core/mac/coordinators/AppCoordinator.h"
#include "core/shared/viewmodels/UserViewModel.h"
#include "platform/foundation/URL.h"
#include "platform/lexivane/base/JQBookLocation.h"
#include "platform/lexivane/library/JQLink.h"
#include "platform/logging/LogScrubber.h"

#include <cstdlib>

namespace {

const std::string ownScheme = "lexishelf";

// A secret written once in the link, as the value of an item `name`, never reaches what is logged.
void requireHidden(const std::string& text, const std::string& name, const std::string& secret,
                   const std::string& logged)
{
  // A secret that is part of what replaces secrets shows whatever happens.
  if (secret.size() < 4 || text.find(secret) != text.rfind(secret) || std::string("REDACTED").find(secret) != std::string::npos)
    return;
  const auto item = std::string(1, '?') + name + "=";
  const auto at = text.find(secret);
  if (at == std::string::npos || at < item.size() || text.compare(at - name.size() - 1, name.size() + 1, name + "=") != 0 ||
      std::string_view("?&#;").find(text[at - item.size()]) == std::string_view::npos)
    return;
  if (logged.find(secret) != std::string::npos)
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
  const std::string text(reinterpret_cast<const char*>(data), size);
  const auto url = URL::parse(text);
  if (!url)
    return 0;
  const auto address = url->absoluteString();
  const auto logged = LogScrubber::scrub(address, "/home/reader");
  if (const auto token = UserViewModel::accessToken(*url))
    requireHidden(address, "access_token", *token, logged);

  const JQLink::Settings settings{{ownScheme}, {"read.lexivane.example", "reader.lexishelf.example"}, {}};
  const auto link = JQLink::create(AppCoordinator::frameworkLinkText(*url, ownScheme), settings);
  if (!link)
    return 0;
  const auto description = link->description();
  requireHidden(address, "token", link->ssoToken(), description);
  requireHidden(address, "token", link->ssoToken(), LogScrubber::scrub(description, "/home/reader"));
  (void)link->getIsbn(true);
  (void)link->getSearchTerms();
  (void)link->isSSOValid();
  if (link->isBookRequest() && !link->bookLocationText().empty())
    (void)JQBookLocation::fromCFI(link->getIsbn(), link->bookLocationText());
  return 0;
}
