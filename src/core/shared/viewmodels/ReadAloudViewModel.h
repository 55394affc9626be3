#pragma once

#include "platform/reactive/Observable.h"
#include "platform/reactive/PassthroughSubject.h"

#include <memory>
#include <optional>

class BookViewModel;
class JQBookSpeechController;

// The read-aloud state of one book over the viewer's speech controller. The early form:
// what the reader asks of it (stopping, and following the page no longer once the user
// moves); the player fills in the rest. Without a speech controller every command does
// nothing. Main thread.
class ReadAloudViewModel {
public:
  ReadAloudViewModel(std::shared_ptr<BookViewModel> bookViewModel,
                     std::shared_ptr<JQBookSpeechController> speechController);
  virtual ~ReadAloudViewModel() = default;
  ReadAloudViewModel(const ReadAloudViewModel&) = delete;
  ReadAloudViewModel& operator=(const ReadAloudViewModel&) = delete;

  // Fires when the player asks to turn read aloud off.
  const AnyPublisher<void>& requestingTurnOffReadAloud();
  // Pauses and stops the speech, no longer following the page.
  virtual void stopReadAloud();
  // While speaking, unless the controller itself is turning the page, stops following
  // the page.
  virtual void stopAutoScrollOnManualNavigation();

  const std::shared_ptr<BookViewModel>& bookViewModel() const { return bookViewModel_; }
  const std::shared_ptr<JQBookSpeechController>& speechController() const { return speechController_; }

  PassthroughSubject<void> _requestingTurnOffReadAloud;

private:
  std::shared_ptr<BookViewModel> bookViewModel_;
  std::shared_ptr<JQBookSpeechController> speechController_;
  std::optional<AnyPublisher<void>> requestingTurnOffReadAloud_;
};
