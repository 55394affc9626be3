#include "platform/appkit/views/detail/ModalAnswers.h"

namespace {

ModalAnswers::Source& installed()
{
  static ModalAnswers::Source source;
  return source;
}

} // namespace

void ModalAnswers::install(Source source) { installed() = std::move(source); }

std::optional<ModalAnswers::Answer> ModalAnswers::next(const NSModalSession::Record& asked)
{
  return installed() ? installed()(asked) : std::nullopt;
}
