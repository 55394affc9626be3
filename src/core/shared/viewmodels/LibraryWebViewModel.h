#pragma once

#include "platform/reactive/Driver.h"

#include <string>

// The library pages that are web pages.
enum class LibraryWebViewType { explore, classes };

// The view model of a web-backed library page. An early form: the page it shows, the
// edition's URL scheme its links use, and whether a library update runs.
class LibraryWebViewModel {
public:
  LibraryWebViewModel(LibraryWebViewType type, std::string urlScheme, Driver<bool> isUpdatingLibrary)
      : type(type), urlScheme(std::move(urlScheme)), isUpdatingLibrary(std::move(isUpdatingLibrary))
  {
  }

  const LibraryWebViewType type;
  const std::string urlScheme;
  const Driver<bool> isUpdatingLibrary;
};
