#pragma once

#include "platform/foundation/Date.h"
#include "platform/lexivane/base/JQHighlighterColorEnum.h"
#include "platform/lexivane/store/LexivaneDatabase.h"
#include "platform/reactive/CurrentValueSubject.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class JQAppConfig;
class JQHighlighter;
class RemoteService;
struct RemoteAccount;
struct RemoteHighlighter;

// The highlighters of the signed-in account: its own, in creation order, then the ones
// it subscribes to, as one list stream that gets a new list after every change and an
// empty one while nobody is signed in.
class HighlighterStore : public std::enable_shared_from_this<HighlighterStore> {
public:
  using List = std::vector<std::shared_ptr<JQHighlighter>>;
  enum class Field { label, color, shared };

  HighlighterStore(std::weak_ptr<LexivaneDatabase> database, std::shared_ptr<RemoteService> remote,
                   std::shared_ptr<JQAppConfig> config, std::function<Date()> clock);

  // A new account's highlighters: the configuration's initial ones (the first active)
  // and rows for the shared highlighters it subscribes to, with their highlights (those
  // the service no longer has are left out). Runs inside the caller's transaction.
  void seed(LexivaneDatabase& database, const RemoteAccount& account);
  // Publishes that account's list; none: the empty list.
  void showAccount(std::optional<std::string> accountId);

  Observable<List> observe() const { return list_; }
  // Not made active, unless the account has no active highlighter yet. An empty label
  // takes the configuration's default name.
  void create(const std::string& label, JQHighlighterColorEnum color, bool shared);
  // These change only the account's own highlighters.
  void makeActive(const std::string& guid);
  void update(const std::string& guid, Field field, const LexivaneDatabase::Value& value);
  // Moves the highlights of one own highlighter to another own one, then deletes it.
  void merge(const std::string& guid, const std::string& targetGuid);
  // With its highlights and notes; when it was active, the first remaining own
  // highlighter becomes active.
  void remove(const std::string& guid);

private:
  void seedHighlights(LexivaneDatabase& database, const std::string& accountId, const RemoteHighlighter& highlighter);
  void insertOwn(LexivaneDatabase& database, const std::string& accountId, const std::string& label,
                 JQHighlighterColorEnum color, bool shared, bool active);
  List load(LexivaneDatabase& database, const std::string& accountId);
  bool isOwn(LexivaneDatabase& database, const std::string& guid) const;
  void removeRow(LexivaneDatabase& database, const std::string& guid);
  void publish();

  std::weak_ptr<LexivaneDatabase> database_;
  std::shared_ptr<RemoteService> remote_;
  std::shared_ptr<JQAppConfig> config_;
  std::function<Date()> clock_;
  std::optional<std::string> accountId_;
  CurrentValueSubject<List> list_{List{}};
};
