#include "platform/lexivane/books/JQFigureCollection.h"

#include "platform/lexivane/books/Book.h"
#include "platform/lexivane/books/JQBookSearchTermLocator.h"
#include "platform/lexivane/base/JQImage.h"
#include "platform/lexivane/base/LexivaneError.h"
#include "platform/lexivane/content/BookText.h"

#include <algorithm>
#include <utility>

JQFigureCollection::JQFigureCollection(std::vector<Figure> figures, std::weak_ptr<Book> book,
                                       std::vector<std::string> searchTerms)
    : figures_(std::move(figures)), book_(std::move(book)),
      locator_(std::make_shared<JQBookSearchTermLocator>(std::move(searchTerms)))
{
}

std::shared_ptr<JQBookSearchTermLocator> JQFigureCollection::getFigureTermLocator() const
{
  return locator_;
}

std::vector<JQFigureCollection::Figure> JQFigureCollection::figuresOf(const BookText& text)
{
  std::vector<Figure> list;
  for (const auto& chapter : text.chapters)
    for (const auto& figure : chapter->figures) {
      if (figure.imagePath.empty())
        continue;
      Figure record;
      record.token.id = static_cast<std::int32_t>(list.size());
      record.location = JQBookLocation(text.bookId, chapter->spineIndex, chapter->idref, figure.offset);
      record.imagePath = figure.imagePath;
      record.captionTitle = figure.captionTitle;
      record.captionBody = figure.captionBody;
      record.altText = figure.altText;
      list.push_back(std::move(record));
    }
  return list;
}

const JQFigureCollection::Figure* JQFigureCollection::find(const JQFigureToken& token) const
{
  const auto found = std::ranges::lower_bound(figures_, token.id, {}, [](const Figure& f) { return f.token.id; });
  return found != figures_.end() && found->token == token ? &*found : nullptr;
}

std::vector<JQFigureToken> JQFigureCollection::tokens() const
{
  std::vector<JQFigureToken> list;
  list.reserve(figures_.size());
  for (const auto& figure : figures_)
    list.push_back(figure.token);
  return list;
}

std::int32_t JQFigureCollection::count() const
{
  return static_cast<std::int32_t>(figures_.size());
}

std::string JQFigureCollection::captionTitle(const JQFigureToken& token) const
{
  const auto* figure = find(token);
  return figure ? figure->captionTitle : "";
}

std::string JQFigureCollection::captionBody(const JQFigureToken& token) const
{
  const auto* figure = find(token);
  return figure ? figure->captionBody : "";
}

std::string JQFigureCollection::altText(const JQFigureToken& token) const
{
  const auto* figure = find(token);
  return figure ? figure->altText : "";
}

std::optional<JQBookLocation> JQFigureCollection::bookLocation(const JQFigureToken& token) const
{
  const auto* figure = find(token);
  return figure ? std::optional(figure->location) : std::nullopt;
}

std::string JQFigureCollection::imageDataPath(const JQFigureToken& token) const
{
  const auto* figure = find(token);
  return figure ? figure->imagePath : "";
}

Task<std::shared_ptr<JQImage>> JQFigureCollection::loadImage(const JQFigureToken& token) const
{
  return load(token, false);
}

Task<std::shared_ptr<JQImage>> JQFigureCollection::loadThumbnail(const JQFigureToken& token) const
{
  return load(token, true);
}

Task<std::shared_ptr<JQImage>> JQFigureCollection::load(JQFigureToken token, bool thumbnail) const
{
  const auto* figure = find(token);
  auto path = figure ? figure->imagePath : std::string();
  auto book = book_.lock();
  return [](std::shared_ptr<Book> book, std::string path, bool thumbnail) -> Task<std::shared_ptr<JQImage>> {
    if (path.empty()) {
      auto wait = Task<>::sleep(0);
      co_await wait;
      co_return nullptr;
    }
    if (!book) {
      auto wait = Task<>::sleep(0);
      co_await wait;
      throw LexivaneError::notFound("The book of this figure is no longer open.");
    }
    auto loading = thumbnail ? book->getThumbnail(path) : book->getImage(path);
    co_return co_await std::move(loading);
  }(std::move(book), std::move(path), thumbnail);
}
