#pragma once

#include "platform/appkit/app/DeclarativeView.h"

#include <memory>
#include <string>
#include <vector>

// The declarative library search page: the search header over the intro, or, once
// searched, the no-results screen or the results container. It takes its three inputs
// once and hands nothing back.
class SearchView : public DeclarativeView {
public:
  SearchView(std::vector<std::string> titleResults, std::vector<std::string> contentResults, bool haveSearched)
      : titleResults(std::move(titleResults)), contentResults(std::move(contentResults)), haveSearched(haveSearched)
  {
  }

  std::shared_ptr<NSView> makeView(HostingContext& context) override;

  const std::vector<std::string> titleResults;
  const std::vector<std::string> contentResults;
  const bool haveSearched;

private:
  // Made with an empty search text the first time the page is made, then kept.
  std::shared_ptr<class SearchHeaderView> header_;
};
