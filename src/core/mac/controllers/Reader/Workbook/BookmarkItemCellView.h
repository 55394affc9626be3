#pragma once

#include "core/mac/ui/tables/BasicTableCellView.h"
#include "platform/appkit/text/NSAttributedString.h"
#include "platform/appkit/views/weak.h"
#include "platform/reactive/AnyCancellable.h"

#include <functional>
#include <memory>
#include <string>

class BasicBox;
class BasicButton;
class BasicTextField;
class BasicView;
class ButtonWithImageSpace;
class NSImage;
class NSLayoutConstraint;

// One row of the workbook's bookmark list: the chapter title as a button with the
// bookmark icon, the page label, the current-page mark, a line under the row, and a
// delete button whose icon shows only while the row is hovered or focused. The row
// holds no model: its list configures it with texts and callbacks, and rows are reused,
// so each configure replaces everything an earlier one installed. Main thread.
class BookmarkItemCellView : public BasicTableCellView {
public:
  using Callback = std::function<void()>;
  using Attributes = NSAttributedString::Attributes;

  static constexpr const char* identifier = "BookmarkItemCellView";
  static constexpr CGFloat rowHeight = 56;
  static constexpr CGFloat deleteIconSize = 34;

  explicit BookmarkItemCellView(NSRect frame = {});
  explicit BookmarkItemCellView(const NSCoder& coder);

  // The row with its views and constraints in place, as the table makes it.
  static std::shared_ptr<BookmarkItemCellView> makeWithViews();

  virtual void configure(const std::string& title, const Attributes& titleAttributes, const std::string& pageLabel,
                         bool showBottomLine, bool isCurrentPage, Callback actionMethod, Callback deleteMethod,
                         Callback tabMethod, Callback backtabMethod, Callback resizedMethod);
  virtual void updateTitleHeight();
  virtual void setDeleteHovered(bool hovered);
  virtual void setRowHovered(bool hovered);
  virtual void bindEvents();
  virtual void showAsCurrentPage();
  virtual void clearCurrentPage();

  // Sizes the title to the row's width; done in layout so that nothing changes size
  // while the row paints.
  void layout() override;
  void updateLayer() override;

  std::shared_ptr<BasicView> theView() const { return theView_.get(); }
  std::shared_ptr<ButtonWithImageSpace> titleButton() const { return titleButton_.get(); }
  std::shared_ptr<NSLayoutConstraint> titleButtonHeightConstraint() const { return titleButtonHeightConstraint_.get(); }
  std::shared_ptr<BasicButton> deleteButton() const { return deleteButton_.get(); }
  std::shared_ptr<BasicTextField> pageLabel() const { return pageLabel_.get(); }
  std::shared_ptr<BasicBox> currentPageLine() const { return currentPageLine_.get(); }
  std::shared_ptr<BasicBox> bottomLine() const { return bottomLine_.get(); }

  const std::string& titleText() const { return titleText_; }
  const std::string& pageLabelText() const { return pageLabelText_; }
  const std::string& labelText() const { return labelText_; }
  const Attributes& titleAttributes() const { return titleAttributes_; }
  double hoverDelay() const { return hoverDelay_; }
  const std::shared_ptr<NSImage>& deleteImage() const { return deleteImage_; }
  const std::shared_ptr<NSImage>& hovereddeleteImage() const { return hovereddeleteImage_; }

private:
  void setDefaults();
  void rebuildDeleteImages();
  static std::shared_ptr<NSImage> makeDeleteImage(bool hovered);
  void updateTrackingAreas();

  weak<BasicView> theView_;
  weak<ButtonWithImageSpace> titleButton_;
  weak<NSLayoutConstraint> titleButtonHeightConstraint_;
  weak<BasicButton> deleteButton_;
  weak<BasicTextField> pageLabel_;
  weak<BasicBox> currentPageLine_;
  weak<BasicBox> bottomLine_;
  Callback actionMethod_;
  Callback deleteMethod_;
  Callback tabMethod_;
  Callback backtabMethod_;
  Callback resizedMethod_;
  std::string titleText_;
  Attributes titleAttributes_;
  std::string pageLabelText_;
  double hoverDelay_ = 0;
  std::shared_ptr<NSImage> deleteImage_;
  std::shared_ptr<NSImage> hovereddeleteImage_;
  std::string labelText_;
  Cancellables subscriptions_;
};
