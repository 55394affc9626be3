#pragma once

#include "core/shared/viewmodels/RxViewModel.h"
#include "platform/reactive/BehaviorRelay.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

class HighlightItem;

// The options menu of one highlight's notebook entry: the option titles offered and
// the one chosen. Main thread.
class NotebookOptionsViewModel : public RxViewModel {
public:
  NotebookOptionsViewModel(std::shared_ptr<HighlightItem> highlight, std::vector<std::string> menuItems)
      : highlight(std::move(highlight)), _menuItems(std::move(menuItems))
  {
  }

  const std::shared_ptr<HighlightItem> highlight;
  BehaviorRelay<std::vector<std::string>> _menuItems;
  // None before a choice.
  BehaviorRelay<std::optional<std::string>> _menuItemSelected;
};
