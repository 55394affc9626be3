#pragma once

#include "core/mac/coordinators/Coordinator.h"
#include "platform/lexivane/base/JQBookLocation.h"
#include "platform/reactive/CurrentValueSubject.h"

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

class BookViewModel;
class TableOfContentsItemViewModel;

// A book's page labels for the reader: the book's own page list, loaded once, merged
// with the labels its table of contents carries, and published in book order. Main
// thread.
class PageLabelsCoordinator : public Coordinator, public std::enable_shared_from_this<PageLabelsCoordinator> {
public:
  using PageLabels = std::vector<std::pair<std::string, std::optional<JQBookLocation>>>;
  // A label, its place and the place's text form (none exactly when the place is none).
  struct LabelEntry {
    std::string label;
    std::optional<JQBookLocation> location;
    std::optional<std::string> cfi;
  };
  using LabelEntries = std::vector<LabelEntry>;

  explicit PageLabelsCoordinator(std::weak_ptr<BookViewModel> bookViewModel);

  // Loads the book's page labels.
  void start() override;
  // Loads the book's own page list into pageLabelsFromLoad, then publishes.
  virtual void loadPageLabels();
  // Publishes the list from the loaded labels and those of the table of contents
  // under the root item; a root given once is remembered, so that the list published
  // after the load also merges the table of contents that arrived before it.
  virtual void updatePageLabels(const std::shared_ptr<TableOfContentsItemViewModel>& rootItem);

  // The labelled entries under an item, depth first, an entry before its children.
  static void collectPageLabels(const std::shared_ptr<TableOfContentsItemViewModel>& item, LabelEntries& into);
  static void collectPageLabelLocations(const std::shared_ptr<TableOfContentsItemViewModel>& item,
                                        PageLabels& into);
  // The collected entries, then the loaded ones; the first entry of each place wins.
  static LabelEntries mergePageLabels(const LabelEntries& collected, const PageLabels& loaded);
  // A stable insertion that moves an entry ahead of another only when it has a place
  // that lies before the other's; an entry without a place is never moved ahead.
  static PageLabels sortedByLocation(const LabelEntries& merged);

  CurrentValueSubject<PageLabels> pageLabels{PageLabels{}};
  PageLabels pageLabelsFromLoad;
  std::weak_ptr<BookViewModel> bookViewModel;

private:
  std::shared_ptr<TableOfContentsItemViewModel> lastRootItem_;
};
