#pragma once

#include "platform/foundation/URL.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

// Where an open panel under test takes the user's choice. Test support installs the
// source; production code never reaches the scripts themselves.
namespace detail::OpenPanelAnswers {

// What the panel shows and how it was started.
struct Request {
  bool allowsMultipleSelection = false;
  bool canChooseFiles = true;
  bool canChooseDirectories = false;
  std::vector<std::string> allowedContentTypes;
  bool hasDelegate = false;
  bool modal = false;
};

// The items the user chose before pressing Open; none for Cancel.
using Answer = std::optional<std::vector<URL>>;
// Records the request and hands back the next answer, if one is queued.
using Source = std::function<std::optional<Answer>(const Request& asked)>;

void install(Source source);
std::optional<Answer> next(const Request& asked);

} // namespace detail::OpenPanelAnswers
