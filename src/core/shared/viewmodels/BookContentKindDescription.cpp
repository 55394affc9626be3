#include "core/shared/viewmodels/BookContentKindDescription.h"

#include "core/shared/viewmodels/BookViewModel.h"
#include "platform/foundation/Localization.h"
#include "platform/lexivane/books/Book.h"

std::string contentKindDescription(const BookViewModel& bookViewModel)
{
  const auto& book = bookViewModel.book();
  switch (book->contentKind()) {
  case JQContentKindEnum::pdf:
    return "PDF";
  case JQContentKindEnum::epub:
    return book->isSideLoaded() ? "Sideloaded EPUB" : "EPUB";
  case JQContentKindEnum::other:
    return NSLocalizedString("Other");
  case JQContentKindEnum::deprecated:
    return NSLocalizedString("Deprecated");
  case JQContentKindEnum::undetermined:
    return "Undetermined";
  }
  return {};
}
