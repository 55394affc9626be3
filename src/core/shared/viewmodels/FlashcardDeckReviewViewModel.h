#pragma once

#include "core/shared/viewmodels/RxViewModel.h"
#include "core/shared/viewmodels/ViewByConfidenceOptions.h"
#include "platform/dependencies/Dependency.h"
#include "platform/lexivane/study/JQFlashcardDeckRecord.h"
#include "platform/reactive/BehaviorRelay.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class Book;
class FlashcardCardReviewViewModel;
class Flashcards;
struct UserServiceClient;

// One pass through a deck in the review window: all its cards or the weak ones (those
// whose current mark is not "I know it"), in review order, and the card on show. Each
// activation fetches the deck anew and starts again from its first card; shuffle and
// restart return to the first card. Without a flashcards service nothing is fetched.
// Main thread.
class FlashcardDeckReviewViewModel : public RxViewModel {
public:
  using Cards = std::vector<std::shared_ptr<FlashcardCardReviewViewModel>>;
  // Draws a whole number from 0 up to the bound, excluded.
  using RandomUniform = std::function<std::uint32_t(std::uint32_t)>;

  // Call `make`: the model fetches the deck each time it becomes active.
  FlashcardDeckReviewViewModel(JQFlashcardDeckRecord deck, ReviewType reviewType, bool showIntro,
                               std::shared_ptr<Book> book);
  static std::shared_ptr<FlashcardDeckReviewViewModel> make(JQFlashcardDeckRecord deck, ReviewType reviewType,
                                                            bool showIntro, std::shared_ptr<Book> book);
  ~FlashcardDeckReviewViewModel() override;

  virtual void loadDeck();
  virtual void applyDeck(const JQFlashcardDeckRecord& deck);
  // Fetches the deck record and then fires `reset`; the review itself is left as it is.
  virtual void refreshDeck();
  virtual void selectCard(long position);
  virtual void shuffleCards();
  virtual void restartReview();

  const Observable<bool>& isLoading() const { return _isLoading; }
  const Observable<Cards>& filteredReviewCards() const { return _filteredReviewCards; }
  const Observable<long>& reviewCount() const { return _reviewCount; }
  const Observable<std::shared_ptr<FlashcardCardReviewViewModel>>& currentReviewedFlashcard() const
  {
    return _currentReviewedFlashcard;
  }
  const Observable<bool>& showIntro() const { return _showIntro; }
  const Observable<std::optional<long>>& setPage() const { return _setPage; }
  const Observable<std::optional<bool>>& reset() const { return _reset; }

  long reviewPosition = 0;
  BehaviorRelay<void> repeatTheReview;
  BehaviorRelay<bool> _isLoading{false};
  BehaviorRelay<Cards> _filteredReviewCards;
  BehaviorRelay<long> _reviewCount{0};
  BehaviorRelay<std::shared_ptr<FlashcardCardReviewViewModel>> _currentReviewedFlashcard;
  BehaviorRelay<bool> _showIntro{false};
  BehaviorRelay<std::optional<long>> _setPage{std::nullopt};
  BehaviorRelay<std::optional<bool>> _reset{std::nullopt};
  std::shared_ptr<Flashcards> flashcards;
  ReviewType reviewType = ReviewType::all;
  JQFlashcardDeckRecord deck;
  std::shared_ptr<Book> book;
  // The system's arc4random_uniform; tests script their own draws.
  RandomUniform randomUniform;

private:
  void didMake();

  DEPENDENCY(UserServiceClient, _userService);
};
