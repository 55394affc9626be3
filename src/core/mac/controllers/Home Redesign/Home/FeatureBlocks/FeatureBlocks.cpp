#include "core/mac/controllers/Home Redesign/Home/FeatureBlocks/FeatureBlocks.h"

#include "core/mac/controllers/Home Redesign/Home/OpenAddress.h"
#include "core/mac/coordinators/Library/LibraryCoordinator.h"
#include "core/shared/dependencies/LocationsClient.h"
#include "core/shared/viewmodels/library_v2/LibraryViewModel_V2.h"
#include "platform/appkit/graphics/NSImage.h"
#include "platform/foundation/Localization.h"

namespace {

struct Entry {
  const char* title;
  const char* icon;
  const char* body;
};

const Entry& entry(FeatureBlocks block)
{
  static const Entry entries[] = {
      {"Explore", "book_icon_new",
       "Discover collections of books available now, with personalized recommendations for you!"},
      {"tab_search_title", "search_icon",
       "Find the title you\u2019re looking for or search inside of your books by keyword."},
      {"My Library", "book_icon_new",
       "Access the content you bought on tovarin.com or received from your instructor or bookstore."},
      {"My Library", "book_icon_new", "Access all your content in one place."},
      {"Favorites", "heart_icon", "Add any title to the Favorites folder for quick access for later."},
      {"Learn While You Listen", "read aloud", "Listen to your book on the go with our Read Aloud feature."},
      {"Study Your Way", "highlighter", "Customize your experience with notes, highlights, and bookmarks."},
      {"Customize Your Reader Experience", "iconAA",
       "Customize your font size, display colors, reading view, and more."},
  };
  return entries[static_cast<int>(block)];
}

} // namespace

std::string title(FeatureBlocks block) { return NSLocalizedString(entry(block).title); }
std::string body(FeatureBlocks block) { return NSLocalizedString(entry(block).body); }
std::shared_ptr<NSImage> icon(FeatureBlocks block) { return NSImage::imageNamed(entry(block).icon); }
std::string id(FeatureBlocks block) { return title(block); }
bool isLibraryBlock(FeatureBlocks block) { return block <= FeatureBlocks::favorites; }

namespace {

Tab tab(FeatureBlocks block)
{
  switch (block) {
  case FeatureBlocks::explore:
    return Tab::explore;
  case FeatureBlocks::search:
    return Tab::search;
  case FeatureBlocks::favorites:
    return Tab::favorites;
  default:
    return Tab::myLibrary;
  }
}

LocationsClient::Endpoint helpPage(FeatureBlocks block, const LocationsClient& locations)
{
  switch (block) {
  case FeatureBlocks::learnWhileYouListen:
    return locations.getReadAloudSupportUrl;
  case FeatureBlocks::studyYourWay:
    return locations.getMarginNotesSupportUrl;
  default:
    return locations.getReaderPrefsSupportUrl;
  }
}

} // namespace

Task<> performAction(FeatureBlocks block, std::shared_ptr<LibraryCoordinator> libraryCoordinator,
                     LocationsClient locations)
{
  if (isLibraryBlock(block)) {
    if (const auto library = libraryCoordinator ? libraryCoordinator->libraryViewModel.lock() : nullptr)
      library->selectedTab = tab(block);
    co_return;
  }
  auto opening = openAddress(helpPage(block, locations));
  co_await opening;
}
