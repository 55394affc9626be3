#include "platform/lexivane/books/SearchedFigures.h"

#include "platform/lexivane/books/FigureCollection.h"
#include "platform/lexivane/books/JQBookSearchTermLocator.h"
#include "platform/lexivane/content/TextSearch.h"

#include <utility>

namespace {

// A book's figure collection limited to some of its tokens; everything else is the
// book's collection's.
class SomeFigures final : public FigureCollection {
public:
  SomeFigures(std::shared_ptr<FigureCollection> all, std::vector<JQFigureToken> kept, const std::string& query)
      : all_(std::move(all)), kept_(std::move(kept)),
        locator_(std::make_shared<JQBookSearchTermLocator>(std::vector<std::string>{query}))
  {
  }

  std::vector<JQFigureToken> tokens() const override { return kept_; }
  std::int32_t count() const override { return static_cast<std::int32_t>(kept_.size()); }
  std::string captionTitle(const JQFigureToken& token) const override { return all_->captionTitle(token); }
  std::string captionBody(const JQFigureToken& token) const override { return all_->captionBody(token); }
  std::string altText(const JQFigureToken& token) const override { return all_->altText(token); }
  std::optional<JQBookLocation> bookLocation(const JQFigureToken& token) const override
  {
    return all_->bookLocation(token);
  }
  std::string imageDataPath(const JQFigureToken& token) const override { return all_->imageDataPath(token); }
  Task<std::shared_ptr<JQImage>> loadImage(const JQFigureToken& token) const override { return all_->loadImage(token); }
  Task<std::shared_ptr<JQImage>> loadThumbnail(const JQFigureToken& token) const override
  {
    return all_->loadThumbnail(token);
  }
  std::shared_ptr<JQBookSearchTermLocator> getFigureTermLocator() const override { return locator_; }

private:
  std::shared_ptr<FigureCollection> all_;
  std::vector<JQFigureToken> kept_;
  std::shared_ptr<JQBookSearchTermLocator> locator_;
};

} // namespace

std::shared_ptr<FigureCollection> searchedFigures(std::shared_ptr<FigureCollection> all, const std::string& query)
{
  if (!all)
    return nullptr;
  const auto folded = TextSearch::foldQuery(query);
  std::vector<JQFigureToken> kept;
  for (const auto& token : all->tokens())
    if (TextSearch::contains(all->captionTitle(token), folded) || TextSearch::contains(all->captionBody(token), folded) ||
        TextSearch::contains(all->altText(token), folded))
      kept.push_back(token);
  return std::make_shared<SomeFigures>(std::move(all), std::move(kept), query);
}
