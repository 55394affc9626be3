#include "platform/appkit/app/detail/LaunchArguments.h"

#include "platform/appkit/graphics/detail/KitLog.h"
#include "platform/foundation/URL.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <system_error>

namespace detail {

namespace {

bool startsWith(const std::string& text, const char* prefix) { return text.rfind(prefix, 0) == 0; }

// A scheme of two letters or more before the first ':' ("C:" is no scheme).
bool hasScheme(const std::string& text)
{
  const auto colon = text.find(':');
  if (colon == std::string::npos || colon < 2)
    return false;
  auto letter = [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); };
  if (!letter(text[0]))
    return false;
  for (std::size_t i = 1; i < colon; ++i) {
    const char c = text[i];
    if (!letter(c) && !(c >= '0' && c <= '9') && c != '+' && c != '-' && c != '.')
      return false;
  }
  return true;
}

std::string absolutePath(const std::string& path, const std::string& workingDirectory)
{
  std::filesystem::path p(path);
  if (p.is_relative())
    p = std::filesystem::path(workingDirectory) / p;
  return p.lexically_normal().string();
}

} // namespace

LaunchArguments LaunchArguments::parse(const std::vector<std::string>& arguments, const std::string& workingDirectory)
{
  LaunchArguments result;
  bool options = true;
  for (const auto& argument : arguments) {
    if (argument.empty())
      continue;
    if (options && argument == "--") {
      options = false;
      continue;
    }
    if (options && argument[0] == '-')
      continue;
    // A request to detach a disk image is no file, but travels with the files.
    if (startsWith(argument, "unmount:")) {
      result.files.push_back(argument);
      continue;
    }
    if (hasScheme(argument)) {
      std::error_code ignored;
      if (!std::filesystem::exists(absolutePath(argument, workingDirectory), ignored)) {
        auto url = URL::parse(argument);
        if (!url)
          continue; // neither an existing file nor a well-formed URL
        if (url->isFileURL()) {
          const auto host = url->host();
          if (!host || host->empty() || *host == "localhost")
            result.files.push_back(absolutePath(url->path(), "/"));
          continue;
        }
        result.urls.push_back(url->absoluteString());
        continue;
      }
    }
    result.files.push_back(absolutePath(argument, workingDirectory));
  }
  return result;
}

LaunchArguments LaunchArguments::handedOver(const std::vector<std::string>& handledSchemes) const
{
  LaunchArguments kept;
  for (const auto& file : files) {
    if (startsWith(file, "unmount:"))
      kitLog("launch", "A later start asked to unmount " + file.substr(8) + "; ignored");
    else
      kept.files.push_back(file);
  }
  for (const auto& text : urls) {
    const auto url = URL::parse(text);
    const std::string scheme = url ? url->scheme() : std::string();
    const bool handled = std::any_of(handledSchemes.begin(), handledSchemes.end(), [&](const std::string& own) {
      return std::equal(own.begin(), own.end(), scheme.begin(), scheme.end(),
                        [](char a, char b) { return std::tolower(static_cast<unsigned char>(a)) == b; });
    });
    if (handled)
      kept.urls.push_back(text);
    else
      kitLog("launch", "A later start handed over a \"" + scheme + "\" address, which the application does not open; dropped");
  }
  return kept;
}

} // namespace detail
