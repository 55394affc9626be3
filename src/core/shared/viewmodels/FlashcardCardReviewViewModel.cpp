#include "core/shared/viewmodels/FlashcardCardReviewViewModel.h"

#include "core/shared/dependencies/DateClient.h"
#include "core/shared/dependencies/NotificationCenterClient.h"
#include "core/shared/viewmodels/BookImageModel.h"
#include "platform/foundation/MainThread.h"
#include "platform/lexivane/base/JQImage.h"
#include "platform/lexivane/study/Flashcards.h"
#include "platform/lexivane/study/JQTaskCallbackForFlashcardProficiency.h"
#include "platform/logging/Log.h"
#include "platform/logging/OSLog.h"

#include <type_traits>
#include <variant>

namespace {

std::shared_ptr<ImageLoadable> loaderOf(const JQFlashcardContentRecord& side, const std::shared_ptr<Book>& book)
{
  if (side.kind != JQFlashcardContentRecord::imageKind || !book)
    return nullptr;
  return std::make_shared<BookImageModel>(book, side.value);
}

} // namespace

FlashcardCardReviewViewModel::FlashcardCardReviewViewModel(std::shared_ptr<Flashcards> flashcards,
                                                           JQFlashcardCardRecord card, std::shared_ptr<Book> book,
                                                           std::string zpid)
    : proficiencies(card.proficiencies), zpid(std::move(zpid)), card(std::move(card)),
      flashcards(std::move(flashcards)), frontImageLoader(loaderOf(this->card.front, book)),
      backImageLoader(loaderOf(this->card.back, book))
{
}

FlashcardCardReviewViewModel::~FlashcardCardReviewViewModel() = default;

Task<std::shared_ptr<JQImage>> FlashcardCardReviewViewModel::frontImage() { return load(frontImageLoader); }

Task<std::shared_ptr<JQImage>> FlashcardCardReviewViewModel::backImage() { return load(backImageLoader); }

Task<std::shared_ptr<JQImage>> FlashcardCardReviewViewModel::load(std::shared_ptr<ImageLoadable> loader)
{
  if (!loader)
    co_return nullptr;
  try {
    co_return co_await loader->loadImage();
  } catch (...) {
    co_return nullptr;
  }
}

ProficiencyType FlashcardCardReviewViewModel::currentProficiency() const
{
  const auto& marks = proficiencies.value();
  if (marks.empty())
    return ProficiencyType::unknown;
  return proficiencyType(marks.front().level).value_or(ProficiencyType::unknown);
}

void FlashcardCardReviewViewModel::markProficiency(std::int32_t level)
{
  assertMainThread("FlashcardCardReviewViewModel.markProficiency");
  if (!flashcards)
    return;
  JQFlashcardProficiencyRecord mark("", card.deckUuid, card.uuid, level, date_().now());
  const std::weak_ptr<FlashcardCardReviewViewModel> weak =
      std::static_pointer_cast<FlashcardCardReviewViewModel>(shared_from_this());
  auto callback = std::make_shared<JQTaskCallbackForFlashcardProficiency>(
      [weak, mark](const JQTaskCallbackForFlashcardProficiency::Status& status) {
        const auto self = weak.lock();
        if (!self)
          return;
        std::visit(
            [&](const auto& outcome) {
              using Outcome = std::decay_t<decltype(outcome)>;
              using Status = JQTaskCallbackForFlashcardProficiency::Status;
              if constexpr (std::is_same_v<Outcome, Status::Result>) {
                os_log(Log::general(), "=== Add Proficiency success");
                auto marks = self->proficiencies.value();
                marks.insert(marks.begin(), mark);
                self->proficiencies = marks;
                self->notificationCenter_().post(proficiencyAddedNotification, self);
              } else if constexpr (std::is_same_v<Outcome, Status::Error>) {
                os_log(OSLogType::error, Log::error(), "=== Unexpected error status: %{public}@", outcome.message);
                self->markRefused.accept();
              } else {
                os_log(Log::warning(), "=== Unexpected cancel status");
                self->markRefused.accept();
              }
            },
            status.outcome);
      });
  flashcards->addProficiency(card.uuid, level, callback);
}
