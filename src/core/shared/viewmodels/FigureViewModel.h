#pragma once

#include "core/shared/viewmodels/RxViewModel.h"
#include "platform/lexivane/base/JQBookLocation.h"

#include <string>

// One figure of a book: its caption, alternative text and place. Only what a figure
// viewer is handed so far.
class FigureViewModel : public RxViewModel {
public:
  FigureViewModel(std::string captionTitle, std::string altText, JQBookLocation location)
      : captionTitle(std::move(captionTitle)), altText(std::move(altText)), location(std::move(location))
  {
  }

  const std::string captionTitle;
  const std::string altText;
  const JQBookLocation location;
};
