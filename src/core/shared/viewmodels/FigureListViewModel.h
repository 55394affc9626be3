#pragma once

#include "core/shared/viewmodels/FiguresInTOCItem.h"
#include "core/shared/viewmodels/RxViewModel.h"
#include "platform/reactive/AnyCancellable.h"
#include "platform/reactive/Published.h"

#include <memory>
#include <vector>

class Book;
class FigureCollection;
class FigureViewModel;
class JQTableOfContentsCollection;

// Every figure of one book, in the framework's order and grouped under the chapters of
// its table of contents. Loads both each time it becomes active. Main thread only.
class FigureListViewModel : public RxViewModel {
public:
  using Figures = std::vector<std::shared_ptr<FigureViewModel>>;

  explicit FigureListViewModel(std::shared_ptr<Book> book);

  // isLoadingFigures or isLoadingTOC.
  Published<bool> isLoading{false};
  Published<Figures> items;
  Published<std::vector<FiguresInTOCItem>> figuresByChapter;
  Published<bool> isLoadingFigures{false};
  Published<bool> isLoadingTOC{false};
  // Of the last load that completed.
  Published<std::shared_ptr<FigureCollection>> figureCollection;
  // Of the last load that returned one.
  Published<std::shared_ptr<JQTableOfContentsCollection>> tocItems;
  const std::shared_ptr<Book> book;

  virtual void loadFigures();
  virtual void loadTOC();
  virtual void groupFiguresByTOC(const std::shared_ptr<JQTableOfContentsCollection>& toc,
                                 const std::shared_ptr<FigureCollection>& figures);

private:
  std::vector<AnyCancellable> subscriptions;
  std::shared_ptr<int> lifetime_ = std::make_shared<int>(0);
};
