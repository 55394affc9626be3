#pragma once

#include "core/mac/controllers/Reader/Search/ResultItemCellView.h"
#include "platform/appkit/text/NSAttributedString.h"
#include "platform/appkit/views/weak.h"

#include <memory>
#include <string>

class BasicTextField;
class ButtonWithImageSpace;
class NSLayoutConstraint;

// A bookmark found by a search: its chapter as a button with the bookmark icon, its
// page label at the right, the current-hit bar and a line under the row. The pointer
// over the row tints it. The title's height follows the row's width when the row is
// resized. Main thread.
class BookmarkMatchItemCellView : public ResultItemCellView {
public:
  static constexpr const char* identifier = "BookmarkMatchItemCellView";

  explicit BookmarkMatchItemCellView(NSRect frame = {});
  explicit BookmarkMatchItemCellView(const NSCoder& coder);

  static std::shared_ptr<BookmarkMatchItemCellView> makeWithViews();

  virtual void configure(const std::string& title, const NSAttributedString::Attributes& titleAttributes,
                         const std::string& pageLabel, bool isCurrentPage, bool showBottomLine,
                         Callback actionMethod, Callback tabMethod, Callback backtabMethod, Callback resizedMethod);
  virtual void fitTitleHeight();

  std::shared_ptr<ButtonWithImageSpace> titleButton() const { return titleButton_.get(); }
  std::shared_ptr<NSLayoutConstraint> titleButtonHeightConstraint() const { return titleButtonHeightConstraint_.get(); }
  std::shared_ptr<BasicTextField> pageLabel() const { return pageLabel_.get(); }

private:
  virtual void bindInputs();
  void widthChanged() override;

  weak<ButtonWithImageSpace> titleButton_;
  weak<NSLayoutConstraint> titleButtonHeightConstraint_;
  weak<BasicTextField> pageLabel_;
  std::string titleText_;
  NSAttributedString::Attributes titleAttributes_;
  std::string pageLabelText_;
};
