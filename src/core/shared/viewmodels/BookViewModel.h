#pragma once

#include "core/shared/viewmodels/DownloadState.h"
#include "core/shared/viewmodels/RowIdentity.h"
#include "core/shared/viewmodels/RxViewModel.h"
#include "platform/reactive/Published.h"

#include <optional>
#include <string>

// One book as the library and the reader see it, shared by both. Two models of one
// book (equal bookid) are equal.
class BookViewModel : public RxViewModel, public RowIdentity {
public:
  explicit BookViewModel(std::string bookid);

  const std::string& bookid() const { return bookid_; }

  // Delivers the current state at once on subscription, then every assignment.
  Published<std::optional<DownloadState>>& downloadState() { return downloadState_; }
  const Published<std::optional<DownloadState>>& downloadState() const { return downloadState_; }

  bool operator==(const BookViewModel& other) const { return bookid_ == other.bookid_; }
  std::size_t hash() const;
  // Another book model of the same book.
  std::optional<bool> matches(const RowIdentity& item) const override;

private:
  std::string bookid_;
  Published<std::optional<DownloadState>> downloadState_;
};
