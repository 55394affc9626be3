#pragma once

#include "platform/foundation/Date.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// A book the remote service serves for download, as it describes it. The optional
// texts override or complete what the book's package says.
struct RemoteBook {
  std::string id;
  bool isPdf = false;
  std::string version;
  std::int64_t sizeBytes = 0;
  std::string sha256; // lower-case hex
  // The service's copy, which downloads copy from and which describes a book that is
  // not on the device.
  std::string filePath;
  std::optional<std::string> coverPath; // a PNG cover of its own
  std::optional<std::string> title;
  std::optional<std::string> titleNoEdition;
  std::optional<std::string> author;
  std::optional<int> edition;
  std::optional<std::string> resourceKind;
  std::optional<std::string> publisher;
  std::optional<std::string> publicationPlace;
  std::optional<std::string> course;
  bool hasAccessibilityClaims = false;
  // The book carries its publisher's display defaults (the viewer's content controls).
  bool contentControls = false;
  double downloadRate = 1'000'000; // bytes per second
  // A download of this book fails once this fraction of it has arrived, with this code.
  std::optional<double> simulateFailureAt;
  int failureCode = 0;
  // A download of this book ends once this fraction of it has arrived, without the book
  // and without an error, as a transfer the service closes early.
  std::optional<double> simulateDropAt;
  // The book's study questions (RemoteService::askwyn).
  struct AskwynSet {
    std::string id; // [A-Za-z0-9][A-Za-z0-9._-]*
    std::string type;
    std::string subType;
    int contentsCount = 0;
    std::string location;
  };
  struct Askwyn {
    std::string version;
    std::optional<Date> createdAt;
    bool disabledByPublisher = false;
    std::vector<AskwynSet> sets;
  };
};
