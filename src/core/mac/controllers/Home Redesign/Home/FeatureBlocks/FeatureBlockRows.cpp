#include "core/mac/controllers/Home Redesign/Home/FeatureBlocks/FeatureBlockRows.h"

#include "platform/foundation/Localization.h"

std::string rowHeader(const FeatureBlockRowInputs& inputs)
{
  if (inputs.readAndStudy)
    return NSLocalizedString("Read & Study");
  return NSLocalizedString(inputs.haveBooks.value_or(false) ? "Enhance Your Experience" : "Get Started");
}

std::string rowDescription(const FeatureBlockRowInputs& inputs)
{
  if (inputs.readAndStudy)
    return NSLocalizedString("Learn how to use your reader to its full potential.");
  return NSLocalizedString(inputs.haveBooks.value_or(false) ? "Make the most of your study session."
                                                            : "Start building out your library with these helpful tools.");
}

std::vector<FeatureBlocks> rowBlocks(const FeatureBlockRowInputs& inputs, bool declarative)
{
  using enum FeatureBlocks;
  if (inputs.readAndStudy)
    return {learnWhileYouListen, studyYourWay, customizeExperience};
  const FeatureBlocks myLibrary = inputs.showTovarinStore.value_or(false) ? myLibraryTovarin : myLibraryBranded;
  const bool withExplore = inputs.hasExplore.value_or(false);
  const bool books = inputs.haveBooks.value_or(false);
  if (declarative) {
    if (withExplore)
      return {explore, books ? favorites : search};
    return books ? std::vector<FeatureBlocks>{search, favorites} : std::vector<FeatureBlocks>{myLibrary, search};
  }
  if (withExplore)
    return {myLibrary, explore, books ? favorites : search};
  return books ? std::vector<FeatureBlocks>{myLibrary, search, favorites}
               : std::vector<FeatureBlocks>{favorites, myLibrary, search};
}
