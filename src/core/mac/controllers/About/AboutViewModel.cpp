#include "core/mac/controllers/About/AboutViewModel.h"

#include "platform/foundation/Localization.h"
#include "platform/foundation/MainThread.h"

namespace {

std::vector<AboutItem> makeItems()
{
  return {
      {NSLocalizedString("Terms of Use"), NSLocalizedString("Everything you need to know")},
      {NSLocalizedString("Privacy Policy"), NSLocalizedString("Important for both of us")},
      {NSLocalizedString("Cookie Policy"), NSLocalizedString("Important for both of us")},
      {NSLocalizedString("Acknowledgements"), NSLocalizedString("Software that helped us!")},
  };
}

} // namespace

AboutViewModel::AboutViewModel() : aboutItems(makeItems())
{
  // The subscription lives in the model and ends with it, so `this` stays valid in it.
  tableItemSelected.publisher()
      .sink([this](const std::optional<IndexPath>& path) {
        if (path)
          selectItem(long(path->item()));
      })
      .store(subscriptions_);
}

void AboutViewModel::selectItem(long item)
{
  assertMainThread("AboutViewModel.selectItem");
  static constexpr AboutOptions options[] = {AboutOptions::termsOfUse, AboutOptions::privacyPolicy,
                                             AboutOptions::cookiePolicy, AboutOptions::acknowledgements};
  if (item < 0 || item >= long(std::size(options)))
    return;
  aboutItemSelected = options[item];
}
