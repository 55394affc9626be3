#pragma once

#include "core/shared/dependencies/mocks/MockBook.h"
#include "core/shared/viewmodels/BookViewModel.h"
#include "platform/lexivane/books/JQBookMetadata.h"
#include "platform/lexivane/books/JQPageLabelCollection.h"
#include "platform/lexivane/content/Navigation.h"

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

inline const std::string labelledBookId = "9780000000019";

// A place in the labelled book's one chapter.
inline JQBookLocation place(std::int64_t offset) { return JQBookLocation(labelledBookId, 0, "chapter", offset); }

// A book whose own page list answers after `loadDelay` seconds of the test clock: the
// pages given, none, or a failure.
class LabelledBook : public MockBook {
public:
  enum class Answer { pages, noCollection, failure };

  explicit LabelledBook(std::vector<BookNavigation::Page> pages = {}, bool containsPageLabels = true)
      : MockBook(true, labelledMetadata()), pages(std::move(pages))
  {
    _containsPageLabels = containsPageLabels;
  }

  using MockBook::getPageLabels;
  Task<std::shared_ptr<JQPageLabelCollection>> getPageLabels(const TextRanges&) override
  {
    return answer(pages, loadDelay, kind);
  }

  std::vector<BookNavigation::Page> pages;
  double loadDelay = 0;
  Answer kind = Answer::pages;

private:
  static std::shared_ptr<JQBookMetadata> labelledMetadata()
  {
    JQBookMetadata::Fields fields;
    fields.bookIdentifier = labelledBookId;
    fields.title = "A Labelled Book";
    return std::make_shared<JQBookMetadata>(std::move(fields));
  }
  static Task<std::shared_ptr<JQPageLabelCollection>> answer(std::vector<BookNavigation::Page> pages, double delay,
                                                             Answer kind)
  {
    auto wait = Task<>::sleep(delay);
    co_await wait;
    if (kind == Answer::failure)
      throw std::runtime_error("The page list could not be read");
    if (kind == Answer::noCollection)
      co_return nullptr;
    auto navigation = std::make_shared<BookNavigation>();
    navigation->pages = std::move(pages);
    co_return std::make_shared<JQPageLabelCollection>(navigation);
  }
};

inline std::shared_ptr<BookViewModel> labelledBookModel(const std::shared_ptr<LabelledBook>& book)
{
  return std::make_shared<BookViewModel>(book);
}
