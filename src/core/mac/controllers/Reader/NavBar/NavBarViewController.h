#pragma once

#include "platform/appkit/views/NSViewController.h"
#include "platform/lexivane/base/JQBookLocation.h"

#include <optional>
#include <string>
#include <utility>
#include <vector>

// The reader's navigation bar. An early form: it keeps the paginated state and the
// page labels it is given; paging does nothing until the bar is built.
class NavBarViewController : public NSViewController {
public:
  using PageLabels = std::vector<std::pair<std::string, std::optional<JQBookLocation>>>;

  NavBarViewController();

  // True turns the viewer's page at once; false lets the bar's own rule decide.
  virtual void nextPage(bool viewerPageOnly);
  virtual void previousPage();
  virtual void updatePageLabels(const PageLabels& pageLabels);

  bool isPaginated = false;
  const PageLabels& pageLabels() const { return pageLabels_; }

private:
  PageLabels pageLabels_;
};
