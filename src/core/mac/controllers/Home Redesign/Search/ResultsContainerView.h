#pragma once

#include "platform/appkit/app/DeclarativeView.h"

#include <memory>
#include <string>
#include <vector>

// The declarative search page's results: its placeholder text over the content, title
// and partial-results screens. It keeps the results it is given but does not show them
// yet.
class ResultsContainerView : public DeclarativeView {
public:
  ResultsContainerView(std::vector<std::string> titleResults, std::vector<std::string> contentResults)
      : titleResults(std::move(titleResults)), contentResults(std::move(contentResults))
  {
  }

  std::shared_ptr<NSView> makeView(HostingContext& context) override;

  const std::vector<std::string> titleResults;
  const std::vector<std::string> contentResults;
};
