#pragma once

#include "support/TemporaryDirectory.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <string>

// A temporary demo folder holding a small, valid service: two books, two accounts, one
// shared highlighter. Tests change `document` and call write() before loading.
class DemoServiceTestFolder {
public:
  DemoServiceTestFolder()
  {
    std::filesystem::create_directories(path() / "books");
    std::filesystem::create_directories(path() / "pages");
    writeFile("books/first.epub", "first");
    writeFile("books/second.pdf", "second");
    writeFile("pages/help.html", "<p>help</p>");
  }
  // The demo folder sits one level down so that tests can place files beside it.
  std::filesystem::path path() const { return root_.path() / "demo"; }
  const std::filesystem::path& outside() const { return root_.path(); }

  void writeFile(const std::string& relative, const std::string& content) const
  {
    std::ofstream(path() / relative, std::ios::binary) << content;
  }
  void write() const { writeFile("service.json", document.dump(2)); }

  nlohmann::json document = nlohmann::json::parse(R"json({
    "formatVersion": 1,
    "service": {
      "brandKeys": {"jqt": 0},
      "latencySeconds": 0.5,
      "downloadRate": 2000,
      "locations": {
        "getUserHelpUrl": "pages/help.html",
        "getExploreUrl": "pages/help.html?demo=1",
        "getOnlineUrl": "https://example.org/online",
        "getSupportEmail": "help@example.org"
      },
      "askwyn": {"enabledBrands": [0]}
    },
    "books": [
      {"id": "978-1", "file": "books/first.epub", "version": "2", "sizeBytes": 5,
       "sha256": "a0f1490a20d0211c997b44bc357e1972deab8ae3c4d1bd3f8ed6a8e8b0f6a1b2",
       "askwyn": {"sets": [{"id": "set-1", "location": "epubcfi(/6/4[c1]!/4:0)"}]}},
      {"id": "978-2", "file": "books/second.pdf", "version": "1", "sizeBytes": 6,
       "sha256": "0000000000000000000000000000000000000000000000000000000000000000"}
    ],
    "highlighters": [
      {"guid": "h-1", "ownerName": "Ana", "label": "Notes", "color": 3,
       "highlights": [{"book": "978-1", "start": "epubcfi(/6/4[c1]!/4:0)",
                       "end": "epubcfi(/6/4[c1]!/4:9)", "text": "beginning"}]}
    ],
    "accounts": [
      {"id": "robin", "guid": "g-1", "email": "robin@example.org",
       "books": [{"id": "978-1", "acquiredOn": "2023-04-01"}, {"id": "978-2"}],
       "collections": [{"id": "c-1", "name": "Course", "kind": 1, "books": ["978-1"]}],
       "subscribedHighlighters": ["h-1"],
       "askwynStates": {"978-1": {"set-1": 1}}},
      {"id": "sam", "guid": "g-2", "email": "sam@example.org"}
    ]
  })json");

private:
  TemporaryDirectory root_{"demo-service"};
};
