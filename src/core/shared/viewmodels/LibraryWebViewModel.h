#pragma once

#include "core/shared/dependencies/LocationsClient.h"
#include "platform/dependencies/Dependency.h"
#include "platform/foundation/Task.h"
#include "platform/foundation/URL.h"
#include "platform/reactive/DisposeBag.h"
#include "platform/reactive/Driver.h"
#include "platform/reactive/Published.h"

#include <memory>
#include <optional>
#include <string>

// The library pages that are web pages.
enum class LibraryWebViewType { classes, explore };

// The view model of a web-backed library page: which page it is, its title, the prefix
// of the edition's own book links, and the page's address from the service locations.
// Main thread only.
class LibraryWebViewModel : public std::enable_shared_from_this<LibraryWebViewModel> {
public:
  // The scheme without "://"; the driver tells whether the library update runs.
  LibraryWebViewModel(LibraryWebViewType type, const std::string& urlScheme, const Driver<bool>& isUpdatingLibrary);

  // Asks the locations for the page's address and publishes it, absent when there is
  // none or it does not parse; every call publishes.
  Task<> fetchUrls();

  const std::string& brandedProtocol() const { return brandedProtocol_; }
  const std::string& title() const { return title_; }
  LibraryWebViewType type() const { return type_; }

  Published<bool> libraryUpdateInProgress{false};
  Published<std::optional<URL>> urls{std::nullopt};

private:
  DEPENDENCY(LocationsClient, locations_);
  std::string brandedProtocol_;
  std::string title_;
  LibraryWebViewType type_;
  DisposeBag disposeBag_;
};
