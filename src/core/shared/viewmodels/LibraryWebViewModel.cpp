#include "core/shared/viewmodels/LibraryWebViewModel.h"

#include "platform/foundation/Localization.h"
#include "platform/foundation/MainThread.h"

LibraryWebViewModel::LibraryWebViewModel(LibraryWebViewType type, const std::string& urlScheme,
                                         const Driver<bool>& isUpdatingLibrary)
    : brandedProtocol_(urlScheme + "://"),
      title_(NSLocalizedString(type == LibraryWebViewType::explore ? "Explore" : "Classes")), type_(type)
{
  // The bag ends the subscription with the model.
  isUpdatingLibrary.drive([this](bool updating) { libraryUpdateInProgress = updating; }).disposed(disposeBag_);
}

Task<> LibraryWebViewModel::fetchUrls()
{
  assertMainThread("LibraryWebViewModel.fetchUrls");
  const auto self = shared_from_this();
  const auto& locations = locations_();
  const auto endpoint = type_ == LibraryWebViewType::explore ? locations.getExploreUrl : locations.getClassesUrl;
  const auto address = co_await endpoint();
  const std::string text = address.value_or("");
  self->urls = text.empty() ? std::nullopt : URL::parse(text);
}
