#pragma once

#include "core/shared/dependencies/mocks/MockBook.h"
#include "platform/lexivane/base/JQImage.h"
#include "platform/lexivane/base/LexivaneError.h"
#include "platform/lexivane/books/FigureCollection.h"
#include "platform/lexivane/books/JQBookSearchTermLocator.h"
#include "platform/lexivane/books/JQTableOfContentsCollection.h"
#include "platform/lexivane/content/Navigation.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// A figure collection whose records and picture answers a test writes. Pictures answer
// after `delay` seconds of the virtual clock; a token without an answer gives none; a
// token in `failing` throws.
class FakeFigureCollection final : public FigureCollection {
public:
  struct Figure {
    std::string captionTitle;
    std::string captionBody;
    std::string altText;
    std::optional<JQBookLocation> location;
    std::string imagePath;
  };

  explicit FakeFigureCollection(std::vector<Figure> figures) : figures(std::move(figures)) {}

  std::vector<Figure> figures;
  std::map<std::int32_t, std::shared_ptr<JQImage>> images;
  std::map<std::int32_t, std::shared_ptr<JQImage>> thumbnails;
  std::vector<std::int32_t> failing;
  std::map<std::int32_t, double> delays;
  mutable int imageLoads = 0;
  mutable int thumbnailLoads = 0;

  std::vector<JQFigureToken> tokens() const override
  {
    std::vector<JQFigureToken> list;
    for (std::size_t i = 0; i < figures.size(); ++i)
      list.push_back(JQFigureToken{std::int32_t(i)});
    return list;
  }
  std::int32_t count() const override { return std::int32_t(figures.size()); }
  std::string captionTitle(const JQFigureToken& t) const override { return at(t) ? at(t)->captionTitle : ""; }
  std::string captionBody(const JQFigureToken& t) const override { return at(t) ? at(t)->captionBody : ""; }
  std::string altText(const JQFigureToken& t) const override { return at(t) ? at(t)->altText : ""; }
  std::optional<JQBookLocation> bookLocation(const JQFigureToken& t) const override
  {
    return at(t) ? at(t)->location : std::nullopt;
  }
  std::string imageDataPath(const JQFigureToken& t) const override { return at(t) ? at(t)->imagePath : ""; }
  Task<std::shared_ptr<JQImage>> loadImage(const JQFigureToken& t) const override
  {
    ++imageLoads;
    return answer(t, images);
  }
  Task<std::shared_ptr<JQImage>> loadThumbnail(const JQFigureToken& t) const override
  {
    ++thumbnailLoads;
    return answer(t, thumbnails);
  }
  std::shared_ptr<JQBookSearchTermLocator> getFigureTermLocator() const override
  {
    return std::make_shared<JQBookSearchTermLocator>(std::vector<std::string>{});
  }

private:
  const Figure* at(const JQFigureToken& t) const
  {
    return t.id >= 0 && std::size_t(t.id) < figures.size() ? &figures[std::size_t(t.id)] : nullptr;
  }
  Task<std::shared_ptr<JQImage>> answer(const JQFigureToken& t,
                                        const std::map<std::int32_t, std::shared_ptr<JQImage>>& from) const
  {
    const auto found = from.find(t.id);
    const bool fails = std::find(failing.begin(), failing.end(), t.id) != failing.end();
    const auto delay = delays.count(t.id) ? delays.at(t.id) : 0.0;
    return [](std::shared_ptr<JQImage> image, bool fails, double delay) -> Task<std::shared_ptr<JQImage>> {
      co_await Task<>::sleep(delay);
      if (fails)
        throw LexivaneError::notFound("no such figure");
      co_return image;
    }(found == from.end() ? nullptr : found->second, fails, delay);
  }
};

// A book whose figure and table-of-contents loads a test scripts: each answers its
// current value after its delay of the virtual clock, or fails when told to.
class FakeFigureBook final : public MockBook {
public:
  FakeFigureBook() : MockBook(true, nullptr) {}

  std::shared_ptr<FigureCollection> figures;
  std::shared_ptr<JQTableOfContentsCollection> toc;
  bool figuresFail = false;
  bool tocFails = false;
  double figuresDelay = 0;
  double tocDelay = 0;
  int figureLoads = 0;
  int tocLoads = 0;
  std::map<std::string, std::shared_ptr<JQImage>> imagesByPath;
  double imageDelay = 0;

  using MockBook::getFigures;
  using MockBook::getImage;
  using MockBook::loadTableOfContents;
  Task<std::shared_ptr<FigureCollection>> getFigures(const TextRanges&) override
  {
    ++figureLoads;
    return later(figures, figuresFail, figuresDelay);
  }
  Task<std::shared_ptr<JQTableOfContentsCollection>> loadTableOfContents(const TextRanges&) override
  {
    ++tocLoads;
    return later(toc, tocFails, tocDelay);
  }
  Task<ImageResult> getImage(const std::string& path) override
  {
    const auto found = imagesByPath.find(path);
    return later(found == imagesByPath.end() ? nullptr : found->second, false, imageDelay);
  }

private:
  template <class T>
  static Task<T> later(T value, bool fails, double delay)
  {
    co_await Task<>::sleep(delay);
    if (fails)
      throw LexivaneError::notFound("load failed");
    co_return value;
  }
};

// A table of contents of top-level chapters, each starting at the given spine index.
inline std::shared_ptr<JQTableOfContentsCollection> tableOfContents(const std::vector<std::string>& titles,
                                                                    const std::vector<std::int32_t>& spines,
                                                                    const std::string& bookId = "b")
{
  auto navigation = std::make_shared<BookNavigation>();
  for (std::size_t i = 0; i < titles.size(); ++i) {
    BookNavigation::Entry entry;
    entry.title = titles[i];
    entry.location = JQBookLocation(bookId, spines[i], "c" + std::to_string(spines[i]), 0);
    navigation->entries.push_back(entry);
    navigation->topLevel.push_back(std::int32_t(i + 1));
  }
  navigation->hasTableOfContents = true;
  return std::make_shared<JQTableOfContentsCollection>(navigation, nullptr);
}

inline JQBookLocation figureAt(std::int32_t spine, std::int64_t offset, const std::string& bookId = "b")
{
  return JQBookLocation(bookId, spine, "c" + std::to_string(spine), offset);
}
