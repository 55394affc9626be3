#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// One book the demo service serves, as service.json describes it. The optional texts
// override or complete what the package itself says.
struct DemoBook {
  struct AskwynSet {
    std::string id;
    std::string type;
    std::string subType;
    int contentsCount = 0;
    std::string location;
  };
  struct Askwyn {
    std::string version;
    std::string createdAt;
    bool disabledByPublisher = false;
    std::vector<AskwynSet> sets;
  };

  std::string id;
  std::string file; // relative to the demo folder, confined to it
  std::string version;
  std::int64_t sizeBytes = 0;
  std::string sha256; // lower-case hex
  std::optional<std::string> title;
  std::optional<std::string> titleNoEdition;
  std::optional<std::string> author;
  std::optional<int> edition;
  std::optional<std::string> resourceKind;
  std::optional<std::string> publisher;
  std::optional<std::string> publicationPlace;
  std::optional<std::string> course;
  bool hasAccessibilityClaims = false;
  bool contentControls = false;
  std::optional<double> downloadRate;
  std::optional<double> simulateFailureAt; // fraction of the file after which the download fails
  int failureCode = 0;
  std::optional<Askwyn> askwyn;

  bool isPdf() const;
};
