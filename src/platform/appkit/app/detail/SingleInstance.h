#pragma once

#include "platform/appkit/app/detail/LaunchArguments.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace detail {

// One running instance per user: the first start listens on a local socket in the
// user's runtime folder; a later start hands its documents to it and ends. Only
// processes of the same user are heard, and each message is checked and bounded.
class SingleInstance {
public:
  enum class Forwarded { delivered, noInstance, noAnswer };
  using Receiver = std::function<void(LaunchArguments)>;

  // "<runtime folder>/<identifier>.instance"; the runtime folder is XDG_RUNTIME_DIR,
  // else Qt's private one for the user.
  static std::string socketPath(const std::string& identifier);

  // Hands the documents to the instance listening at the path and waits for its
  // acknowledgement.
  static Forwarded forward(const std::string& socketPath, const LaunchArguments& documents);

  // Starts listening (a socket left by an instance that died is replaced); the
  // receiver gets each well-formed message on the main thread, less what the
  // application does not open (LaunchArguments::handedOver with the bundle's URL
  // schemes). False when the path cannot be listened on.
  bool listen(const std::string& socketPath, Receiver receiver);

  // Decides between the two for a start of the application: true when a running
  // instance took the documents (or did not answer, and the start should end).
  static bool handOver(const std::string& identifier, const LaunchArguments& documents, SingleInstance& self,
                       Receiver receiver, int& exitCode);

  SingleInstance();
  ~SingleInstance();

  // The longest message read; a longer one is dropped.
  static constexpr long long maximumMessage = 1 << 20;

  // The message a later start sends: one line of JSON, ending in a line feed.
  static std::string encode(const LaunchArguments& documents);
  // A message (without its line feed) is taken whole or not at all: a string list of
  // absolute paths (or "unmount:" requests) and a string list of well-formed URLs.
  static std::optional<LaunchArguments> decode(std::string_view line);

private:
  struct Server;
  std::unique_ptr<Server> server_;
};

} // namespace detail
