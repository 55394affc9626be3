#include "platform/appkit/app/detail/OpenPanelAnswers.h"

namespace detail::OpenPanelAnswers {

namespace {
Source& installed()
{
  static Source source;
  return source;
}
} // namespace

void install(Source source) { installed() = std::move(source); }

std::optional<Answer> next(const Request& asked) { return installed() ? installed()(asked) : std::nullopt; }

} // namespace detail::OpenPanelAnswers
