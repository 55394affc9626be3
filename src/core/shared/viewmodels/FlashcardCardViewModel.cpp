#include "core/shared/viewmodels/FlashcardCardViewModel.h"

#include "core/shared/viewmodels/BookImageModel.h"
#include "platform/lexivane/base/JQImage.h"

namespace {

std::shared_ptr<ImageLoadable> imageLoaderOf(const JQFlashcardContentRecord& side, const std::shared_ptr<Book>& book)
{
  // Without a book there is nothing to load a picture from.
  if (side.kind != JQFlashcardContentRecord::imageKind || !book)
    return nullptr;
  return std::make_shared<BookImageModel>(book, side.value);
}

} // namespace

FlashcardCardViewModel::FlashcardCardViewModel(std::shared_ptr<Flashcards> flashcards, JQFlashcardCardRecord card,
                                               std::shared_ptr<Book> book, std::string zpid)
    : proficiencies(card.proficiencies), frontDisplay(card.front), backDisplay(card.back), card(card),
      flashcards(std::move(flashcards)), zpid(std::move(zpid)), frontImageLoader(imageLoaderOf(card.front, book)),
      backImageLoader(imageLoaderOf(card.back, book))
{
  if (!card.proficiencies.empty())
    currentProficiency = proficiencyType(card.proficiencies.front().level).value_or(ProficiencyType::unknown);
}

std::string FlashcardCardViewModel::uuid() const { return card ? card->uuid : std::string(); }

const JQFlashcardContentRecord& FlashcardCardViewModel::frontContent() const { return card->front; }

const JQFlashcardContentRecord& FlashcardCardViewModel::backContent() const { return card->back; }

Task<std::shared_ptr<JQImage>> FlashcardCardViewModel::frontImage() { return load(frontImageLoader); }

Task<std::shared_ptr<JQImage>> FlashcardCardViewModel::backImage() { return load(backImageLoader); }

Task<std::shared_ptr<JQImage>> FlashcardCardViewModel::load(std::shared_ptr<ImageLoadable> loader)
{
  if (!loader)
    co_return nullptr;
  try {
    co_return co_await loader->loadImage();
  } catch (...) {
    co_return nullptr;
  }
}

void FlashcardCardViewModel::setFrontDisplay(const JQFlashcardContentRecord& content) { frontDisplay = content; }

void FlashcardCardViewModel::setBackDisplay(const JQFlashcardContentRecord& content) { backDisplay = content; }

ProficiencyType FlashcardCardViewModel::latestProficiency() const
{
  return card ? latestProficiencyLevel(*card) : ProficiencyType::unknown;
}

std::optional<bool> FlashcardCardViewModel::matches(const RowIdentity& item) const
{
  const auto* other = dynamic_cast<const FlashcardCardViewModel*>(&item);
  if (!other)
    return std::nullopt;
  return uuid() == other->uuid();
}
