#pragma once

#include "BenchSession.h"

#include "core/shared/viewmodels/BookViewModel.h"
#include "platform/lexivane/library/JQLibraryFilterEnum.h"
#include "platform/lexivane/library/JQLibrarySortOrderEnum.h"
#include "platform/lexivane/library/LexivaneLibraryService.h"

#include <filesystem>
#include <memory>
#include <vector>

// The 2,000-book fixture account's books as the library model delivers them: one view
// model per book.
struct DeliveredList {
  DeliveredList() : bench(std::filesystem::path(LEXISHELF_FIXTURES_DIR) / "library", "reader")
  {
    const auto books =
        await(LexivaneLibraryService().getBooks(nullptr, JQLibraryFilterEnum::all, JQLibrarySortOrderEnum::lastOpened));
    for (const auto& book : books)
      models.push_back(std::make_shared<BookViewModel>(book));
  }
  BenchSession bench;
  std::vector<std::shared_ptr<BookViewModel>> models;
};
