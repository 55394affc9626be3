#pragma once

#include "platform/foundation/Task.h"

#include <memory>
#include <string>

class LibraryCoordinator;
class NSImage;
struct LocationsClient;

// The home screen's feature blocks: five that lead to a page of the library window,
// then three that lead to reader help. The two My Library variants share title, icon
// and identity and differ in their body.
enum class FeatureBlocks {
  explore,
  search,
  myLibraryTovarin,
  myLibraryBranded,
  favorites,
  learnWhileYouListen,
  studyYourWay,
  customizeExperience,
};

// Localised.
std::string title(FeatureBlocks block);
std::string body(FeatureBlocks block);
// From the image catalogue.
std::shared_ptr<NSImage> icon(FeatureBlocks block);
// The block's identity: its title.
std::string id(FeatureBlocks block);
// Leads to a page of the library window rather than to reader help.
bool isLibraryBlock(FeatureBlocks block);

// A library block selects its page of the library window through the coordinator's
// library model (nothing without either); a reader-help block opens its help page in
// the browser when the locations client yields an address. Never fails.
Task<> performAction(FeatureBlocks block, std::shared_ptr<LibraryCoordinator> libraryCoordinator,
                     LocationsClient locations);
