#pragma once

#include "platform/lexivane/base/JQBookLocation.h"
#include "platform/lexivane/study/JQFlashcardDeckRecord.h"

#include <optional>
#include <string>

// Whether a new card's picture is a figure of the book or a plain image.
enum class FlashcardImageType { figure, image };

// A figure or image of the book offered as the content of a new card. Data only; only
// the deck it is for may change.
class NewFlashcardImageViewModel {
public:
  NewFlashcardImageViewModel(std::optional<JQFlashcardDeckRecord> deckRecord, FlashcardImageType imageType,
                             std::optional<JQBookLocation> location, std::string path, std::string altText,
                             std::string captionTitle, std::string captionBody)
      : deckRecord(std::move(deckRecord)), imageType(imageType), location(std::move(location)), path(std::move(path)),
        altText(std::move(altText)), captionTitle(std::move(captionTitle)), captionBody(std::move(captionBody))
  {
  }

  std::optional<JQFlashcardDeckRecord> deckRecord;
  const FlashcardImageType imageType;
  const std::optional<JQBookLocation> location;
  const std::string path;
  const std::string altText;
  const std::string captionTitle;
  const std::string captionBody;
};
