// Addresses from anywhere (links from other programs, pages, the service's locations)
// through the URL parser, its parts and its components.
#include "platform/foundation/URL.h"
#include "platform/foundation/URLComponents.h"

#include <cstdlib>

namespace {

using Parser = std::optional<URL> (*)(std::string_view);

void readAll(const URL& url, Parser parser)
{
  (void)url.user();
  (void)url.host();
  (void)url.path();
  (void)url.queryItems();
  (void)url.fragment();
  (void)url.lastPathComponent();
  (void)url.pathExtension();
  (void)url.hasDirectoryPath();
  (void)url.appendingPathComponent("a b?#");
  // What the parser writes, it reads back as the same address.
  const auto again = parser(url.absoluteString());
  if (!again || !(*again == url))
    std::abort();
  const URLComponents components(url);
  (void)components.url();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  if (const auto url = URL::parse(text))
    readAll(*url, URL::parse);
  if (const auto reference = URL::parseReference(text))
    readAll(*reference, URL::parseReference);
  if (const auto components = URLComponents::parse(text))
    (void)components->url();
  return 0;
}
