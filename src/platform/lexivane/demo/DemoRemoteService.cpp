#include "platform/lexivane/demo/DemoRemoteService.h"

#include "platform/foundation/MainThread.h"
#include "platform/foundation/URLSession.h"
#include "platform/lexivane/base/LexivaneError.h"
#include "platform/lexivane/base/LexivaneLog.h"
#include "platform/lexivane/demo/DemoService.h"
#include "platform/lexivane/demo/DemoServiceError.h"
#include "platform/lexivane/demo/DemoSignInPage.h"
#include "platform/lexivane/demo/DemoTokenStore.h"
#include "platform/logging/OSLog.h"

#include <algorithm>
#include <filesystem>
#include <stdexcept>
#include <utility>

namespace {

std::weak_ptr<DemoRemoteService>& opened()
{
  static std::weak_ptr<DemoRemoteService> last;
  return last;
}

// "2023-04-01" or a full date-time; none when empty or unreadable.
std::optional<Date> acquiredDate(const std::string& text)
{
  if (text.empty())
    return std::nullopt;
  if (auto full = Date::fromISO8601(text))
    return full;
  return Date::fromISO8601(text + "T00:00:00Z");
}

} // namespace

RemoteService::Factory RemoteService::shipped()
{
  return DemoRemoteService::factory(DemoService::shippedDirectory());
}

RemoteService::Factory DemoRemoteService::factory(std::string directory)
{
  return [directory = std::move(directory)](const Context& context) -> std::shared_ptr<RemoteService> {
    auto remote = std::make_shared<DemoRemoteService>(directory, context);
    opened() = remote;
    return remote;
  };
}

std::shared_ptr<DemoRemoteService> DemoRemoteService::current()
{
  return opened().lock();
}

DemoRemoteService::DemoRemoteService(std::string directory, const Context& context)
    : directory_(std::move(directory)), loaded_(currentStamp())
{
  load();
  namespace fs = std::filesystem;
  if (const auto updates = fs::path(service_->directory()) / "updates"; fs::is_directory(updates))
    URLSession::allowLocalFolder(updates.string());
  tokens_ = std::make_shared<DemoTokenStore>(
      context.store, [this] { return service_; }, context.clock);
  DemoSignInPage::serve(service_, tokens_);
}

DemoRemoteService::~DemoRemoteService() = default;

double DemoRemoteService::latencySeconds() const
{
  return service_->latencySeconds();
}

std::optional<JQBrandKeyEnum> DemoRemoteService::brandKey(const std::string& appBrand) const
{
  const auto& keys = service_->brandKeys();
  const auto found = keys.find(appBrand);
  return found == keys.end() ? std::nullopt : std::optional(JQBrandKeyEnum{found->second});
}

// Web sign-in goes to the demo's own page, whatever service.json says. The update
// locations answer empty: the edition's feed is found by its appcast identifier under the
// nightly-build base, which for this edition is the demo's updates/ folder.
std::map<std::string, std::string> DemoRemoteService::locations() const
{
  std::map<std::string, std::string> addresses;
  for (const auto& entry : service_->locations())
    addresses[entry.first] = service_->locationAddress(entry.first);
  addresses.erase("getMacSoftwareUpgradeUrl");
  addresses.erase("getMacAppCenterSoftwareUpgradeUrl");
  addresses["getSsoAuthUrl"] = std::string(DemoSignInPage::scheme) + ":signin";
  return addresses;
}

DemoRemoteService::Stamp DemoRemoteService::currentStamp() const
{
  namespace fs = std::filesystem;
  std::error_code error;
  const auto file = fs::path(directory_) / "service.json";
  const auto size = fs::file_size(file, error);
  if (error)
    return {};
  const auto modified = fs::last_write_time(file, error);
  return {static_cast<std::int64_t>(size), error ? 0 : modified.time_since_epoch().count()};
}

void DemoRemoteService::readChanges()
{
  const auto stamp = currentStamp();
  if (stamp != loaded_) {
    try {
      load();
      loaded_ = stamp;
      os_log(OSLogType::info, lexivaneLog(), "The demo service's description changed and was read again");
    } catch (const DemoServiceError& error) {
      // The parser's account of the file is for the log; the person reading the
      // failure learns only that the service did not answer.
      os_log(OSLogType::error, lexivaneLog(), "The demo service cannot be read: %s", error.what());
      throw LexivaneError::taskFailed(JQTaskErrorDomainEnum::service, 500, "the service could not be read");
    }
  } else if (unread_) {
    publish(*latest_);
  }
}

std::optional<RemoteAccount> DemoRemoteService::fetchAccount(const std::string& accountId)
{
  readChanges();
  return account(accountId);
}

std::optional<RemoteBook> DemoRemoteService::fetchBook(const std::string& bookId)
{
  readChanges();
  return book(bookId);
}

std::optional<RemoteBook> DemoRemoteService::bookToDownload(const std::string& bookId)
{
  auto found = book(bookId);
  // A book that fails of itself keeps its own failure.
  if (found && DemoService::takeDownloadFailure() && !found->simulateFailureAt) {
    found->simulateFailureAt = 0.5;
    found->failureCode = 503;
  }
  if (found && !found->simulateFailureAt && DemoService::takeDownloadDrop())
    found->simulateDropAt = 0.5;
  return found;
}

bool DemoRemoteService::addBookToAccount(const std::string& accountId, const std::string& bookId)
{
  assertMainThread("DemoRemoteService::addBookToAccount");
  Change change{Change::Kind::addBook, accountId, bookId};
  if (apply(change, *latest_).empty())
    return false;
  changes_.push_back(std::move(change));
  unread_ = true;
  return true;
}

std::string DemoRemoteService::raiseBookVersion(const std::string& bookId)
{
  assertMainThread("DemoRemoteService::raiseBookVersion");
  Change change{Change::Kind::raiseVersion, {}, bookId};
  auto version = apply(change, *latest_);
  changes_.push_back(std::move(change));
  unread_ = true;
  return version;
}

// The new version for a raise; for an addition, the book's id, or "" when it was there.
std::string DemoRemoteService::apply(const Change& change, DemoService& service)
{
  if (change.kind == Change::Kind::raiseVersion)
    return service.raiseBookVersion(change.bookId);
  return service.addBookToAccount(change.accountId, change.bookId) ? change.bookId : std::string();
}

std::optional<RemoteBook> DemoRemoteService::book(const std::string& bookId) const
{
  const auto found = books_.find(bookId);
  return found == books_.end() ? std::nullopt : std::optional(found->second);
}

void DemoRemoteService::load()
{
  auto service = std::make_unique<DemoService>(DemoService::load(directory_));
  std::erase_if(changes_, [&](const Change& change) {
    try {
      apply(change, *service);
      return false;
    } catch (const std::invalid_argument& error) {
      os_log(OSLogType::info, lexivaneLog(), "An in-run change of the demo service no longer applies: %s",
             error.what());
      return true;
    }
  });
  publish(*service);
  latest_ = std::move(service);
}

void DemoRemoteService::publish(const DemoService& current)
{
  auto service = std::make_shared<const DemoService>(current);
  std::map<std::string, RemoteBook, std::less<>> books;
  for (const auto& entry : service->books()) {
    const auto* found = &entry;
    books.emplace(found->id, RemoteBook{.id = found->id,
                    .isPdf = found->isPdf(),
                    .version = found->version,
                    .sizeBytes = found->sizeBytes,
                    .sha256 = found->sha256,
                    .filePath = service->bookFile(*found),
                    .coverPath = service->coverFile(found->id),
                    .title = found->title,
                    .titleNoEdition = found->titleNoEdition,
                    .author = found->author,
                    .edition = found->edition,
                    .resourceKind = found->resourceKind,
                    .publisher = found->publisher,
                    .publicationPlace = found->publicationPlace,
                    .course = found->course,
                    .hasAccessibilityClaims = found->hasAccessibilityClaims,
                    .contentControls = found->contentControls,
                    .downloadRate = found->downloadRate.value_or(service->downloadRate()),
                    .simulateFailureAt = found->simulateFailureAt,
                    .failureCode = found->failureCode,
                    .simulateDropAt = std::nullopt});
  }
  service_ = std::move(service);
  books_ = std::move(books);
  unread_ = false;
}

std::optional<RemoteAccount> DemoRemoteService::account(const std::string& accountId) const
{
  const auto* found = service_->account(accountId);
  if (!found)
    return std::nullopt;
  RemoteAccount account{.id = found->id,
                        .guid = found->guid,
                        .email = found->email,
                        .firstName = found->firstName,
                        .lastName = found->lastName,
                        .isReferenceUser = found->isReferenceUser,
                        .hasExplore = found->hasExplore,
                        .askwynEnabled = found->askwynEnabled,
                        .books = {},
                        .collections = {},
                        .subscribedHighlighters = found->subscribedHighlighters,
                        .askwynStates = found->askwynStates};
  for (const auto& book : found->books)
    account.books.push_back({book.id, acquiredDate(book.acquiredOn)});
  for (const auto& collection : found->collections)
    account.collections.push_back({collection.id, collection.name, collection.kind, collection.books});
  return account;
}

std::optional<RemoteHighlighter> DemoRemoteService::highlighter(const std::string& guid) const
{
  const auto* found = service_->highlighter(guid);
  if (!found)
    return std::nullopt;
  RemoteHighlighter highlighter{found->guid, found->ownerName, found->label, found->color, {}};
  for (const auto& highlight : found->highlights)
    highlighter.highlights.push_back({highlight.book, highlight.start, highlight.end, highlight.text, highlight.note});
  return highlighter;
}

bool DemoRemoteService::isWellFormedToken(std::string_view token) const
{
  return DemoTokenStore::isWellFormed(token);
}

std::optional<RemoteService::PendingToken> DemoRemoteService::pendingToken(const std::string& token,
                                                                           TokenKind kind) const
{
  return tokens_->find(token, kind);
}

void DemoRemoteService::authoriseToken(const std::string& token)
{
  tokens_->markAuthorised(token);
}

void DemoRemoteService::useToken(const std::string& token)
{
  tokens_->remove(token);
}

void DemoRemoteService::applicationStartup()
{
  tokens_->removeExpired();
}

std::optional<std::string> DemoRemoteService::takeFlashcardFailure(bool change)
{
  if (auto injected = DemoService::takeFlashcardFailure())
    return injected;
  if (change && DemoService::takeFlashcardChangeFailure())
    return std::string("The flashcard service did not answer.");
  return std::nullopt;
}

std::vector<RemoteAccount::FlashcardDeck> DemoRemoteService::flashcardDecks(const std::string& accountId) const
{
  std::vector<RemoteAccount::FlashcardDeck> decks;
  if (const auto* account = service_->account(accountId))
    for (const auto& deck : account->flashcardDecks) {
      auto& copy = decks.emplace_back(RemoteAccount::FlashcardDeck{deck.title, deck.isbn, {}});
      for (const auto& card : deck.cards)
        copy.cards.push_back({card.front, card.back});
    }
  return decks;
}

std::optional<RemoteBook::Askwyn> DemoRemoteService::askwyn(const std::string& bookId) const
{
  const auto* book = service_->book(bookId);
  if (!book || !book->askwyn)
    return std::nullopt;
  RemoteBook::Askwyn askwyn{book->askwyn->version, acquiredDate(book->askwyn->createdAt),
                            book->askwyn->disabledByPublisher, {}};
  for (const auto& set : book->askwyn->sets)
    askwyn.sets.push_back({set.id, set.type, set.subType, set.contentsCount, set.location});
  return askwyn;
}

std::vector<int> DemoRemoteService::askwynEnabledBrands() const
{
  return service_->askwynEnabledBrands();
}

// Only ids of service.json (checked when it was read) become parts of a path.
std::optional<std::string> DemoRemoteService::askwynPageAddress(const std::string& bookId,
                                                                const std::string& setId) const
{
  const auto* book = service_->book(bookId);
  if (!book || !book->askwyn ||
      std::ranges::none_of(book->askwyn->sets, [&](const auto& set) { return set.id == setId; }))
    return std::nullopt;
  const auto page = service_->file("askwyn/" + book->id + "/" + setId + ".html");
  return page ? std::optional(DemoService::fileAddress(*page)) : std::nullopt;
}

std::optional<std::string> DemoRemoteService::askwynProgressAddress(const std::string& bookId,
                                                                    const std::map<std::string, int>& states) const
{
  const auto* book = service_->book(bookId);
  const auto page = service_->file("askwyn/progress.html");
  if (!book || !page)
    return std::nullopt;
  std::string list;
  if (book->askwyn)
    for (const auto& set : book->askwyn->sets) {
      const auto state = states.find(set.id);
      list += (list.empty() ? "" : ",") + set.id + ":" + std::to_string(state == states.end() ? 0 : state->second);
    }
  return DemoService::fileAddress(*page) + "?book=" + book->id + "&states=" + list;
}
