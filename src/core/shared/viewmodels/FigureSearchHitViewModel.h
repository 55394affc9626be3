#pragma once

#include "core/shared/viewmodels/SearchHitViewModelProtocol.h"
#include "platform/lexivane/books/JQFigureToken.h"
#include "platform/reactive/Published.h"

#include <memory>
#include <optional>
#include <string>

class Book;
class BookViewModel;
class FigureCollection;
class FigureViewModel;

// A figure whose caption or alternative text a search matched. Its location and caption
// body are read when it is made; the terms are located in the caption body on first
// read. Main thread.
class FigureSearchHitViewModel : public SearchHitViewModelProtocol {
public:
  FigureSearchHitViewModel(std::shared_ptr<FigureCollection> collection, JQFigureToken token,
                           std::shared_ptr<BookViewModel> bookViewModel,
                           std::shared_ptr<FigureViewModel> figureViewModel, std::string searchTerms);

  std::string text() const override { return text_; }
  std::optional<JQBookLocation> location() const override { return location_; }
  const LocatedTerms& textWithLocatedTerms() override;

  const std::shared_ptr<Book> book;
  const std::string searchTerms;
  Published<bool> isSelected{false};
  const std::shared_ptr<FigureCollection> collection;
  const JQFigureToken token;
  const std::shared_ptr<BookViewModel> bookViewModel;
  const std::shared_ptr<FigureViewModel> figureViewModel;

private:
  std::optional<JQBookLocation> location_;
  std::string text_;
  std::optional<LocatedTerms> textWithLocatedTerms_;
};
