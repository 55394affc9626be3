#pragma once

#include "core/shared/viewmodels/ImageMaking.h"
#include "core/shared/viewmodels/RxViewModel.h"
#include "platform/foundation/Task.h"
#include "platform/lexivane/study/JQFlashcardContentRecord.h"
#include "platform/reactive/BehaviorRelay.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

class Book;
class Flashcards;
class FlashcardEditCardViewModel;
class ImageLoadable;
class NSImage;

// The owner of a deck's card editors (the card list); no editor calls it.
class FlashcardEditCardViewModelDelegate {
public:
  virtual ~FlashcardEditCardViewModelDelegate() = default;
  virtual void editCardViewModelChanged(FlashcardEditCardViewModel& editor) = 0;
};

// One card while it is added or edited: the sides to send and whether there is
// anything to send. Without a uuid the card is added, with one it is updated; the deck
// writes the uuid of a card it has just added into the editor that asked for it.
// A figure side's picture is loaded from the book whenever that side takes a new figure,
// through image handlers from the factory it is given.
// Main thread.
class FlashcardEditCardViewModel : public RxViewModel {
public:
  using AddCardAction = std::function<void(const JQFlashcardContentRecord&, const JQFlashcardContentRecord&)>;
  using UpdateCardAction =
      std::function<void(const std::string&, const JQFlashcardContentRecord&, const JQFlashcardContentRecord&)>;

  // Call `make`: it binds the pictures of the two sides, which needs the model shared.
  FlashcardEditCardViewModel(const std::shared_ptr<Flashcards>& flashcardsAPI, std::string uuid,
                             JQFlashcardContentRecord front, JQFlashcardContentRecord back,
                             AddCardAction addCardAction, UpdateCardAction updateCardAction,
                             const std::shared_ptr<Book>& book,
                             const std::weak_ptr<FlashcardEditCardViewModelDelegate>& delegate,
                             ImageHandlerFactory imageHandlerFactory = {});
  ~FlashcardEditCardViewModel() override;

  static std::shared_ptr<FlashcardEditCardViewModel>
  make(const std::shared_ptr<Flashcards>& flashcardsAPI, std::string uuid, JQFlashcardContentRecord front,
       JQFlashcardContentRecord back, AddCardAction addCardAction, UpdateCardAction updateCardAction,
       const std::shared_ptr<Book>& book, const std::weak_ptr<FlashcardEditCardViewModelDelegate>& delegate,
       ImageHandlerFactory imageHandlerFactory = {});

  // Each distinct figure the side's input takes is loaded from the book; text sides and
  // repeats load nothing. Without a book or an image handler factory nothing loads.
  virtual void bindFrontImage(const std::shared_ptr<Book>& book);
  // Starts a load that publishes its picture on `frontImage`; a picture the book cannot
  // give leaves `frontImage` as it was, and the result of a load overtaken by a later
  // one of the same side is dropped.
  virtual void loadFrontImage(const std::shared_ptr<ImageLoadable>& loader);
  virtual void bindBackImage(const std::shared_ptr<Book>& book);
  virtual void loadBackImage(const std::shared_ptr<ImageLoadable>& loader);
  // Sends the inputs once when edited: an update with the uuid, else an add.
  virtual void saveCard();

  std::weak_ptr<FlashcardEditCardViewModelDelegate> delegate;
  const AddCardAction addCardAction;
  const UpdateCardAction updateCardAction;
  std::string uuid;
  BehaviorRelay<std::shared_ptr<NSImage>> frontImage;
  BehaviorRelay<std::shared_ptr<NSImage>> backImage;
  BehaviorRelay<JQFlashcardContentRecord> frontInput;
  BehaviorRelay<JQFlashcardContentRecord> backInput;
  bool isEdited = false;
  std::weak_ptr<Flashcards> flashcardsAPI;
  // Made on the side's first load and kept: a handler keeps what it needs to draw
  // vector figures.
  std::shared_ptr<ImageMaking> frontImageHandler;
  std::shared_ptr<ImageMaking> backImageHandler;
  const std::shared_ptr<Book> book;
  const ImageHandlerFactory imageHandlerFactory;

private:
  enum class Side { front, back };
  void bindImage(Side side, const std::shared_ptr<Book>& book);
  void loadImage(Side side, const std::shared_ptr<ImageLoadable>& loader);
  static Task<> load(std::weak_ptr<FlashcardEditCardViewModel> weak, Side side,
                     std::shared_ptr<ImageLoadable> loader, std::uint64_t ticket);

  std::uint64_t frontLoads_ = 0;
  std::uint64_t backLoads_ = 0;
};
