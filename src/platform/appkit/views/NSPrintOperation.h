#pragma once

#include "platform/foundation/NSObject.h"

#include <any>
#include <functional>
#include <memory>
#include <optional>
#include <string>

class NSPrintInfo;
class NSView;
class NSWindow;
namespace detail {
class PrintBackend;
}

// Prints a view: the print panel (unless switched off), then each page of the view
// drawn onto the paper with the progress panel up. The view paginates itself when
// its knowsPageRange: answers true (then rectForPage: and draw(_:) per page), else
// its bounds are cut into pages by the print info's pagination modes. While it runs
// it is NSPrintOperation::current(), and the view draws unflipped unless it is
// flipped itself, as on screen.
//
// On the desktop the panel is the printer dialog and output goes to the chosen
// printer (or file); under test both come from the print target of the test support.
class NSPrintOperation : public NSObject {
public:
  // With the shared print info, as NSView.print(_:) does.
  explicit NSPrintOperation(std::shared_ptr<NSView> view);
  NSPrintOperation(std::shared_ptr<NSView> view, std::shared_ptr<NSPrintInfo> printInfo);
  ~NSPrintOperation() override;

  // The operation running now; none outside printing.
  static std::shared_ptr<NSPrintOperation> current();

  std::shared_ptr<NSView> view() const { return view_; }
  std::shared_ptr<NSPrintInfo> printInfo() const { return printInfo_; }
  void setPrintInfo(std::shared_ptr<NSPrintInfo> printInfo);
  bool showsPrintPanel() const { return showsPrintPanel_; }
  void setShowsPrintPanel(bool shows) { showsPrintPanel_ = shows; }
  bool showsProgressPanel() const { return showsProgressPanel_; }
  void setShowsProgressPanel(bool shows) { showsProgressPanel_ = shows; }
  // The name the job carries to the printer; none means the view's window title, else
  // "Untitled".
  const std::optional<std::string>& jobTitle() const { return jobTitle_; }
  void setJobTitle(std::optional<std::string> title) { jobTitle_ = std::move(title); }
  // Runs the job to its end: true when it printed, false when the user cancelled in
  // either panel, the view had no page to print or the printer could not be opened.
  // An operation started while another runs does nothing and answers false;
  // NSView.print(_:) instead runs it once the running one (and those before it) ended.
  bool run();
  // Runs the job on the next turn of the main queue and then reports the outcome.
  // The window only names the document; the panels are application-modal.
  void runModal(const std::shared_ptr<NSWindow>& docWindow,
                std::function<void(NSPrintOperation& operation, bool success)> didRun);

private:
  bool runJob();
  std::string resolvedJobTitle() const;
  bool printPages(detail::PrintBackend& backend);

  std::shared_ptr<NSView> view_;
  std::shared_ptr<NSPrintInfo> printInfo_;
  bool showsPrintPanel_ = true;
  bool showsProgressPanel_ = true;
  std::optional<std::string> jobTitle_;
};
