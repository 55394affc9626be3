#pragma once

#include "platform/dependencies/IdentifiedArray.h"
#include "platform/foundation/Date.h"
#include "platform/reactive/AnyCancellable.h"
#include "platform/reactive/ObservableObject.h"
#include "platform/reactive/Published.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

class JQHighlighter;
struct AnonymousUserStorageEntityClient;
struct DateClient;
struct UserServiceClient;
template <class Client>
class Dependency;

using HighlighterList = std::vector<std::shared_ptr<JQHighlighter>>;
using IdentifiedHighlighters = IdentifiedArray<std::string, std::shared_ptr<JQHighlighter>>;

// The signed-in user's highlighters as the framework delivers them: the active one
// first, then by recent use (the device user's "RecentHighlighters" record), then by
// label. Choosing an active one when none is, is its only action; every other change
// comes back as the framework's next list. Main thread.
class HighlighterListViewModel : public ObservableObject, public std::enable_shared_from_this<HighlighterListViewModel> {
public:
  // Subscribes at once; the list may arrive during the call.
  static std::shared_ptr<HighlighterListViewModel> make();
  virtual ~HighlighterListViewModel();
  HighlighterListViewModel(const HighlighterListViewModel&) = delete;
  HighlighterListViewModel& operator=(const HighlighterListViewModel&) = delete;

  static constexpr const char* recentHighlightersKey = "RecentHighlighters";

  Published<HighlighterList> allHighlighters{this, {}};
  Published<std::shared_ptr<JQHighlighter>> activeHighlighter{this, nullptr};
  Published<IdentifiedHighlighters> myHighlighters{this, emptyIdentified()};

  // The record in memory: GUID to the time of its last use.
  const std::map<std::string, Date>& highlighterUsage() const { return highlighterUsage_; }

  static IdentifiedHighlighters identified(const HighlighterList& highlighters);

protected:
  HighlighterListViewModel();
  void subscribe();

private:
  static IdentifiedHighlighters emptyIdentified();
  void updateHighlighters(const HighlighterList& delivered);
  void markHighlighterUsed(const JQHighlighter& highlighter);
  void sortByRecentUse(HighlighterList& highlighters) const;
  void loadRecentHighlighters();
  void saveRecentHighlighters() const;

  std::unique_ptr<Dependency<UserServiceClient>> userService_;
  std::unique_ptr<Dependency<AnonymousUserStorageEntityClient>> anonymousUserStore_;
  std::unique_ptr<Dependency<DateClient>> date_;
  std::vector<AnyCancellable> subscriptions_;
  std::map<std::string, Date> highlighterUsage_;
};
