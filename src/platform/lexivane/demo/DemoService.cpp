#include "platform/lexivane/demo/DemoService.h"

#include "platform/foundation/Bundle.h"
#include "platform/foundation/TestHooks.h"
#include "platform/lexivane/remote/RemoteService.h"
#include "platform/lexivane/demo/DemoServiceError.h"
#include "platform/lexivane/demo/DemoServiceField.h"

#include <nlohmann/json.hpp>

#include <QString>
#include <QUrl>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <limits>
#include <regex>
#include <stdexcept>
#include <set>
#include <sstream>
#include <utility>

namespace fs = std::filesystem;

namespace {

constexpr long long maxInt = 2'147'483'647;

// Empty result, with `problem` set, for a path that may not be used.
fs::path resolveInside(const fs::path& root, const std::string& relative, std::string& problem)
{
  if (relative.empty())
    problem = "must not be empty";
  else if (relative.front() == '/')
    problem = "must be a path inside the demo folder, not an absolute path";
  else if (relative.find('\\') != std::string::npos)
    problem = "must separate folders with /";
  else if (std::ranges::any_of(fs::path(relative), [](const fs::path& part) { return part == ".."; }))
    problem = "must not leave the demo folder";
  if (!problem.empty())
    return {};
  std::error_code error;
  auto resolved = fs::weakly_canonical(root / relative, error);
  const auto inside = resolved.lexically_relative(root);
  if (error || inside.empty() || *inside.begin() == "..") {
    problem = "leaves the demo folder";
    return {};
  }
  return resolved;
}

fs::path confinedFile(const fs::path& root, const DemoServiceField& field)
{
  std::string problem;
  auto path = resolveInside(root, field.text(), problem);
  if (problem.empty() && !fs::is_regular_file(path))
    problem = "no such file in the demo folder";
  if (!problem.empty())
    field.fail(problem);
  return path;
}

bool hasScheme(const std::string& text)
{
  static const std::regex scheme("^[A-Za-z][A-Za-z0-9+.-]*:");
  return std::regex_search(text, scheme);
}

void checkLocation(const fs::path& root, const std::string& getter, const DemoServiceField& field)
{
  const auto value = field.text();
  if (value.empty())
    return;
  if (getter == "getSupportEmail") {
    static const std::regex address("^(mailto:)?[^@\\s/:]+@[^@\\s/:]+$");
    if (!std::regex_match(value, address))
      field.fail("expected an e-mail address");
    return;
  }
  static const std::regex allowed("^(https?://|mailto:|lexivane-demo:)");
  if (std::regex_search(value, allowed))
    return;
  if (hasScheme(value))
    field.fail("expected an https address or a page of the demo folder");
  std::string problem;
  resolveInside(root, value.substr(0, value.find_first_of("?#")), problem);
  if (!problem.empty())
    field.fail(problem);
}

void checkIsoDate(const DemoServiceField& field, const std::string& value)
{
  static const std::regex date(R"(^\d{4}-\d{2}-\d{2}(T\d{2}:\d{2}(:\d{2}(\.\d+)?)?(Z|[+-]\d{2}:\d{2})?)?$)");
  if (!value.empty() && !std::regex_match(value, date))
    field.fail("expected an ISO 8601 date");
}

std::string bookId(const DemoServiceField& field)
{
  auto id = field.text();
  if (!RemoteService::isValidBookId(id))
    field.fail("\"" + id + "\" is not a valid id (letters, digits, '.', '_' and '-', starting with a letter or digit)");
  return id;
}

std::optional<std::string> optionalText(const DemoServiceField& parent, const char* key)
{
  if (auto member = parent.optional(key))
    return member->text();
  return std::nullopt;
}

std::optional<double> optionalPositive(const DemoServiceField& parent, const char* key)
{
  auto member = parent.optional(key);
  if (!member)
    return std::nullopt;
  const auto value = member->number();
  if (value <= 0)
    member->fail("must be greater than 0");
  return value;
}

void requireUnique(std::set<std::string>& seen, const std::string& key, const DemoServiceField& field)
{
  if (!seen.insert(key).second)
    field.fail("\"" + key + "\" appears twice");
}

DemoBook::Askwyn readAskwyn(const DemoServiceField& field)
{
  DemoBook::Askwyn askwyn;
  askwyn.version = field.text("version", "");
  askwyn.createdAt = field.text("createdAt", "");
  if (auto createdAt = field.optional("createdAt"))
    checkIsoDate(*createdAt, askwyn.createdAt);
  askwyn.disabledByPublisher = field.boolean("disabledByPublisher", false);
  std::set<std::string> ids;
  for (const auto& entry : field.elements("sets")) {
    DemoBook::AskwynSet set;
    set.id = bookId(entry["id"]); // set ids name the set's page file
    requireUnique(ids, set.id, entry["id"]);
    set.type = entry.text("type", "assessments");
    set.subType = entry.text("subType", "");
    if (auto count = entry.optional("contentsCount"))
      set.contentsCount = static_cast<int>(count->integer(0, maxInt));
    set.location = entry["location"].nonEmptyText();
    askwyn.sets.push_back(std::move(set));
  }
  return askwyn;
}

void readFailureSimulation(const DemoServiceField& field, DemoBook& book)
{
  const auto at = field.optional("simulateFailureAt");
  if (!at)
    return;
  book.simulateFailureAt = at->number();
  if (*book.simulateFailureAt < 0 || *book.simulateFailureAt >= 1)
    at->fail("must be a fraction from 0 up to (not including) 1");
  book.failureCode = static_cast<int>(field["failureCode"].integer(100, 599));
}

DemoBook readBook(const fs::path& root, const DemoServiceField& field)
{
  DemoBook book;
  book.id = bookId(field["id"]);
  const auto file = field["file"];
  confinedFile(root, file);
  book.file = file.text();
  book.version = field["version"].nonEmptyText();
  book.sizeBytes = field["sizeBytes"].integer(0, std::numeric_limits<long long>::max());
  book.sha256 = field["sha256"].text();
  static const std::regex hex("^[0-9a-f]{64}$");
  if (!std::regex_match(book.sha256, hex))
    field["sha256"].fail("expected 64 lower-case hexadecimal digits");
  book.title = optionalText(field, "title");
  book.titleNoEdition = optionalText(field, "titleNoEdition");
  book.author = optionalText(field, "author");
  if (auto edition = field.optional("edition"))
    book.edition = static_cast<int>(edition->integer(0, maxInt));
  book.resourceKind = optionalText(field, "resourceKind");
  book.publisher = optionalText(field, "publisher");
  book.publicationPlace = optionalText(field, "publicationPlace");
  book.course = optionalText(field, "course");
  book.hasAccessibilityClaims = field.boolean("hasAccessibilityClaims", false);
  book.contentControls = field.boolean("contentControls", false);
  book.downloadRate = optionalPositive(field, "downloadRate");
  readFailureSimulation(field, book);
  if (auto askwyn = field.optional("askwyn"))
    book.askwyn = readAskwyn(*askwyn);
  return book;
}

struct Catalogue {
  std::set<std::string> books;
  std::set<std::string> highlighters;

  void requireBook(const DemoServiceField& field, const std::string& id) const
  {
    if (!books.contains(id))
      field.fail("unknown book \"" + id + "\"");
  }
};

DemoHighlighter readHighlighter(const Catalogue& catalogue, const DemoServiceField& field)
{
  DemoHighlighter highlighter;
  highlighter.guid = field["guid"].nonEmptyText();
  highlighter.ownerName = field.text("ownerName", "");
  highlighter.label = field.text("label", "");
  if (auto color = field.optional("color"))
    highlighter.color = static_cast<int>(color->integer(0, maxInt));
  for (const auto& entry : field.elements("highlights")) {
    DemoHighlighter::Highlight highlight;
    highlight.book = entry["book"].text();
    catalogue.requireBook(entry["book"], highlight.book);
    highlight.start = entry["start"].nonEmptyText();
    highlight.end = entry["end"].nonEmptyText();
    highlight.text = entry.text("text", "");
    highlight.note = entry.text("note", "");
    highlighter.highlights.push_back(std::move(highlight));
  }
  return highlighter;
}

std::vector<DemoAccount::LibraryEntry> readLibrary(const Catalogue& catalogue, const DemoServiceField& field)
{
  std::vector<DemoAccount::LibraryEntry> library;
  std::set<std::string> seen;
  for (const auto& entry : field.elements("books")) {
    const auto id = entry["id"];
    DemoAccount::LibraryEntry book{id.text(), entry.text("acquiredOn", "")};
    catalogue.requireBook(id, book.id);
    requireUnique(seen, book.id, id);
    if (auto acquiredOn = entry.optional("acquiredOn"))
      checkIsoDate(*acquiredOn, book.acquiredOn);
    library.push_back(std::move(book));
  }
  return library;
}

DemoAccount::Collection readCollection(const DemoAccount& account, const DemoServiceField& field)
{
  DemoAccount::Collection collection;
  collection.id = field["id"].nonEmptyText();
  collection.name = field["name"].nonEmptyText();
  collection.kind = static_cast<int>(field["kind"].integer(0, DemoAccount::favoritesKind));
  for (const auto& entry : field.elements("books")) {
    auto id = entry.text();
    const bool owned = std::ranges::any_of(account.books, [&](const auto& book) { return book.id == id; });
    if (!owned)
      entry.fail("\"" + id + "\" is not in the account's library");
    if (std::ranges::find(collection.books, id) == collection.books.end())
      collection.books.push_back(std::move(id));
  }
  return collection;
}

// Every account has a kind-2 collection named "Favorites", first among kind 2.
void ensureFavorites(DemoAccount& account)
{
  auto& collections = account.collections;
  const auto isFavoriteKind = [](const auto& c) { return c.kind == DemoAccount::favoritesKind; };
  auto favorites = std::ranges::find_if(collections, [&](const auto& c) { return isFavoriteKind(c) && c.name == "Favorites"; });
  DemoAccount::Collection moved;
  if (favorites != collections.end()) {
    moved = std::move(*favorites);
    collections.erase(favorites);
  } else {
    moved = {"favorites", "Favorites", DemoAccount::favoritesKind, {}};
    for (int suffix = 2; std::ranges::any_of(collections, [&](const auto& c) { return c.id == moved.id; }); ++suffix)
      moved.id = "favorites-" + std::to_string(suffix);
  }
  collections.insert(std::ranges::find_if(collections, isFavoriteKind), std::move(moved));
}

std::vector<DemoAccount::FlashcardDeck> readDecks(const DemoServiceField& field)
{
  std::vector<DemoAccount::FlashcardDeck> decks;
  for (const auto& entry : field.elements("flashcardDecks")) {
    DemoAccount::FlashcardDeck deck{entry["title"].nonEmptyText(), entry.text("isbn", ""), {}};
    for (const auto& card : entry.elements("cards"))
      deck.cards.push_back({card["front"].text(), card["back"].text()});
    decks.push_back(std::move(deck));
  }
  return decks;
}

std::map<std::string, std::map<std::string, int>> readAskwynStates(const Catalogue& catalogue,
                                                                   const DemoServiceField& field)
{
  std::map<std::string, std::map<std::string, int>> states;
  const auto member = field.optional("askwynStates");
  if (!member)
    return states;
  for (const auto& [book, sets] : member->members()) {
    catalogue.requireBook(sets, book);
    for (const auto& [set, state] : sets.members())
      states[book][set] = static_cast<int>(state.integer(0, 3));
  }
  return states;
}

DemoAccount readAccount(const Catalogue& catalogue, const DemoServiceField& field)
{
  DemoAccount account;
  account.id = field["id"].nonEmptyText();
  account.guid = field["guid"].nonEmptyText();
  account.email = field["email"].nonEmptyText();
  account.firstName = field.text("firstName", "");
  account.lastName = field.text("lastName", "");
  account.isReferenceUser = field.boolean("isReferenceUser", false);
  account.hasExplore = field.boolean("hasExplore", false);
  account.askwynEnabled = field.boolean("askwynEnabled", false);
  account.books = readLibrary(catalogue, field);
  std::set<std::string> collectionIds;
  for (const auto& entry : field.elements("collections")) {
    account.collections.push_back(readCollection(account, entry));
    requireUnique(collectionIds, account.collections.back().id, entry["id"]);
  }
  ensureFavorites(account);
  for (const auto& entry : field.elements("subscribedHighlighters")) {
    auto guid = entry.text();
    if (!catalogue.highlighters.contains(guid))
      entry.fail("unknown highlighter \"" + guid + "\"");
    account.subscribedHighlighters.push_back(std::move(guid));
  }
  account.flashcardDecks = readDecks(field);
  account.askwynStates = readAskwynStates(catalogue, field);
  return account;
}

nlohmann::json parseText(const std::string& text)
{
  try {
    return nlohmann::json::parse(text);
  } catch (const nlohmann::json::exception& error) {
    // Syntax errors and numbers no double holds ("1e400") alike.
    throw DemoServiceError("", std::string("is not valid JSON: ") + error.what());
  }
}

nlohmann::json parseFile(const fs::path& file)
{
  std::ifstream stream(file, std::ios::binary);
  if (!stream)
    throw DemoServiceError("", "cannot be read from " + file.string());
  std::ostringstream text;
  text << stream.rdbuf();
  return parseText(text.str());
}

template <class T>
const T* findBy(const std::vector<T>& items, std::string_view key, std::string T::* member)
{
  const auto found = std::ranges::find_if(items, [&](const T& item) { return item.*member == key; });
  return found == items.end() ? nullptr : &*found;
}

} // namespace

DemoBook::Askwyn DemoService::readAskwyn(const std::string& json)
{
  const auto value = parseText(json);
  return ::readAskwyn(DemoServiceField(value, "askwyn"));
}

DemoService DemoService::load(const std::string& directory)
{
  std::error_code error;
  DemoService service;
  const auto folder = fs::canonical(directory, error);
  if (error || !fs::is_directory(folder))
    throw DemoServiceError("", "the demo folder " + directory + " does not exist");
  service.directory_ = folder.string();
  const auto document = parseFile(folder / "service.json");
  const DemoServiceField root(document, "");
  if (root["formatVersion"].integer(0, maxInt) != 1)
    root["formatVersion"].fail("unsupported version (this build reads version 1)");
  service.readSettings(root["service"]);
  service.readRecords(root);
  return service;
}

void DemoService::readSettings(const DemoServiceField& settings)
{
  if (auto keys = settings.optional("brandKeys"))
    for (const auto& [brand, key] : keys->members())
      brandKeys_[brand] = static_cast<int>(key.integer(0, maxInt));
  if (auto latency = settings.optional("latencySeconds")) {
    latencySeconds_ = latency->number();
    if (latencySeconds_ < 0 || latencySeconds_ > 60)
      latency->fail("must be between 0 and 60 seconds");
  }
  downloadRate_ = optionalPositive(settings, "downloadRate").value_or(downloadRate_);
  if (auto locations = settings.optional("locations"))
    for (const auto& [getter, value] : locations->members()) {
      checkLocation(directory_, getter, value);
      locations_[getter] = value.text();
    }
  if (auto askwyn = settings.optional("askwyn"))
    for (const auto& brand : askwyn->elements("enabledBrands"))
      askwynEnabledBrands_.push_back(static_cast<int>(brand.integer(0, maxInt)));
}

// Books first, then highlighters: accounts refer to both.
void DemoService::readRecords(const DemoServiceField& root)
{
  Catalogue catalogue;
  for (const auto& entry : root["books"].elements()) {
    books_.push_back(readBook(directory_, entry));
    requireUnique(catalogue.books, books_.back().id, entry["id"]);
  }
  for (const auto& entry : root.elements("highlighters")) {
    highlighters_.push_back(readHighlighter(catalogue, entry));
    requireUnique(catalogue.highlighters, highlighters_.back().guid, entry["guid"]);
  }
  std::set<std::string> accountIds, guids;
  for (const auto& entry : root["accounts"].elements()) {
    accounts_.push_back(readAccount(catalogue, entry));
    requireUnique(accountIds, accounts_.back().id, entry["id"]);
    requireUnique(guids, accounts_.back().guid, entry["guid"]);
  }
  if (accounts_.empty())
    root["accounts"].fail("at least one account is needed");
}

std::string DemoService::shippedDirectory()
{
  return (fs::path(Bundle::main().resourcePath()) / "demo-service").string();
}

std::string DemoService::updateFeedBase(const std::string& directory)
{
  std::error_code error;
  auto folder = fs::weakly_canonical(fs::absolute(directory) / "updates", error);
  if (error)
    folder = fs::absolute(directory) / "updates";
  return QUrl::fromLocalFile(QString::fromStdString(folder.string())).toString(QUrl::FullyEncoded).toStdString() + "/";
}

const std::string& DemoService::directory() const
{
  return directory_;
}

const std::map<std::string, int>& DemoService::brandKeys() const
{
  return brandKeys_;
}

double DemoService::latencySeconds() const
{
  return latencySeconds_;
}

double DemoService::downloadRate() const
{
  return downloadRate_;
}

const std::vector<int>& DemoService::askwynEnabledBrands() const
{
  return askwynEnabledBrands_;
}

const std::map<std::string, std::string>& DemoService::locations() const
{
  return locations_;
}

std::string DemoService::locationAddress(const std::string& getterName) const
{
  const auto found = locations_.find(getterName);
  if (found == locations_.end() || found->second.empty())
    return "";
  const auto& value = found->second;
  if (getterName == "getSupportEmail" || hasScheme(value))
    return value;
  const auto split = std::min(value.find_first_of("?#"), value.size());
  const auto page = QUrl::fromLocalFile(QString::fromStdString((fs::path(directory_) / value.substr(0, split)).string()));
  return page.toString(QUrl::FullyEncoded).toStdString() + value.substr(split);
}

const std::vector<DemoAccount>& DemoService::accounts() const
{
  return accounts_;
}

const DemoAccount* DemoService::account(std::string_view id) const
{
  return findBy(accounts_, id, &DemoAccount::id);
}

const std::vector<DemoHighlighter>& DemoService::highlighters() const
{
  return highlighters_;
}

const DemoHighlighter* DemoService::highlighter(std::string_view guid) const
{
  return findBy(highlighters_, guid, &DemoHighlighter::guid);
}

const std::vector<DemoBook>& DemoService::books() const
{
  return books_;
}

const DemoBook* DemoService::book(std::string_view id) const
{
  return findBy(books_, id, &DemoBook::id);
}

std::string DemoService::bookFile(const DemoBook& book) const
{
  return (fs::path(directory_) / book.file).string();
}

std::optional<std::string> DemoService::file(const std::string& relativePath) const
{
  std::string problem;
  auto path = resolveInside(directory_, relativePath, problem);
  if (!problem.empty() || !fs::is_regular_file(path))
    return std::nullopt;
  return path.string();
}

std::optional<std::string> DemoService::coverFile(std::string_view bookId) const
{
  if (!RemoteService::isValidBookId(bookId))
    return std::nullopt;
  return file("covers/" + std::string(bookId) + ".png");
}

bool DemoService::addBookToAccount(std::string_view accountId, std::string_view bookId)
{
  const auto found = std::ranges::find_if(accounts_, [&](const DemoAccount& a) { return a.id == accountId; });
  if (found == accounts_.end())
    throw std::invalid_argument("The demo service has no account \"" + std::string(accountId) + "\"");
  if (!book(bookId))
    throw std::invalid_argument("The demo service has no book \"" + std::string(bookId) + "\"");
  if (std::ranges::any_of(found->books, [&](const auto& entry) { return entry.id == bookId; }))
    return false;
  found->books.push_back({std::string(bookId), ""});
  return true;
}

std::string DemoService::raiseBookVersion(std::string_view bookId)
{
  const auto found = std::ranges::find_if(books_, [&](const DemoBook& b) { return b.id == bookId; });
  if (found == books_.end())
    throw std::invalid_argument("The demo service has no book \"" + std::string(bookId) + "\"");
  auto& version = found->version;
  const auto digits = version.find_last_not_of("0123456789") + 1; // npos + 1 == 0: all digits
  if (digits == version.size()) {
    version += ".1";
    return version;
  }
  // Decimal increment of the trailing digits, growing by a digit when they are all nines.
  auto position = version.size();
  while (position > digits && version[position - 1] == '9')
    version[--position] = '0';
  if (position == digits)
    version.insert(digits, "1");
  else
    ++version[position - 1];
  return version;
}

std::string DemoService::fileAddress(const std::string& path)
{
  return QUrl::fromLocalFile(QString::fromStdString(path)).toString(QUrl::FullyEncoded).toStdString();
}

namespace {

std::optional<std::string>& flashcardFailure()
{
  static auto& failure = TestHooks::clearedBeforeEachTest(*new std::optional<std::string>);
  return failure;
}

} // namespace

void DemoService::failNextFlashcardCall(std::string message)
{
  flashcardFailure() = std::move(message);
}

std::optional<std::string> DemoService::takeFlashcardFailure()
{
  return std::exchange(flashcardFailure(), std::nullopt);
}

namespace {

// The count a switch holds: digits only, else none.
int countInEnvironment(const char* variable)
{
  const char* value = std::getenv(variable);
  if (!value || !*value || std::strlen(value) > 6 || std::strspn(value, "0123456789") != std::strlen(value))
    return 0;
  return std::atoi(value);
}

// The failures of each switch taken up so far in this run.
struct SwitchedFailures {
  int downloads = 0;
  int downloadDrops = 0;
  int signIns = 0;
  int flashcardChanges = 0;
};

SwitchedFailures& switchedFailures()
{
  static auto& taken = TestHooks::clearedBeforeEachTest(*new SwitchedFailures);
  return taken;
}

bool takeSwitchedFailure(const char* variable, int& taken)
{
  if (taken >= countInEnvironment(variable))
    return false;
  ++taken;
  return true;
}

} // namespace

bool DemoService::takeDownloadFailure()
{
  return takeSwitchedFailure("LEXIVANE_DEMO_DOWNLOAD_FAILURES", switchedFailures().downloads);
}

bool DemoService::takeDownloadDrop()
{
  return takeSwitchedFailure("LEXIVANE_DEMO_DOWNLOAD_DROPS", switchedFailures().downloadDrops);
}

bool DemoService::takeSignInFailure()
{
  return takeSwitchedFailure("LEXIVANE_DEMO_SIGNIN_FAILURES", switchedFailures().signIns);
}

bool DemoService::takeFlashcardChangeFailure()
{
  return takeSwitchedFailure("LEXIVANE_DEMO_FLASHCARD_FAILURES", switchedFailures().flashcardChanges);
}
