// A message on the single-instance socket, from any process of the same user: taken
// whole or refused, what is taken writes back as itself, and the hand-over keeps only
// what the application opens.
#include "platform/appkit/app/detail/SingleInstance.h"

#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
  using detail::SingleInstance;
  const std::string_view line(reinterpret_cast<const char*>(data), size);
  const auto documents = SingleInstance::decode(line);
  if (!documents)
    return 0;
  auto message = SingleInstance::encode(*documents);
  if (message.empty() || message.back() != '\n' || message.find('\n') != message.size() - 1)
    std::abort();
  message.pop_back();
  const auto again = SingleInstance::decode(message);
  if (!again || again->files != documents->files || again->urls != documents->urls)
    std::abort();
  const auto handed = documents->handedOver({"lexishelf", "zpx"});
  if (handed.files.size() > documents->files.size() || handed.urls.size() > documents->urls.size())
    std::abort();
  return 0;
}
