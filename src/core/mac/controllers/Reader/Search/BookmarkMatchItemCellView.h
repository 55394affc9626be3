#pragma once

#include "core/mac/ui/tables/BasicTableCellView.h"
#include "platform/appkit/text/NSAttributedString.h"
#include "platform/appkit/views/weak.h"
#include "platform/reactive/AnyCancellable.h"

#include <functional>
#include <memory>
#include <string>

class BasicBox;
class BasicTextField;
class BasicView;
class ButtonWithImageSpace;
class NSLayoutConstraint;

// A bookmark found by a search: its chapter as a button with the bookmark icon, its
// page label at the right, the current-hit bar and a line under the row. The pointer
// over the row tints it. The title's height follows the row's width when the row is
// resized. Main thread.
class BookmarkMatchItemCellView : public BasicTableCellView {
public:
  using Callback = std::function<void()>;

  static constexpr const char* identifier = "BookmarkMatchItemCellView";

  explicit BookmarkMatchItemCellView(NSRect frame = {});
  explicit BookmarkMatchItemCellView(const NSCoder& coder);

  static std::shared_ptr<BookmarkMatchItemCellView> makeWithViews();

  virtual void configure(const std::string& title, const NSAttributedString::Attributes& titleAttributes,
                         const std::string& pageLabel, bool isCurrentPage, bool showBottomLine,
                         Callback actionMethod, Callback tabMethod, Callback backtabMethod, Callback resizedMethod);
  virtual void fitTitleHeight();
  virtual void setCurrentPage();
  virtual void clearCurrentPage();
  void setFrame(NSRect frame) override;

  std::shared_ptr<BasicView> theView() const { return theView_.get(); }
  std::shared_ptr<ButtonWithImageSpace> titleButton() const { return titleButton_.get(); }
  std::shared_ptr<NSLayoutConstraint> titleButtonHeightConstraint() const { return titleButtonHeightConstraint_.get(); }
  std::shared_ptr<BasicTextField> pageLabel() const { return pageLabel_.get(); }
  std::shared_ptr<BasicBox> currentPageLine() const { return currentPageLine_.get(); }
  std::shared_ptr<BasicBox> bottomLine() const { return bottomLine_.get(); }
  const std::string& labelText() const { return labelText_; }

private:
  virtual void bindInputs();

  weak<BasicView> theView_;
  weak<ButtonWithImageSpace> titleButton_;
  weak<NSLayoutConstraint> titleButtonHeightConstraint_;
  weak<BasicTextField> pageLabel_;
  weak<BasicBox> currentPageLine_;
  weak<BasicBox> bottomLine_;
  Callback actionMethod_;
  Callback tabMethod_;
  Callback backtabMethod_;
  Callback resizedMethod_;
  std::string titleText_;
  NSAttributedString::Attributes titleAttributes_;
  std::string pageLabelText_;
  std::string labelText_;
  Cancellables subscriptions_;
};
