#pragma once

#include "core/shared/viewmodels/DownloadState.h"
#include "core/shared/viewmodels/RowIdentity.h"
#include "core/shared/viewmodels/RxViewModel.h"
#include "platform/foundation/Task.h"
#include "platform/reactive/Published.h"

#include <memory>
#include <optional>
#include <string>

// One book as the library and the reader see it, shared by both. Two models of one
// book (equal bookid) are equal.
class Book;

class BookViewModel : public RxViewModel, public RowIdentity {
public:
  explicit BookViewModel(std::string bookid);
  // The model of the framework's book; its id is the bookid.
  explicit BookViewModel(std::shared_ptr<Book> book);

  const std::string& bookid() const { return bookid_; }
  // None for a model made from an id alone.
  const std::shared_ptr<Book>& book() const { return book_; }
  // The title from the book's metadata; empty without metadata.
  std::string getTitle() const;
  // The content kind for log lines: "PDF", "EPUB", "Sideloaded EPUB", "Other",
  // "Deprecated", "Undetermined"; empty without a book.
  std::string contentKindDescription() const;
  // Downloads the book; nothing without a book.
  Task<> downloadAsset();

  // Delivers the current state at once on subscription, then every assignment.
  Published<std::optional<DownloadState>>& downloadState() { return downloadState_; }
  const Published<std::optional<DownloadState>>& downloadState() const { return downloadState_; }

  bool operator==(const BookViewModel& other) const { return bookid_ == other.bookid_; }
  std::size_t hash() const;
  // Another book model of the same book.
  std::optional<bool> matches(const RowIdentity& item) const override;

private:
  std::string bookid_;
  std::shared_ptr<Book> book_;
  Published<std::optional<DownloadState>> downloadState_;
};
