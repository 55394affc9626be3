#pragma once

#include "platform/appkit/views/NSView.h"

#include <memory>
#include <string>
#include <vector>

class NSImage;

// What a print job prints: one page per page image, each under a framed band with the
// disclaimer near the top of the printable area, the image filling the rest. It lives
// in no window, paginates itself while a print operation runs, and draws in the light
// appearance whatever the screen's, since it draws on paper.
class PrinterView : public NSView {
public:
  explicit PrinterView(NSRect frame = {});
  explicit PrinterView(const NSCoder& coder);

  // The pages to print, from the first page on.
  void configure(std::vector<std::shared_ptr<NSImage>> images, std::string disclaimer);

  // One page per image over the running operation's printable area; false, leaving
  // everything as it was, when no operation runs.
  bool knowsPageRange(NSRange& range) override;
  NSRect rectForPage(long page) override;
  void draw(NSRect dirtyRect) override;

  // The page's parts, from pageRect.
  NSRect bandRect() const;
  NSRect disclaimerRect() const;
  NSRect imageRect() const;

  NSRect pageRect() const { return pageRect_; }
  long currentPage() const { return currentPage_; }
  const std::string& disclaimer() const { return disclaimer_; }
  const std::vector<std::shared_ptr<NSImage>>& images() const { return images_; }

  static constexpr CGFloat disclaimerHeight = 30;
  static constexpr CGFloat borderAboveDisclaimer = 14;
  static constexpr CGFloat leftRightBorder = 10;

private:
  NSRect pageRect_{};
  long currentPage_ = 0;
  std::string disclaimer_;
  std::vector<std::shared_ptr<NSImage>> images_;
};
