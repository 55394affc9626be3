#pragma once

#include "core/mac/ui/images/BasicImageView.h"
#include "platform/reactive/AnyCancellable.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class BasicView;
class BookViewModel;

// Sits on a book's cover and follows the book's download state by itself once
// configured: hidden while the book is in the cloud, a progress ring with a stop
// square while it downloads (the cover under a veil), a check mark once it is on the
// device. The progress is kept in the tooltip and spoken at most every 5 seconds.
class DownloadProgressImageView : public BasicImageView {
public:
  explicit DownloadProgressImageView(NSRect frame = {});
  explicit DownloadProgressImageView(const NSCoder& coder);

  static constexpr CGFloat squareDiameter = 6;
  const std::shared_ptr<NSColor>& fillColor() const { return fillColor_; }
  const std::shared_ptr<NSColor>& emptyColor() const { return emptyColor_; }
  std::shared_ptr<BookViewModel> bookViewModel() const { return bookViewModel_.lock(); }
  const std::string& toolTipString() const { return toolTipString_; }
  // Monotonic nanoseconds of the main scheduler's clock.
  std::optional<std::int64_t> lastAnnounceTime() const { return lastAnnounceTime_; }
  // Degrees: 360 × (1 − progress).
  CGFloat endAngle() const { return endAngle_; }
  std::shared_ptr<BasicView> coverBlurFilterView() const { return coverBlurFilterView_.lock(); }

  // Both are held weakly; each call ends the subscription of the one before.
  virtual void configure(const std::shared_ptr<BookViewModel>& bookViewModel,
                         const std::shared_ptr<BasicView>& coverBlurFilterView);
  virtual void setDownloadingAppearance();
  virtual void showInCloud();
  virtual void showDownloaded();
  // Also called by the cards when a download starts, so that the ring shows at once.
  virtual void showDownloading();
  virtual void observeDownload();
  virtual void setToolTipHidden(bool hidden);
  virtual void setProgress(float progress);
  virtual void reset();
  virtual void updateProgressTooltip(float progress);

  void draw(NSRect dirtyRect) override;

private:
  void setDefaults();

  std::shared_ptr<NSColor> fillColor_;
  std::shared_ptr<NSColor> emptyColor_;
  std::weak_ptr<BookViewModel> bookViewModel_;
  std::vector<AnyCancellable> subscriptions_;
  std::string toolTipString_;
  std::optional<std::int64_t> lastAnnounceTime_;
  CGFloat endAngle_ = 0;
  std::weak_ptr<BasicView> coverBlurFilterView_;
};
