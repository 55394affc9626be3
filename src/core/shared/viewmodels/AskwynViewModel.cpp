#include "core/shared/viewmodels/AskwynViewModel.h"

#include "core/shared/dependencies/StorageEntityDependency/AnonymousUserStorageEntityClient.h"
#include "core/shared/dependencies/UserServiceClient.h"
#include "core/shared/viewmodels/ReaderViewModel.h"
#include "core/shared/viewmodels/UserViewModel.h"
#include "platform/appkit/graphics/NSColor.h"
#include "platform/dependencies/Dependency.h"
#include "platform/foundation/Localization.h"
#include "platform/foundation/MainThread.h"
#include "platform/foundation/StringFormat.h"
#include "platform/lexivane/base/JQTaskDelegateForString.h"
#include "platform/lexivane/books/Book.h"
#include "platform/lexivane/study/AskwynService.h"
#include "platform/lexivane/study/JQAskwynEnrichmentCollection.h"
#include "platform/lexivane/study/JQAskwynEnrichmentStatusCollection.h"
#include "platform/lexivane/study/JQAskwynManifest.h"
#include "platform/lexivane/study/JQTaskCallbackForAskwynEnrichmentStatus.h"
#include "platform/lexivane/study/JQTaskCallbackForAskwynManifest.h"

#include <cstdio>
#include <iostream>

namespace {

// The platform's description of a date: "2023-09-01 08:00:00 +0000".
std::string dateDescription(const std::optional<Date>& date)
{
  if (!date)
    return "0001-01-01 00:00:00 +0000";
  std::string text = date->iso8601String();
  if (text.size() >= 19)
    text = text.substr(0, 10) + " " + text.substr(11, 8) + " +0000";
  return text;
}

bool isReviewState(std::int32_t state) { return state == 1 || state == 3; }

} // namespace

AskwynViewModel::AskwynViewModel() = default;

AskwynViewModel::AskwynViewModel(const std::shared_ptr<Book>& book, const std::shared_ptr<UserViewModel>& userViewModel,
                                 const std::shared_ptr<ReaderViewModel>& readerViewModel)
    : anonymousUserStore_(std::make_unique<Dependency<AnonymousUserStorageEntityClient>>(__FILE__, __LINE__)),
      userService_(std::make_unique<Dependency<UserServiceClient>>(__FILE__, __LINE__)),
      readerViewModel_(readerViewModel), book_(book), userViewModel_(userViewModel)
{
}

AskwynViewModel::~AskwynViewModel() = default;

void AskwynViewModel::didMake()
{
  RxViewModel::didMake();
  bindUserViewModel();
}

std::weak_ptr<AskwynViewModel> AskwynViewModel::weakSelf()
{
  return std::static_pointer_cast<AskwynViewModel>(shared_from_this());
}

void AskwynViewModel::bindUserViewModel()
{
  if (!userViewModel_)
    return;
  subscriptions_.push_back(userViewModel_->askwynIsEnabled.publisher().sink(
      weakSelf(), [](AskwynViewModel& self, bool enabled) {
        if (!enabled)
          return;
        self.askwynService_ = self.userService_ ? (*self.userService_)().askwynService() : nullptr;
        self.requestManifest();
      }));
}

bool AskwynViewModel::questionsHiddenInReader() const
{
  if (readerViewModel_.expired() || !anonymousUserStore_ || !book_)
    return true;
  return (*anonymousUserStore_)().getBool(hideAskwynQuestionsInTheReaderKey + book_->id());
}

void AskwynViewModel::requestManifest()
{
  if (!askwynService_ || !book_)
    return;
  auto callback = std::make_shared<JQTaskCallbackForAskwynManifest>(
      [weak = weakSelf()](const JQTaskCallbackForAskwynManifest::Status& status) {
        const auto self = weak.lock();
        if (!self)
          return;
        using Status = JQTaskCallbackForAskwynManifest::Status;
        if (const auto* success = std::get_if<Status::Success>(&status.outcome))
          self->didReceiveManifest(success->value.value_or(nullptr));
        else if (const auto* failure = std::get_if<Status::Failure>(&status.outcome); failure && failure->code == 403)
          self->thisTitleHasPublisherRestrictions = true;
      });
  askwynService_->getManifest(book_->id(), callback);
}

void AskwynViewModel::didReceiveManifest(const std::shared_ptr<JQAskwynManifest>& manifest)
{
  askwynManifest = manifest;
  enrichments = manifest ? manifest->getEnrichments() : nullptr;
  const std::int32_t count = enrichments ? enrichments->count() : 0;
  std::cout << (book_ ? book_->id() : std::string()) << " JQAskwynManifest version: "
            << (manifest ? manifest->getVersion() : std::string("unknown"))
            << " created: " << dateDescription(manifest ? manifest->getCreatedAt() : std::nullopt)
            << " count: " << count << std::endl;
  hasAskwyn = count > 0;
  if (const auto reader = readerViewModel_.lock()) {
    reader->askwynManifest = questionsHiddenInReader() ? nullptr : manifest;
    reader->applyManifestEnrichments();
  }
  refreshStatuses();
}

void AskwynViewModel::refreshStatuses()
{
  assertMainThread("AskwynViewModel.refreshStatuses");
  const auto manifest = askwynManifest.value();
  if (!askwynService_ || !manifest)
    return;
  auto callback = std::make_shared<JQTaskCallbackForAskwynEnrichmentStatus>(
      [weak = weakSelf()](const JQTaskCallbackForAskwynEnrichmentStatus::Status& status) {
        const auto self = weak.lock();
        if (!self)
          return;
        using Status = JQTaskCallbackForAskwynEnrichmentStatus::Status;
        if (const auto* success = std::get_if<Status::Success>(&status.outcome))
          self->askwynStatusCollection = success->value.value_or(nullptr);
        else if (const auto* failure = std::get_if<Status::Failure>(&status.outcome))
          std::cout << "getEnrichmentStatusAsync failed: " << failure->message << std::endl;
      });
  askwynService_->getEnrichmentStatus(manifest, gutterTokens, callback);
}

bool AskwynViewModel::getContentURL(JQAskwynEnrichmentToken token,
                                    const std::shared_ptr<JQTaskDelegateForString>& delegate)
{
  if (!enrichments || !askwynService_ || !book_)
    return false;
  askwynService_->getContentURL(book_->id(), enrichments->getId(token), delegate);
  return true;
}

bool AskwynViewModel::getProgressListURL(const std::shared_ptr<JQTaskDelegateForString>& delegate)
{
  if (!askwynService_ || !book_)
    return false;
  askwynService_->getProgressListUrl(book_->id(), delegate);
  return true;
}

AskwynViewModel::Kind AskwynViewModel::kind(JQAskwynEnrichmentToken token) const
{
  if (!enrichments || enrichments->getType(token) != "assessments")
    return Kind::other;
  const auto subType = enrichments->getSubType(token);
  if (subType == "summative")
    return Kind::knowledgeCheck;
  if (subType == "formative")
    return Kind::practiceQuestions;
  return Kind::other;
}

std::int32_t AskwynViewModel::contentsCount(JQAskwynEnrichmentToken token) const
{
  return enrichments ? enrichments->getContentsCount(token) : 0;
}

std::int32_t AskwynViewModel::state(JQAskwynEnrichmentToken token) const
{
  const auto& statuses = askwynStatusCollection.value();
  return statuses ? statuses->getState(token) : 0;
}

std::string AskwynViewModel::questionSetTitle(JQAskwynEnrichmentToken token) const
{
  switch (kind(token)) {
  case Kind::knowledgeCheck:
    return NSLocalizedString("Knowledge Check");
  case Kind::practiceQuestions:
    return NSLocalizedString("Practice Questions");
  case Kind::other:
    break;
  }
  return "";
}

std::string AskwynViewModel::actionTitle(JQAskwynEnrichmentToken token) const
{
  switch (kind(token)) {
  case Kind::knowledgeCheck:
    return NSLocalizedString("Knowledge Check");
  case Kind::practiceQuestions: {
    const bool plural = contentsCount(token) >= 2;
    const auto current = state(token);
    if (isReviewState(current))
      return NSLocalizedString(plural ? "Review Practice Questions" : "Review Practice Question");
    if (current == 2)
      return NSLocalizedString(plural ? "Retry Practice Questions" : "Retry Practice Question");
    return NSLocalizedString(plural ? "Start Practice Questions" : "Start Practice Question");
  }
  case Kind::other:
    break;
  }
  return "";
}

std::optional<std::string> AskwynViewModel::statusText(JQAskwynEnrichmentToken token) const
{
  if (!askwynStatusCollection.value())
    return std::nullopt;
  switch (state(token)) {
  case 0:
    return NSLocalizedString("Incomplete");
  case 1:
    return NSLocalizedString("Complete");
  case 2:
    return NSLocalizedString("Incorrect");
  case 3:
    return NSLocalizedString("Correct");
  default:
    return std::nullopt;
  }
}

std::shared_ptr<NSColor> AskwynViewModel::statusColor(JQAskwynEnrichmentToken token) const
{
  if (!askwynStatusCollection.value())
    return NSColor::gray();
  switch (state(token)) {
  case 3:
    return NSColor::colorWithRed(0x04 / 255.0, 0x8A / 255.0, 0x04 / 255.0, 1);
  case 1:
    return NSColor::colorWithRed(0x00 / 255.0, 0x7F / 255.0, 0xAD / 255.0, 1);
  case 2:
    return NSColor::systemRed();
  default:
    return NSColor::gray();
  }
}

std::string AskwynViewModel::accessibilityLabel(JQAskwynEnrichmentToken token) const
{
  const std::string status = statusText(token).value_or("");
  const bool hasStatus = !status.empty();
  const auto count = contentsCount(token);
  switch (kind(token)) {
  case Kind::knowledgeCheck:
    return hasStatus ? String::format(NSLocalizedString("Open (%@) Knowledge Check in Libravo Askwyn"), status)
                     : NSLocalizedString("Open Knowledge Check in Libravo Askwyn");
  case Kind::practiceQuestions:
    break;
  case Kind::other:
    return "";
  }
  const bool plural = count >= 2;
  const auto current = state(token);
  const char* withStatus;
  const char* without;
  if (isReviewState(current)) {
    withStatus = plural ? "Review %d (%@) Practice Questions in Libravo Askwyn"
                        : "Review (%@) Practice Question in Libravo Askwyn";
    without = plural ? "Review %d Practice Questions in Libravo Askwyn" : "Review Practice Question in Libravo Askwyn";
  } else if (current == 2) {
    withStatus = plural ? "Retry %d (%@) Incorrect Practice Questions in Libravo Askwyn"
                        : "Retry (%@) Practice Question in Libravo Askwyn";
    without = plural ? "Retry (%d) Practice Questions in Libravo Askwyn" : "Retry Practice Question in Libravo Askwyn";
  } else {
    withStatus = plural ? "Start %d (%@) Practice Questions in Libravo Askwyn"
                        : "Start (%@) Practice Question in Libravo Askwyn";
    without = plural ? "Start %d Practice Questions in Libravo Askwyn" : "Start Practice Question in Libravo Askwyn";
  }
  if (hasStatus)
    return plural ? String::format(NSLocalizedString(withStatus), count, status)
                  : String::format(NSLocalizedString(withStatus), status);
  return plural ? String::format(NSLocalizedString(without), count) : NSLocalizedString(without);
}
