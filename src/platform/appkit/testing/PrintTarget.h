#pragma once

#include "platform/appkit/graphics/AppKitTypes.h"
#include "platform/appkit/testing/FrameCapture.h"

#include <functional>
#include <string>
#include <vector>

class NSPrintInfo;

// Where print jobs go under test and what their panels answer. Pages are kept as
// images (one pixel per point unless set) or written to a PDF file; the printer
// cannot reach the outer quarter inch of the paper unless set otherwise. A print
// panel with no answer queued, or an answer left unused at the end of a test, fails
// the test. Everything starts afresh before each test.
class PrintTarget {
public:
  struct Job {
    std::string title;
    bool printPanelShown = false;
    bool progressPanelShown = false;
    // The progress panel's line as each page began.
    std::vector<std::string> progressTexts;
    long pagesPrinted = 0;
    bool completed = false;
    // Kept when printing to images.
    std::vector<FrameCapture> pages;
  };

  static void printToImages(double pixelsPerPoint = 1);
  // The file is written when a job completes; a cancelled job leaves none.
  static void printToPDF(std::string path);
  static void setUnprintableEdges(NSEdgeInsets edges);

  // Answers of the print panel, in order. A script may change the settings as the
  // user would in the panel, and answers true to print.
  static void answerPrintPanel(std::function<bool(NSPrintInfo& info)> script);
  static void pressPrint();
  static void pressCancel();
  // The progress panel's Cancel, pressed once that page has printed.
  static void cancelAfterPage(long page);

  static const std::vector<Job>& jobs();
};
