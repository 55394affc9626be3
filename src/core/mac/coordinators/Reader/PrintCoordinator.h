#pragma once

#include "core/mac/coordinators/Coordinator.h"
#include "platform/lexivane/base/JQBookLocation.h"
#include "platform/reactive/AnyCancellable.h"

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

class BookReaderDelegate;
class BookViewModel;
class ViewerBookViewController;

// Printing of one reader. An early form: it follows where the reader is and keeps the
// book's page labels; printing itself comes with the print feature.
class PrintCoordinator : public Coordinator, public std::enable_shared_from_this<PrintCoordinator> {
public:
  using PageLabels = std::vector<std::pair<std::string, std::optional<JQBookLocation>>>;

  PrintCoordinator(const std::shared_ptr<BookViewModel>& bookViewModel,
                   const std::shared_ptr<ViewerBookViewController>& viewer, PageLabels pageLabels);
  ~PrintCoordinator() override;

  // Keeps the latest place the reader navigated or scrolled to in lastLocation.
  virtual void bindLocationUpdates(const std::shared_ptr<BookReaderDelegate>& readerDelegate);

  // Opens the print page popup. Until printing is built, each request is noted in `calls`.
  virtual void showPrintPage();

  PageLabels pageLabels;
  std::vector<std::string> calls;
  std::optional<JQBookLocation> lastLocation;

private:
  std::weak_ptr<BookViewModel> bookViewModel_;
  std::weak_ptr<ViewerBookViewController> viewer_;
  Cancellables subscriptions_;
};
