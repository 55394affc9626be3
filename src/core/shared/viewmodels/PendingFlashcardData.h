#pragma once

#include "platform/foundation/NSObject.h"
#include "platform/lexivane/base/JQBookLocation.h"

#include <memory>
#include <optional>
#include <string>

class FlashcardDeckViewModel;

// Text or a figure from the page waiting to become a new card of a deck (none: the
// panel's choice). The panel marks it handled once the new card was saved, deleted or
// cancelled; a handled value is never acted on again.
class PendingFlashcardData : public NSObject {
public:
  PendingFlashcardData(std::shared_ptr<FlashcardDeckViewModel> deck, std::string text)
      : pendingText(std::move(text)), pendingDeck(std::move(deck))
  {
  }
  PendingFlashcardData(std::shared_ptr<FlashcardDeckViewModel> deck, JQBookLocation location, std::string path,
                       std::string altText)
      : pendingImageLocation(std::move(location)), pendingImagePath(std::move(path)),
        pendingAltText(std::move(altText)), pendingDeck(std::move(deck))
  {
  }

  const std::optional<std::string> pendingText;
  const std::optional<JQBookLocation> pendingImageLocation;
  const std::optional<std::string> pendingImagePath;
  const std::optional<std::string> pendingAltText;
  const std::shared_ptr<FlashcardDeckViewModel> pendingDeck;
  bool handled = false;
};
