#pragma once

#include "platform/appkit/views/IndexPath.h"

#include <memory>
#include <string>

class BookContentSearchResultsViewModel;
class BookViewModel;
class JQSwimLaneParentProtocol;
class LibraryCoordinator;

// What a book card is configured with, made for one configure call and dropped after
// it. It keeps nothing alive: a reference reads as none once its object is gone.
class JQCollectionDataSourceItem {
public:
  JQCollectionDataSourceItem(std::weak_ptr<LibraryCoordinator> libraryCoordinator,
                             std::weak_ptr<BookViewModel> bookViewModel,
                             std::weak_ptr<BookContentSearchResultsViewModel> contentSearchresults,
                             std::weak_ptr<JQSwimLaneParentProtocol> parentDelegate, std::string query,
                             IndexPath indexPath)
      : libraryCoordinator(std::move(libraryCoordinator)), bookViewModel(std::move(bookViewModel)),
        contentSearchresults(std::move(contentSearchresults)), parentDelegate(std::move(parentDelegate)),
        query(std::move(query)), indexPath(std::move(indexPath))
  {
  }

  std::weak_ptr<LibraryCoordinator> libraryCoordinator;
  std::weak_ptr<BookViewModel> bookViewModel;
  // The book's content-search matches, when the card shows search results.
  std::weak_ptr<BookContentSearchResultsViewModel> contentSearchresults;
  std::weak_ptr<JQSwimLaneParentProtocol> parentDelegate;
  // Empty outside search results.
  const std::string query;
  const IndexPath indexPath;
};

// A book card's size in the library's collections, in points.
inline constexpr double bookCardWidth = 238;
inline constexpr double bookCardHeight = 412;
inline constexpr double bookCardLayoutHeight = 412;
