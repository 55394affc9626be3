#pragma once

#include "support/BookViewModelOf.h"
#include "support/RecordingAnalyticsLogger.h"

#include "core/mac/controllers/Reader/Book/TOCItemCellView.h"
#include "core/mac/controllers/Reader/Book/TOCViewController.h"
#include "core/mac/ui/tables/BasicOutlineView.h"
#include "core/shared/viewmodels/BookViewModel.h"
#include "core/shared/viewmodels/TableOfContentsItemViewModel.h"
#include "core/shared/viewmodels/TableOfContentsViewModel.h"
#include "platform/appkit/views/NSWindow.h"
#include "platform/appkit/views/make.h"
#include "platform/foundation/MainScheduler.h"
#include "platform/lexivane/books/JQTableOfContentsCollection.h"
#include "platform/lexivane/content/Navigation.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

// A table of contents written as a tree: each entry's title, where it starts
// (an offset in the book's one chapter; none for an entry without a target),
// its page label, its kind and its sub-entries.
struct TocNode {
  std::string title;
  std::optional<std::int64_t> offset;
  std::vector<TocNode> children = {};
  std::string page = {};
  std::int32_t kind = BookNavigation::chapter;
};

inline const std::string tocBookId = "9780000000019";

inline JQBookLocation tocAt(std::int64_t offset) { return JQBookLocation(tocBookId, 0, "chapter", offset); }

// The root item of a table of contents of the tree.
inline std::shared_ptr<TableOfContentsItemViewModel> tocRoot(const std::vector<TocNode>& top)
{
  auto navigation = std::make_shared<BookNavigation>();
  navigation->hasTableOfContents = true;
  struct Walk {
    BookNavigation& into;
    std::int32_t add(const TocNode& node, std::int32_t depth, std::int32_t parent)
    {
      BookNavigation::Entry entry;
      entry.title = node.title;
      if (node.offset)
        entry.location = tocAt(*node.offset);
      entry.depth = depth;
      entry.parent = parent;
      entry.kind = node.kind;
      into.entries.push_back(entry);
      const auto id = std::int32_t(into.entries.size());
      if (node.offset && !node.page.empty())
        into.pages.push_back({node.page, tocAt(*node.offset)});
      for (const auto& child : node.children) {
        const auto childId = add(child, depth + 1, id);
        into.entries[std::size_t(id - 1)].children.push_back(childId);
      }
      return id;
    }
  } walk{*navigation};
  for (const auto& node : top)
    navigation->topLevel.push_back(walk.add(node, 1, 0));
  auto collection =
      std::make_shared<JQTableOfContentsCollection>(navigation, std::make_shared<const std::string>(std::string()));
  return std::make_shared<TableOfContentsItemViewModel>(collection, JQTableOfContentsToken::initWithId(0));
}

inline void settleToc() { VirtualScheduler::current().runUntilIdle(); }

// The index panel in a window of its own, configured for a book whose table of
// contents a test hands over; every jump the panel asks for is written down.
struct TOCPanel {
  explicit TOCPanel(NSSize size = {342, 700}, const std::string& bookId = tocBookId)
  {
    window = make<NSWindow>(NSRect{{100, 40}, size});
    controller = make<TOCViewController>(NSCoder{});
    auto view = controller->view();
    view->setFrame({{0, 0}, size});
    window->setContentView(view);
    window->makeKeyAndOrderFront({});
    book = bookViewModelOf(bookId, true);
    controller->populate(book, nullptr, [this](const JQBookLocation& location) { jumps.push_back(location); });
    settleToc();
  }

  // The book's table of contents arrives.
  void deliver(const std::shared_ptr<TableOfContentsItemViewModel>& root)
  {
    this->root = root;
    book->tableOfContentsViewModel()->_rootItem.accept(root);
    layout();
  }
  void layout()
  {
    window->contentView()->layoutSubtreeIfNeeded();
    settleToc();
  }

  std::shared_ptr<BasicOutlineView> outline() const { return controller->outlineView(); }
  TOCViewController::Entry entryAt(long row) const
  {
    return std::dynamic_pointer_cast<TOCViewController::TOCViewModel>(outline()->item(row));
  }
  std::shared_ptr<TOCItemCellView> cellAt(long row) const
  {
    return std::dynamic_pointer_cast<TOCItemCellView>(outline()->view(0, row, true));
  }
  long rowOf(const std::string& title) const
  {
    for (long row = 0; row < outline()->numberOfRows(); ++row)
      if (entryAt(row)->title == title)
        return row;
    return -1;
  }
  std::shared_ptr<TOCItemCellView> cellOf(const std::string& title) const { return cellAt(rowOf(title)); }
  // The shown rows as "title@level", the marked one with a star.
  std::vector<std::string> rows() const
  {
    std::vector<std::string> shown;
    for (long row = 0; row < outline()->numberOfRows(); ++row) {
      const auto entry = entryAt(row);
      shown.push_back(entry->title + "@" + std::to_string(entry->level) +
                      (controller->markedCurrentPage() == entry ? "*" : ""));
    }
    return shown;
  }

  std::shared_ptr<NSWindow> window;
  std::shared_ptr<TOCViewController> controller;
  std::shared_ptr<BookViewModel> book;
  std::shared_ptr<TableOfContentsItemViewModel> root;
  std::vector<JQBookLocation> jumps;
};
