#pragma once

#include "core/shared/analytics/AnalyticsLoggable.h"
#include "core/shared/viewmodels/RxViewModel.h"
#include "platform/lexivane/study/JQAskwynEnrichmentToken.h"
#include "platform/reactive/AnyCancellable.h"
#include "platform/reactive/Published.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class AskwynService;
class Book;
class JQAskwynEnrichmentCollection;
class JQAskwynEnrichmentStatusCollection;
class JQAskwynManifest;
class JQTaskDelegateForString;
class NSColor;
class ReaderViewModel;
class UserViewModel;
struct AnonymousUserStorageEntityClient;
struct UserServiceClient;
template <class Client>
class Dependency;

// One open book's study questions: whether the account may use them, the book's
// question sets and whether its publisher disabled them, and the progress of the sets
// the margin lays out; and the words, colours and spoken labels of a set. Main thread.
class AskwynViewModel : public RxViewModel, public AnalyticsLoggable {
public:
  enum class Kind { knowledgeCheck, practiceQuestions, other };

  static constexpr const char* hideAskwynQuestionsInTheReaderKey = "HideAskwynQuestionsInTheReaderKey";

  AskwynViewModel(const std::shared_ptr<Book>& book, const std::shared_ptr<UserViewModel>& userViewModel,
                  const std::shared_ptr<ReaderViewModel>& readerViewModel);
  ~AskwynViewModel() override;

  // Binds the account's flag; the owner calls it once the model is shared.
  void didMake() override;

  Kind kind(JQAskwynEnrichmentToken token) const;
  virtual std::string questionSetTitle(JQAskwynEnrichmentToken token) const;
  virtual std::string actionTitle(JQAskwynEnrichmentToken token) const;
  virtual std::optional<std::string> statusText(JQAskwynEnrichmentToken token) const;
  virtual std::shared_ptr<NSColor> statusColor(JQAskwynEnrichmentToken token) const;
  // 0 without a status collection.
  virtual std::int32_t state(JQAskwynEnrichmentToken token) const;
  virtual std::string accessibilityLabel(JQAskwynEnrichmentToken token) const;

  virtual void refreshStatuses();
  // Whether a request went out: none without the book's sets or the service.
  virtual bool getContentURL(JQAskwynEnrichmentToken token, const std::shared_ptr<JQTaskDelegateForString>& delegate);
  virtual bool getProgressListURL(const std::shared_ptr<JQTaskDelegateForString>& delegate);

  bool questionsHiddenInReader() const;
  const std::shared_ptr<Book>& book() const { return book_; }
  const std::shared_ptr<AskwynService>& askwynService() const { return askwynService_; }

  Published<bool> hasAskwyn{false};
  Published<bool> thisTitleHasPublisherRestrictions{false};
  Published<std::shared_ptr<JQAskwynManifest>> askwynManifest{nullptr};
  Published<std::shared_ptr<JQAskwynEnrichmentStatusCollection>> askwynStatusCollection{nullptr};
  // The manifest's question sets; none until a manifest with sets arrived.
  std::shared_ptr<const JQAskwynEnrichmentCollection> enrichments;
  // The question sets the margin lays out; set by the coordinator.
  std::vector<JQAskwynEnrichmentToken> gutterTokens;

protected:
  // For models made without a book (tests of their users).
  AskwynViewModel();

private:
  void bindUserViewModel();
  void requestManifest();
  void didReceiveManifest(const std::shared_ptr<JQAskwynManifest>& manifest);
  std::int32_t contentsCount(JQAskwynEnrichmentToken token) const;
  std::weak_ptr<AskwynViewModel> weakSelf();

  std::unique_ptr<Dependency<AnonymousUserStorageEntityClient>> anonymousUserStore_;
  std::unique_ptr<Dependency<UserServiceClient>> userService_;
  std::weak_ptr<ReaderViewModel> readerViewModel_;
  std::shared_ptr<Book> book_;
  std::shared_ptr<UserViewModel> userViewModel_;
  Cancellables subscriptions_;
  std::shared_ptr<AskwynService> askwynService_;
};
