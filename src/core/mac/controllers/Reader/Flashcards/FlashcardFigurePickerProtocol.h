#pragma once

#include <memory>

class FigureViewModel;
class FlashcardCardViewModel;
class NSImage;

// Receives the figure chosen in the figure picker, with the picture its tile showed
// (none when the tile had none) and the card the picker was opened for.
class FlashcardFigurePickerProtocol {
public:
  virtual ~FlashcardFigurePickerProtocol() = default;
  virtual void figurePicked(const std::shared_ptr<FigureViewModel>& figure, const std::shared_ptr<NSImage>& image,
                            const std::shared_ptr<FlashcardCardViewModel>& card) = 0;
};
