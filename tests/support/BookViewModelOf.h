#pragma once

#include "core/shared/dependencies/mocks/MockBook.h"
#include "core/shared/viewmodels/BookViewModel.h"
#include "platform/lexivane/books/JQBookMetadata.h"

#include <memory>
#include <string>

// A book view model over a mock book of that id, titled after it.
inline std::shared_ptr<BookViewModel> bookViewModelOf(const std::string& id, bool isDownloaded = false)
{
  JQBookMetadata::Fields fields;
  fields.bookIdentifier = id;
  fields.title = "Title of " + id;
  return std::make_shared<BookViewModel>(
      std::make_shared<MockBook>(isDownloaded, std::make_shared<JQBookMetadata>(std::move(fields))));
}
