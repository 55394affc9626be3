#pragma once

#include "core/shared/viewmodels/RxViewModel.h"

#include <memory>

class Book;

// The figures of a book grouped by chapter: empty and not loading when made; the
// figures feature fills it.
class FigureListViewModel : public RxViewModel {
public:
  explicit FigureListViewModel(std::shared_ptr<Book> book);

  const std::shared_ptr<Book>& book() const { return book_; }

private:
  std::shared_ptr<Book> book_;
};
