#pragma once

#include "core/mac/ui/popups/PopupWindows.h"

#include <memory>
#include <optional>
#include <string>

class ReadAloudCoordinator;
class TTSControlViewController;

// The one read-aloud player window of the application: the player bar of one book,
// floating above the readers. It remembers, weakly, the coordinator that opened it and
// the bar it shows.
class ReadAloudPopupWindow : public PopupWindows {
public:
  using PopupWindows::PopupWindows;

  // True only for a present id equal to the book of a coordinator that still exists.
  bool isShowingBook(const std::optional<std::string>& id) const;

  std::weak_ptr<ReadAloudCoordinator> readAloudCoordinator;
  std::weak_ptr<TTSControlViewController> ttsControlVC;
};
