#pragma once

#include "core/mac/coordinators/Coordinator.h"

#include <memory>
#include <string>

class HighlighterListViewModel;
class ReaderViewModel;
class ViewerBookViewController;

// The highlighters of one reader. An early form: the reader wires it and its members
// do nothing until the highlighters are built.
class HighlightersCoordinator : public Coordinator {
public:
  HighlightersCoordinator(const std::shared_ptr<ViewerBookViewController>& viewer,
                          const std::shared_ptr<ReaderViewModel>& readerViewModel,
                          const std::shared_ptr<HighlighterListViewModel>& highlighterListViewModel, std::string bookId);

  virtual void bindFastHighlighting();

  const std::string& bookId() const { return bookId_; }

private:
  std::weak_ptr<ViewerBookViewController> viewer_;
  std::weak_ptr<ReaderViewModel> readerViewModel_;
  std::weak_ptr<HighlighterListViewModel> highlighterListViewModel_;
  std::string bookId_;
};
