#pragma once

#include "core/shared/viewmodels/RxViewModel.h"
#include "platform/appkit/views/IndexPath.h"
#include "platform/reactive/AnyCancellable.h"
#include "platform/reactive/ObservableObject.h"
#include "platform/reactive/Published.h"

#include <optional>
#include <string>
#include <vector>

// The About window's pages, numbered by their place in the window.
enum class AboutOptions { termsOfUse, privacyPolicy, cookiePolicy, acknowledgements };

// One link of the About window: its title and the line that describes it.
struct AboutItem {
  std::string title;
  std::string detail;
  bool operator==(const AboutItem&) const = default;
};

// The About window's four links. The window reports a pressed link as a selected row;
// the model turns the row into the chosen page. Every assignment publishes, so the
// same link pressed twice chooses its page twice. Main thread.
class AboutViewModel : public RxViewModel, public ObservableObject {
public:
  AboutViewModel();

  const std::vector<AboutItem> aboutItems;
  Published<std::optional<AboutOptions>> aboutItemSelected{this, std::nullopt};
  // Only the item number is read.
  Published<std::optional<IndexPath>> tableItemSelected{this, std::nullopt};

  // Chooses the page at that place; a number outside the four places is ignored.
  void selectItem(long item);

private:
  Cancellables subscriptions_;
};
