#pragma once

#include "platform/reactive/CurrentValueSubject.h"

#include <memory>

class JQBookReaderProtocol;

// Whether the navigation bar offers a way back to the page the reader jumped from:
// the viewer has somewhere to go back or forward to. Main thread.
class BackToPageViewModel {
public:
  // Makes the viewer's history survive scrolls and end with each page turn.
  explicit BackToPageViewModel(const std::shared_ptr<JQBookReaderProtocol>& bookReader);

  void updateBackToPageButton();

  CurrentValueSubject<bool> shouldShowBackToPageButton{false};

private:
  std::weak_ptr<JQBookReaderProtocol> bookReader_;
};
