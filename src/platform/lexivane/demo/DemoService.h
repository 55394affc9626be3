#pragma once

#include "platform/lexivane/demo/DemoAccount.h"
#include "platform/lexivane/demo/DemoBook.h"
#include "platform/lexivane/demo/DemoHighlighter.h"

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class DemoServiceField;

// The simulated remote service: accounts, books, collections, shared highlighters and
// service locations, read from <folder>/service.json. Loading validates everything a
// later step would trust (ids used in file names, paths, cross references) and throws
// DemoServiceError naming the first bad field; unknown fields are ignored.
class DemoService {
public:
  static DemoService load(const std::string& directory);
  // A book's study questions as service.json describes them (the book's "askwyn"
  // member), read and checked as load() reads them.
  static DemoBook::Askwyn readAskwyn(const std::string& json);
  // The demo service shipped with the application's resources.
  static std::string shippedDirectory();
  // The base of the update feeds in a demo folder, the nightly-build base of this edition:
  // the file: URL of its updates/ folder, ending in "/". An edition's feed is this base,
  // the edition's appcast identifier and "/appcast.xml".
  static std::string updateFeedBase(const std::string& directory);

  const std::string& directory() const;

  const std::map<std::string, int>& brandKeys() const;
  double latencySeconds() const;
  double downloadRate() const; // bytes per second
  const std::vector<int>& askwynEnabledBrands() const;

  // The raw entries of service.locations, keyed by getter name.
  const std::map<std::string, std::string>& locations() const;
  // The entry as an address: a page of the demo folder becomes its file: URL (keeping
  // its query and fragment), anything else is answered as written; "" when missing.
  std::string locationAddress(const std::string& getterName) const;

  const std::vector<DemoAccount>& accounts() const;
  const DemoAccount* account(std::string_view id) const;
  const std::vector<DemoHighlighter>& highlighters() const;
  const DemoHighlighter* highlighter(std::string_view guid) const;
  const std::vector<DemoBook>& books() const;
  const DemoBook* book(std::string_view id) const;

  std::string bookFile(const DemoBook& book) const;
  // A regular file inside the demo folder (covers, study-question pages); none when the
  // path is missing or would leave the folder.
  std::optional<std::string> file(const std::string& relativePath) const;
  std::optional<std::string> coverFile(std::string_view bookId) const;
  // The file: URL of a file.
  static std::string fileAddress(const std::string& path);

  // For tests: the next call of the flashcard service fails with this message, once.
  static void failNextFlashcardCall(std::string message);
  // The injected failure, taken up (none when there is none).
  static std::optional<std::string> takeFlashcardFailure();

  // Developer switches of the environment, counted from the start of the run:
  //   LEXIVANE_DEMO_DOWNLOAD_FAILURES=N  the first N book downloads break off halfway,
  //                                      as a book with simulateFailureAt 0.5 and
  //                                      failureCode 503 in service.json does;
  //   LEXIVANE_DEMO_DOWNLOAD_DROPS=N     the first N book downloads end halfway without
  //                                      the book and without an error, as a transfer
  //                                      the service closes early;
  //   LEXIVANE_DEMO_SIGNIN_FAILURES=N    the sign-in page cannot be shown the first N
  //                                      times it is opened;
  //   LEXIVANE_DEMO_FLASHCARD_FAILURES=N the first N changes to flashcards (decks and
  //                                      cards added, changed or removed, marks) fail
  //                                      as the flashcard service not answering.
  // N is a whole number; anything else leaves the switch off. Each call takes up one
  // failure: true while there was one left.
  static bool takeDownloadFailure();
  static bool takeDownloadDrop();
  static bool takeSignInFailure();
  static bool takeFlashcardChangeFailure();

  // Changes made while the service runs (see DemoRemoteService). An unknown account or
  // book throws std::invalid_argument and changes nothing.
  // Adds a book the service serves to the end of an account's library; false when the
  // account has it already.
  bool addBookToAccount(std::string_view accountId, std::string_view bookId);
  // The book's version goes up by one and is returned: its last number grows ("3" gives
  // "4", "2.9" gives "2.10"); a version that ends in no number gets ".1".
  std::string raiseBookVersion(std::string_view bookId);

private:
  DemoService() = default;
  void readSettings(const DemoServiceField& settings);
  void readRecords(const DemoServiceField& root);

  std::string directory_;
  std::map<std::string, int> brandKeys_;
  double latencySeconds_ = 0.2;
  double downloadRate_ = 1'000'000;
  std::vector<int> askwynEnabledBrands_;
  std::map<std::string, std::string> locations_;
  std::vector<DemoAccount> accounts_;
  std::vector<DemoHighlighter> highlighters_;
  std::vector<DemoBook> books_;
};
