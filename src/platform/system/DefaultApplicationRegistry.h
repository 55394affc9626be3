#pragma once

#include "platform/foundation/Task.h"

#include <optional>
#include <string>

// Which application the desktop opens a kind of document with. Content types are the
// platform's names ("org.idpf.epub-container"); applications are named by their
// identifier, the name of their desktop entry without ".desktop".
class DefaultApplicationRegistry {
public:
  // xdg-mime for the desktop; under test the FakeDefaultApplicationRegistry.
  static DefaultApplicationRegistry& shared();

  virtual ~DefaultApplicationRegistry();

  // This application's identifier when its desktop entry is installed, so that the
  // desktop can name it as a handler; none when it runs from a build tree.
  virtual std::optional<std::string> registeredApplicationIdentifier() = 0;
  // The viewer of the content type, none when the desktop names none (or the type is
  // unknown, or the question fails).
  virtual Task<std::optional<std::string>> defaultViewer(std::string contentType) = 0;
  // False when it could not be set.
  virtual Task<bool> setDefaultViewer(std::string contentType, std::string applicationIdentifier) = 0;

  // The MIME type of a content type: "org.idpf.epub-container" -> "application/epub+zip".
  static std::optional<std::string> mimeType(const std::string& contentType);
};
