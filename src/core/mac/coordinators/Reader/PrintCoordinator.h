#pragma once

#include "core/mac/coordinators/Coordinator.h"
#include "core/shared/dependencies/UserServiceClient.h"
#include "platform/dependencies/Dependency.h"
#include "platform/lexivane/base/JQBookLocation.h"
#include "platform/reactive/DisposeBag.h"

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

class BookViewModel;
class JQPageLabelCollection;
class NSStoryboard;
class PercentBasedPrintViewController;
class PopupWindows;
class PrintToastViewController;
class ViewerBookViewController;

// Printing of one reader window: whether its book can be printed (asked by the toolbar
// and the book menu), the reader's last place and page labels, the print page, one print
// job with its toast per request, and the one error sheet of printing. The book container
// makes and owns it; everybody else holds it weakly. Main thread only.
class PrintCoordinator : public Coordinator, public std::enable_shared_from_this<PrintCoordinator> {
public:
  using PageLabels = std::vector<std::pair<std::string, std::optional<JQBookLocation>>>;

  PrintCoordinator(const std::shared_ptr<BookViewModel>& bookViewModel,
                   const std::shared_ptr<ViewerBookViewController>& lexivaneBookVC, PageLabels pageLabels);
  ~PrintCoordinator() override;

  // Works out whether the book can be printed, then follows the reader's place.
  void start() override;
  // The reader's page-label list, each time the reader publishes it.
  void setPageLabels(PageLabels pageLabels);
  virtual void bindLocationUpdates();
  // Opens the print page, or says why printing cannot start.
  virtual void showPrintPage();
  std::string printTooltip() const { return printTooltip_; }
  bool canPrint() const { return canPrint_; }
  // Starts one print job of the labels as chosen; several may run at once.
  virtual void printPages(const std::string& fromPage, const std::string& toPage);
  // The one error sheet of printing, on a later turn, titled "Printing failed".
  static void showPrintError(const std::string& message);
  // Forgets a job's toast once it is done with.
  void removePrintToast(const std::shared_ptr<PrintToastViewController>& toast);
  void setUpPrintAvailability();

  const std::vector<std::shared_ptr<PrintToastViewController>>& printToastVCs() const { return printToastVCs_; }
  const std::shared_ptr<PopupWindows>& currentPopup() const { return currentPopup_; }
  const std::optional<JQBookLocation>& lastLocation() const { return lastLocation_; }
  const PageLabels& pageLabels() const { return pageLabels_; }
  // The print page, made on first use and kept.
  const std::shared_ptr<PercentBasedPrintViewController>& percentPrintPageVC();

private:
  NSStoryboard& printStoryboard();
  void applyPageLabelCollection(const std::shared_ptr<JQPageLabelCollection>& collection);
  void storeLastLocation(const JQBookLocation& location) { lastLocation_ = location; }
  std::string disclaimer() const;

  std::vector<std::shared_ptr<PrintToastViewController>> printToastVCs_;
  std::shared_ptr<NSStoryboard> printStoryboard_;
  DisposeBag pageLabelsDisposeBag_;
  std::weak_ptr<BookViewModel> bookViewModel_;
  std::weak_ptr<ViewerBookViewController> lexivaneBookVC_;
  std::shared_ptr<PopupWindows> currentPopup_;
  bool canPrint_ = false;
  std::string printTooltip_;
  std::optional<JQBookLocation> lastLocation_;
  DisposeBag disposeBag_;
  PageLabels pageLabels_;
  DEPENDENCY(UserServiceClient, userService_);
  std::shared_ptr<PercentBasedPrintViewController> percentPrintPageVC_;
};
