#pragma once

// What the home sections' tests share: a window to host them, a library coordinator
// with its library model, and service locations that answer as a test tells them.
#include "ui/KitWindow.h"

#include "core/mac/coordinators/Library/BookOptionsMenuCoordinator.h"
#include "core/mac/coordinators/Library/LibraryCoordinator.h"
#include "core/shared/dependencies/LocationsClient.h"
#include "core/shared/dependencies/NotificationCenterClient.h"
#include "core/shared/viewmodels/library_v2/LibraryViewModel_V2.h"
#include "platform/dependencies/DependencyScope.h"
#include "platform/dependencies/DependencyValues.h"
#include "platform/foundation/TestURLOpener.h"
#include "platform/foundation/URL.h"
#include "platform/lexivane/library/JQLink.h"
#include "platform/reactive/Observable.h"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace HomeSections {

// Every view of a kind in the tree, depth first.
template <class View>
void collect(const std::shared_ptr<NSView>& view, std::vector<std::shared_ptr<View>>& found)
{
  if (auto match = std::dynamic_pointer_cast<View>(view))
    found.push_back(match);
  for (const auto& child : view->subviews())
    collect(child, found);
}

template <class View>
std::vector<std::shared_ptr<View>> viewsOf(const std::shared_ptr<NSView>& view)
{
  std::vector<std::shared_ptr<View>> found;
  collect(view, found);
  return found;
}

inline void settle(double seconds = 0) { VirtualScheduler::current().advance(seconds); }

// An endpoint that yields the address (none for std::nullopt).
inline LocationsClient::Endpoint answering(std::optional<std::string> address)
{
  return [address]() -> Task<LocationsClient::Address> { co_return address; };
}

// Every help and product page at its own address.
inline LocationsClient helpPages()
{
  LocationsClient client;
  client.getReadAloudSupportUrl = answering("https://help.example.org/read-aloud");
  client.getMarginNotesSupportUrl = answering("https://help.example.org/notes");
  client.getReaderPrefsSupportUrl = answering("https://help.example.org/preferences");
  client.getAskwynProductUrl = answering("https://example.org/askwyn");
  client.getLibravoFeaturesSupportUrl = answering("https://help.example.org/features");
  return client;
}

// The locations, and a notification centre that lets downloads tell of themselves.
inline DependencyValues withLocations(LocationsClient client)
{
  auto values = DependencyValues::current();
  values.set(std::move(client));
  values.set(NotificationCenterClient{.post = [](const std::string&, const NotificationObject&) {}});
  return values;
}

inline std::vector<std::string> opened()
{
  std::vector<std::string> urls;
  for (const auto& url : TestURLOpener::shared().openedURLs())
    urls.push_back(url.absoluteString());
  return urls;
}

inline std::shared_ptr<LibraryViewModel_V2> libraryModel()
{
  return std::make_shared<LibraryViewModel_V2>(Observable<bool>::just(false), Observable<std::shared_ptr<JQLink>>());
}

inline std::shared_ptr<LibraryCoordinator> libraryCoordinator(const std::shared_ptr<LibraryViewModel_V2>& model)
{
  auto coordinator = std::make_shared<LibraryCoordinator>(nullptr, nullptr, nullptr, "", false, "", "", true, false,
                                                          "", "", false, false, "ocean");
  coordinator->libraryViewModel = model;
  return coordinator;
}

// A window, the library and the help pages, as the home page hosts its sections.
struct Host {
  explicit Host(LocationsClient client = helpPages()) : kit({1100, 800}), scope(withLocations(std::move(client)))
  {
    TestURLOpener::shared().reset();
  }

  KitWindow kit;
  DependencyScope scope;
  std::shared_ptr<LibraryViewModel_V2> model = libraryModel();
  std::shared_ptr<LibraryCoordinator> library = libraryCoordinator(model);
  std::shared_ptr<BookOptionsMenuCoordinator> menu = std::make_shared<BookOptionsMenuCoordinator>();
};

} // namespace HomeSections
