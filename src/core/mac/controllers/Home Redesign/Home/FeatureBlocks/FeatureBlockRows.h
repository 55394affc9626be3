#pragma once

#include "core/mac/controllers/Home Redesign/Home/FeatureBlocks/FeatureBlocks.h"

#include <optional>
#include <string>
#include <vector>

// What a row of feature blocks says and shows, in both forms of the row. Absent
// inputs count as false.
struct FeatureBlockRowInputs {
  bool readAndStudy = false;
  std::optional<bool> haveBooks;
  std::optional<bool> hasExplore;
  std::optional<bool> showTovarinStore;
};

// Localised.
std::string rowHeader(const FeatureBlockRowInputs& inputs);
std::string rowDescription(const FeatureBlockRowInputs& inputs);
// The read-and-study row always shows the three reader-help blocks; the library row
// shows three blocks in the AppKit form and two in the declarative one.
std::vector<FeatureBlocks> rowBlocks(const FeatureBlockRowInputs& inputs, bool declarative);
