#pragma once

#include "platform/reactive/Driver.h"

#include <memory>
#include <string>
#include <vector>

class Book;
class TableOfContentsItemViewModel;

// The search inside one book, over the book's flat table of contents. Nothing is
// searched when it is made; the in-book search fills it.
class IntegratedBookSearchViewModel {
public:
  using TocItems = std::vector<std::shared_ptr<TableOfContentsItemViewModel>>;

  IntegratedBookSearchViewModel(std::shared_ptr<Book> book, Driver<TocItems> flattenedTocItemViewModels,
                                std::string zpid);

  const std::shared_ptr<Book>& book() const { return book_; }
  const Driver<TocItems>& flattenedTocItemViewModels() const { return flattenedTocItemViewModels_; }
  const std::string& zpid() const { return zpid_; }

private:
  std::shared_ptr<Book> book_;
  Driver<TocItems> flattenedTocItemViewModels_;
  std::string zpid_;
};
