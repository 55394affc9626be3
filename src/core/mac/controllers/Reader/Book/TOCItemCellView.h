#pragma once

#include "core/mac/ui/tables/BasicOutlineView.h"
#include "core/mac/ui/tables/BasicTableCellView.h"
#include "platform/appkit/text/NSAttributedString.h"
#include "platform/appkit/views/weak.h"
#include "platform/reactive/AnyCancellable.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

class BasicBox;
class BasicView;
class DisclosureButton;
class NSBox;
class NSFont;
class NSLayoutConstraint;
class TOCButton;

// One row of the reader's table of contents: an indented area with an optional
// chevron, the title with its page label, the bar that marks the reader's entry
// and a line along the bottom. The row knows nothing of the book; its owner
// configures it with texts, geometry and callbacks, and the row reports presses
// and keys back.
class TOCItemCellView : public BasicTableCellView, public BasicOutlineChapterProtocol {
public:
  using Attributes = NSAttributedString::Attributes;
  using Callback = std::function<void()>;
  using ToggleCallback = std::function<void(const std::shared_ptr<DisclosureButton>&)>;

  static constexpr const char* identifier = "TOCItemCellView";

  explicit TOCItemCellView(NSRect frame = {});
  explicit TOCItemCellView(const NSCoder& coder);

  // The row with its views and constraints in place, as the outline makes it.
  static std::shared_ptr<TOCItemCellView> makeWithViews();

  struct Callbacks {
    Callback actionMethod;
    ToggleCallback toggleExpandedMethod;
    Callback tabMethod;
    Callback backtabMethod;
    Callback downArrowMethod;
    Callback upArrowMethod;
  };

  // Starts the row over: callbacks, texts, colours, subscriptions and hover
  // tracking. `disclosureState` is none for an entry without sub-entries, else
  // whether it is open.
  virtual void configure(const std::string& title, const Attributes& titleAttributes, std::shared_ptr<NSFont> titleFont,
                         const std::string& pageLabel, const Attributes& pageLabelAttributes, CGFloat indentation,
                         CGFloat height, bool isCurrent, std::optional<bool> disclosureState, Callbacks callbacks);
  void setDisclosureState(bool expanded) override;
  virtual void updateTitleHeight();
  virtual void updateDisclosureLabels();
  // Sizes the title button to the row and keeps the chevron level with the
  // middle of the title block. Done in layout rather than in drawing, so that
  // no size changes while painting.
  void layout() override;

  std::shared_ptr<BasicView> theView() const { return theView_.get(); }
  std::shared_ptr<BasicView> innerView() const { return innerView_.get(); }
  std::shared_ptr<NSLayoutConstraint> innerViewLeadingConstraint() const { return innerViewLeadingConstraint_.get(); }
  std::shared_ptr<DisclosureButton> disclosureButton() const { return disclosureButton_.get(); }
  std::shared_ptr<NSLayoutConstraint> disclosureButtonTopConstraint() const
  {
    return disclosureButtonTopConstraint_.get();
  }
  std::shared_ptr<NSLayoutConstraint> disclosureButtonLeadingConstraint() const
  {
    return disclosureButtonLeadingConstraint_.get();
  }
  std::shared_ptr<TOCButton> titleButton() const { return titleButton_.get(); }
  std::shared_ptr<NSLayoutConstraint> titleButtonLeadingConstraint() const
  {
    return titleButtonLeadingConstraint_.get();
  }
  std::shared_ptr<NSLayoutConstraint> titleButtonHeightConstraint() const { return titleButtonHeightConstraint_.get(); }
  std::shared_ptr<NSLayoutConstraint> titleButtonTrailingConstraint() const
  {
    return titleButtonTrailingConstraint_.get();
  }
  std::shared_ptr<BasicBox> currentPageLine() const { return currentPageLine_.get(); }
  std::shared_ptr<NSLayoutConstraint> currentPageViewWidthConstraint() const
  {
    return currentPageViewWidthConstraint_.get();
  }
  std::shared_ptr<NSBox> bottomLine() const { return bottomLine_.get(); }
  std::shared_ptr<NSLayoutConstraint> bottomLineLeadingConstraint() const { return bottomLineLeadingConstraint_.get(); }

  const std::string& titleText() const { return titleText_; }
  const std::string& pageLabel() const { return pageLabel_; }

private:
  void setDefaults();
  void bindInputs();
  void titleActivated();
  void disclosurePressed();
  bool isExpanded() const;
  void rowHeightChanged();
  // The pointer over the title: the content area on the hover ground, the title, page
  // label and chevron drawn so that they stand out on it.
  void setTitleHovered(bool hovered);
  // The chevron's hover look while the pointer is over it or over the title.
  void showChevronHover();

  weak<BasicView> theView_;
  weak<BasicView> innerView_;
  weak<NSLayoutConstraint> innerViewLeadingConstraint_;
  weak<DisclosureButton> disclosureButton_;
  weak<NSLayoutConstraint> disclosureButtonTopConstraint_;
  weak<NSLayoutConstraint> disclosureButtonLeadingConstraint_;
  weak<TOCButton> titleButton_;
  weak<NSLayoutConstraint> titleButtonLeadingConstraint_;
  weak<NSLayoutConstraint> titleButtonHeightConstraint_;
  weak<NSLayoutConstraint> titleButtonTrailingConstraint_;
  weak<BasicBox> currentPageLine_;
  weak<NSLayoutConstraint> currentPageViewWidthConstraint_;
  weak<NSBox> bottomLine_;
  weak<NSLayoutConstraint> bottomLineLeadingConstraint_;

  Callbacks callbacks_;
  std::string titleText_;
  Attributes titleAttributes_;
  std::shared_ptr<NSFont> titleFont_;
  std::string pageLabel_;
  Attributes pageLabelAttributes_;
  bool titleHovered_ = false;
  bool chevronHovered_ = false;
  Cancellables subscriptions_;
};
