#include "core/shared/viewmodels/FlashcardEditCardViewModel.h"

#include "core/shared/viewmodels/BookImageModel.h"
#include "platform/foundation/MainThread.h"
#include "platform/foundation/TaskHandle.h"
#include "platform/lexivane/base/JQImage.h"
#include "platform/reactive/operators/DistinctUntilChanged.h"
#include "platform/reactive/operators/Filter.h"

#include <exception>
#include <utility>

FlashcardEditCardViewModel::FlashcardEditCardViewModel(
    const std::shared_ptr<Flashcards>& flashcardsAPI, std::string uuid, JQFlashcardContentRecord front,
    JQFlashcardContentRecord back, AddCardAction addCardAction, UpdateCardAction updateCardAction,
    const std::shared_ptr<Book>& book, const std::weak_ptr<FlashcardEditCardViewModelDelegate>& delegate,
    ImageHandlerFactory imageHandlerFactory)
    : delegate(delegate), addCardAction(std::move(addCardAction)), updateCardAction(std::move(updateCardAction)),
      uuid(std::move(uuid)), frontInput(std::move(front)), backInput(std::move(back)), flashcardsAPI(flashcardsAPI),
      book(book), imageHandlerFactory(std::move(imageHandlerFactory))
{
}

FlashcardEditCardViewModel::~FlashcardEditCardViewModel() = default;

std::shared_ptr<FlashcardEditCardViewModel> FlashcardEditCardViewModel::make(
    const std::shared_ptr<Flashcards>& flashcardsAPI, std::string uuid, JQFlashcardContentRecord front,
    JQFlashcardContentRecord back, AddCardAction addCardAction, UpdateCardAction updateCardAction,
    const std::shared_ptr<Book>& book, const std::weak_ptr<FlashcardEditCardViewModelDelegate>& delegate,
    ImageHandlerFactory imageHandlerFactory)
{
  auto model = std::make_shared<FlashcardEditCardViewModel>(
      flashcardsAPI, std::move(uuid), std::move(front), std::move(back), std::move(addCardAction),
      std::move(updateCardAction), book, delegate, std::move(imageHandlerFactory));
  model->bindFrontImage(book);
  model->bindBackImage(book);
  return model;
}

void FlashcardEditCardViewModel::bindFrontImage(const std::shared_ptr<Book>& book) { bindImage(Side::front, book); }

void FlashcardEditCardViewModel::bindBackImage(const std::shared_ptr<Book>& book) { bindImage(Side::back, book); }

void FlashcardEditCardViewModel::loadFrontImage(const std::shared_ptr<ImageLoadable>& loader)
{
  loadImage(Side::front, loader);
}

void FlashcardEditCardViewModel::loadBackImage(const std::shared_ptr<ImageLoadable>& loader)
{
  loadImage(Side::back, loader);
}

void FlashcardEditCardViewModel::bindImage(Side side, const std::shared_ptr<Book>& book)
{
  assertMainThread("FlashcardEditCardViewModel.bindImage");
  if (!book)
    return;
  const auto& input = side == Side::front ? frontInput : backInput;
  const std::weak_ptr<FlashcardEditCardViewModel> weak =
      std::static_pointer_cast<FlashcardEditCardViewModel>(shared_from_this());
  // The current side counts as the first value, so a figure given at creation loads.
  input.distinctUntilChanged()
      .filter([](const JQFlashcardContentRecord& content) {
        return content.kind == JQFlashcardContentRecord::imageKind;
      })
      .subscribe([weak, side, book](const JQFlashcardContentRecord& content) {
        const auto self = weak.lock();
        if (!self)
          return;
        const auto loader = std::make_shared<BookImageModel>(book, content.value);
        if (side == Side::front)
          self->loadFrontImage(loader);
        else
          self->loadBackImage(loader);
      })
      .disposed(disposeBag());
}

void FlashcardEditCardViewModel::loadImage(Side side, const std::shared_ptr<ImageLoadable>& loader)
{
  assertMainThread("FlashcardEditCardViewModel.loadImage");
  if (!loader || !imageHandlerFactory)
    return;
  const auto ticket = ++(side == Side::front ? frontLoads_ : backLoads_);
  spawn(&FlashcardEditCardViewModel::load,
        std::weak_ptr<FlashcardEditCardViewModel>(
            std::static_pointer_cast<FlashcardEditCardViewModel>(shared_from_this())),
        side, loader, ticket);
}

Task<> FlashcardEditCardViewModel::load(std::weak_ptr<FlashcardEditCardViewModel> weak, Side side,
                                        std::shared_ptr<ImageLoadable> loader, std::uint64_t ticket)
{
  const auto self = weak.lock();
  if (!self)
    co_return;
  auto& handler = side == Side::front ? self->frontImageHandler : self->backImageHandler;
  if (!handler)
    handler = self->imageHandlerFactory();
  // Kept for the whole load: the model may drop its handler meanwhile.
  const auto drawing = handler;
  if (!drawing)
    co_return;
  std::shared_ptr<JQImage> record;
  try {
    auto loading = loader->loadImage();
    record = co_await std::move(loading);
  } catch (...) {
    // A figure the book cannot give leaves the side's picture as it was.
    co_return;
  }
  if (!record)
    co_return;
  auto picture = co_await drawing->makeImage(record);
  // A later figure of the same side has started loading: its picture is the one to show.
  if (ticket != (side == Side::front ? self->frontLoads_ : self->backLoads_))
    co_return;
  (side == Side::front ? self->frontImage : self->backImage).accept(picture);
}

void FlashcardEditCardViewModel::saveCard()
{
  assertMainThread("FlashcardEditCardViewModel.saveCard");
  if (!isEdited)
    return;
  isEdited = false;
  if (!uuid.empty()) {
    if (updateCardAction)
      updateCardAction(uuid, frontInput.value(), backInput.value());
  } else if (addCardAction) {
    addCardAction(frontInput.value(), backInput.value());
  }
}
