#pragma once

#include "platform/appkit/views/NSModalSession.h"

#include <functional>
#include <optional>

// Where a modal session under test takes its answer. Test support installs the
// source; production code never reaches the scripts themselves.
namespace ModalAnswers {

using Answer = std::function<void(NSWindow& window)>;
// Records what a session asked and hands back the next answer, if one is queued.
using Source = std::function<std::optional<Answer>(const NSModalSession::Record& asked)>;

void install(Source source);
std::optional<Answer> next(const NSModalSession::Record& asked);

} // namespace ModalAnswers
