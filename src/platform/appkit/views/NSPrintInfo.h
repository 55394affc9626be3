#pragma once

#include "platform/appkit/graphics/AppKitTypes.h"
#include "platform/foundation/NSObject.h"

#include <memory>

class NSPrintOperation;
namespace detail {
class PrintSession;
}

enum class NSPaperOrientation { portrait = 0, landscape = 1 };
enum class NSPrintingPaginationMode { automatic = 0, fit = 1, clip = 2 };

// The settings of a print job, in points (1/72 inch). A new one describes US Letter
// with the platform's default margins on a printer that cannot reach the outer
// quarter inch; the print panel replaces paper, orientation and printable area with
// what the user chose. The paper size follows the orientation (wider than high in
// landscape).
class NSPrintInfo : public NSObject {
public:
  NSPrintInfo();

  // The settings that printing a view uses unless it is given others. Under test a
  // fresh one before each test.
  static std::shared_ptr<NSPrintInfo> shared();
  static void setShared(std::shared_ptr<NSPrintInfo> printInfo);
  std::shared_ptr<NSPrintInfo> copy() const;

  NSSize paperSize() const { return paperSize_; }
  void setPaperSize(NSSize size);
  CGFloat topMargin() const { return margins_.top; }
  void setTopMargin(CGFloat margin) { margins_.top = margin; }
  CGFloat bottomMargin() const { return margins_.bottom; }
  void setBottomMargin(CGFloat margin) { margins_.bottom = margin; }
  CGFloat leftMargin() const { return margins_.left; }
  void setLeftMargin(CGFloat margin) { margins_.left = margin; }
  CGFloat rightMargin() const { return margins_.right; }
  void setRightMargin(CGFloat margin) { margins_.right = margin; }
  NSPaperOrientation orientation() const { return orientation_; }
  // Turns the paper: width and height swap when the orientation changes.
  void setOrientation(NSPaperOrientation orientation);
  NSPrintingPaginationMode horizontalPagination() const { return horizontalPagination_; }
  void setHorizontalPagination(NSPrintingPaginationMode mode) { horizontalPagination_ = mode; }
  NSPrintingPaginationMode verticalPagination() const { return verticalPagination_; }
  void setVerticalPagination(NSPrintingPaginationMode mode) { verticalPagination_ = mode; }

  // The part of the paper the printer can print on, with the origin at the paper's
  // bottom-left corner.
  NSRect imageablePageBounds() const;

private:
  friend class detail::PrintSession;
  // The edges of the paper the printer cannot reach, as the chosen printer says.
  NSEdgeInsets unprintableEdges() const { return unprintable_; }
  void setUnprintableEdges(NSEdgeInsets edges) { unprintable_ = edges; }

  NSSize paperSize_{612, 792};
  NSEdgeInsets margins_{90, 72, 90, 72};
  NSEdgeInsets unprintable_{18, 18, 18, 18};
  NSPaperOrientation orientation_ = NSPaperOrientation::portrait;
  NSPrintingPaginationMode horizontalPagination_ = NSPrintingPaginationMode::automatic;
  NSPrintingPaginationMode verticalPagination_ = NSPrintingPaginationMode::automatic;
};
