#pragma once

#include "platform/appkit/graphics/AppKitTypes.h"

#include <functional>
#include <memory>
#include <string>

class NSPrintInfo;
class QPageLayout;
class QPainter;

namespace detail {

// Paper that pages are painted on, one after another.
class PrintDevice {
public:
  virtual ~PrintDevice() = default;
  // The painter of the current page; its origin is the paper's top-left corner.
  virtual QPainter& painter() = 0;
  // Device units per point of paper.
  virtual double unitsPerPoint() const = 0;
  // Moves on to a fresh page; false when the device failed.
  virtual bool newPage() = 0;
  // Ends the document; a job that did not complete leaves no output where the
  // device can take it back.
  virtual void finish(bool completed) = 0;
};

// What answers the panels and takes the pages: the desktop's printer dialog and
// printer, or the test support's print target.
class PrintBackend {
public:
  virtual ~PrintBackend() = default;
  // The print panel: the user's choices go into the info; false when cancelled.
  virtual bool runPrintPanel(NSPrintInfo& info, const std::string& jobTitle) = 0;
  // Without a panel: the printer's printable area for the paper of the info.
  virtual void describePrinter(NSPrintInfo& info) = 0;
  // Opens the document on the paper of the info; none when the printer cannot be used.
  virtual std::unique_ptr<PrintDevice> open(const NSPrintInfo& info, const std::string& jobTitle) = 0;
  // The progress panel: shown before the first page, told after each one; a false
  // answer means the user cancelled there.
  virtual void showProgress(const std::string& jobTitle, long pageCount) = 0;
  virtual bool pageDone(long done, long pageCount) = 0;
  virtual void hideProgress() = 0;
};

// The stand-in's side of printing that backends need.
class PrintSession {
public:
  using Factory = std::function<std::unique_ptr<PrintBackend>()>;
  // Test support installs where jobs go under test.
  static void installTestBackend(Factory factory);
  // The desktop's printer when live, the installed target under test (none there
  // fails the test).
  static std::unique_ptr<PrintBackend> makeBackend();

  static void setUnprintableEdges(NSPrintInfo& info, NSEdgeInsets edges);
  // The paper of the info as Qt describes it, with the info's margins.
  static QPageLayout pageLayout(const NSPrintInfo& info);
  // The resolution pages are painted at: the screen's logical one, which fonts are
  // sized for.
  static int paintingDpi();
  static NSEdgeInsets unprintableEdges(const NSPrintInfo& info);

  // The progress panel's line for a page.
  static std::string progressText(long page, long pageCount);
};

} // namespace detail
