#pragma once

#include "platform/lexivane/base/JQBookLocation.h"
#include "platform/reactive/CurrentValueSubject.h"

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

class BookViewModel;
class TableOfContentsItemViewModel;

// A book's page labels for the reader: loaded once from the book, then published in
// book order.
class PageLabelsCoordinator : public std::enable_shared_from_this<PageLabelsCoordinator> {
public:
  using PageLabels = std::vector<std::pair<std::string, std::optional<JQBookLocation>>>;

  explicit PageLabelsCoordinator(std::weak_ptr<BookViewModel> bookViewModel);

  // Starts loading the book's page labels into pageLabelsFromLoad.
  virtual void loadPageLabels();
  // Publishes the loaded labels in book order, those without a place last.
  virtual void updatePageLabels(const std::shared_ptr<TableOfContentsItemViewModel>& rootItem);

  CurrentValueSubject<PageLabels> pageLabels{PageLabels{}};
  PageLabels pageLabelsFromLoad;
  std::weak_ptr<BookViewModel> bookViewModel;
};
