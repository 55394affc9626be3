#include "core/mac/controllers/Reader/Search/SearchResultScreens.h"

#include "core/mac/controllers/Reader/PlaceholderScreen.h"
#include "core/mac/ui/views/BasicView.h"
#include "platform/appkit/controls/NSTextField.h"
#include "platform/foundation/Localization.h"

namespace {

std::shared_ptr<BasicView> titled(const std::string& title)
{
  const auto screen = makePlaceholderScreen(340, 480);
  screen.title->setStringValue(title);
  return screen.root;
}

} // namespace

FigureResultsViewController::FigureResultsViewController(const NSCoder& coder) : NSViewController(coder) {}
void FigureResultsViewController::loadView() { setView(titled(NSLocalizedString("figures_tag"))); }
void FigureResultsViewController::configure(const std::shared_ptr<BookViewModel>&, const std::string& term,
                                            const std::shared_ptr<SearchCoordinator>&,
                                            const std::vector<FiguresInTOCItem>& items)
{
  searchTerm = term;
  figures = items;
  ++configured;
}

WorkbookResultsViewController::WorkbookResultsViewController(const NSCoder& coder) : NSViewController(coder) {}
void WorkbookResultsViewController::loadView() { setView(titled(NSLocalizedString("Workbook"))); }
void WorkbookResultsViewController::configure(const std::shared_ptr<BookViewModel>&,
                                              const std::vector<std::shared_ptr<WorkbookSearchHitViewModel>>& given,
                                              const std::shared_ptr<SearchCoordinator>&, const std::string& term)
{
  hits = given;
  searchTerm = term;
  ++configured;
}
