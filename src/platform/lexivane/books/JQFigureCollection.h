#pragma once

#include "platform/lexivane/books/FigureCollection.h"

#include <memory>
#include <string>
#include <vector>

class Book;
struct BookText;

// The framework's figure collection: records read from the book's chapters. Pictures
// are loaded through the book (held weakly: a collection outliving its book loads
// nothing and fails with notFound).
class JQFigureCollection final : public FigureCollection {
public:
  struct Figure {
    JQFigureToken token;
    JQBookLocation location;
    std::string imagePath;
    std::string captionTitle;
    std::string captionBody;
    std::string altText;
  };

  // `searchTerms`: the normalised queries of the search that found the figures.
  JQFigureCollection(std::vector<Figure> figures, std::weak_ptr<Book> book, std::vector<std::string> searchTerms = {});

  // Every figure of the book's chapters, numbered from 0 in book order. A figure whose
  // picture names nothing in the book is left out (it has nothing to show).
  static std::vector<Figure> figuresOf(const BookText& text);

  std::vector<JQFigureToken> tokens() const override;
  std::int32_t count() const override;
  std::string captionTitle(const JQFigureToken& token) const override;
  std::string captionBody(const JQFigureToken& token) const override;
  std::string altText(const JQFigureToken& token) const override;
  std::optional<JQBookLocation> bookLocation(const JQFigureToken& token) const override;
  std::string imageDataPath(const JQFigureToken& token) const override;
  Task<std::shared_ptr<JQImage>> loadImage(const JQFigureToken& token) const override;
  Task<std::shared_ptr<JQImage>> loadThumbnail(const JQFigureToken& token) const override;
  std::shared_ptr<JQBookSearchTermLocator> getFigureTermLocator() const override;

  const std::vector<Figure>& figures() const { return figures_; }

private:
  const Figure* find(const JQFigureToken& token) const;
  Task<std::shared_ptr<JQImage>> load(JQFigureToken token, bool thumbnail) const;

  std::vector<Figure> figures_;
  std::weak_ptr<Book> book_;
  std::shared_ptr<JQBookSearchTermLocator> locator_;
};
