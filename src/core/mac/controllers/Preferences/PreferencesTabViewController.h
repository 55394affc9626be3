#pragma once

#include "platform/appkit/graphics/AppKitTypes.h"
#include "platform/appkit/text/NSAttributedString.h"
#include "platform/appkit/views/NSViewController.h"
#include "platform/appkit/views/weak.h"
#include "platform/reactive/AnyCancellable.h"

#include <functional>
#include <memory>
#include <string>

class BasicBox;
class BasicButton;
class BasicTextField;
class BasicView;
class NSImage;
class NSLayoutConstraint;
class NSMutableParagraphStyle;
class PreferencesTabProtocol;

// One tab of a horizontal tab bar: its title as text or, when the bar is narrow, as a
// tinted icon; the selected tab in the link colour with a line under it; an optional
// "New" tag until the tab is first selected. A press only reports the tab's index to
// the bar, on the next turn; the bar decides the selection.
class PreferencesTabViewController : public NSViewController {
public:
  static constexpr CGFloat iconWidth = 21;
  static constexpr CGFloat titlePadding = 5;
  static constexpr CGFloat spacing = 4;
  static constexpr CGFloat tagPadding = 8;

  explicit PreferencesTabViewController(const NSCoder& coder);
  ~PreferencesTabViewController() override;

  void loadView() override;
  void viewDidLoad() override;

  virtual void bindButton();
  // Sizes the tag to its text; the tag's width.
  virtual CGFloat updateTagWidth();
  virtual void notifyDelegate();
  virtual void configure(const std::shared_ptr<PreferencesTabProtocol>& delegate, int tabIndex, int numberOfTabs,
                         const std::string& title, const std::shared_ptr<NSImage>& image,
                         const std::shared_ptr<NSViewController>& viewController,
                         std::function<void()> haveClickedNewItem, bool useBackgroundColor);
  virtual void setSelected(bool selected);
  virtual CGFloat requiredWidth(bool usingIcons);
  virtual void setUsingIcons(bool usingIcons);

  std::shared_ptr<BasicView> theView() const { return theView_; }
  std::shared_ptr<BasicButton> button() const { return button_.get(); }
  std::shared_ptr<NSLayoutConstraint> buttonWidthConstraint() const { return buttonWidthConstraint_.get(); }
  std::shared_ptr<BasicView> tagView() const { return tagView_.get(); }
  std::shared_ptr<BasicBox> bottomLine() const { return bottomLine_.get(); }
  std::shared_ptr<NSViewController> viewController() const { return viewController_.lock(); }
  bool usingIcons() const { return usingIcons_; }
  int tabIndex() const { return tabIndex_; }

private:
  std::string tooltip(bool selected) const;

  std::shared_ptr<BasicView> theView_;
  weak<BasicButton> button_;
  weak<NSLayoutConstraint> buttonWidthConstraint_;
  weak<BasicView> tagView_;
  weak<NSLayoutConstraint> tagViewWidthConstraint_;
  weak<BasicTextField> tagTextField_;
  weak<BasicBox> bottomLine_;
  std::function<void()> haveClickedNewItem_;
  std::shared_ptr<NSImage> focusedImage_;
  std::shared_ptr<NSImage> nonFocusedImage_;
  NSAttributedString focusedAttrStr_;
  NSAttributedString nonFocusedAttrStr_;
  std::weak_ptr<NSViewController> viewController_;
  const std::shared_ptr<NSMutableParagraphStyle> paragraphCenteredStyle_;
  std::weak_ptr<PreferencesTabProtocol> preferencesTabDelegate_;
  bool usingIcons_ = false;
  int tabIndex_ = 0;
  int numberOfTabs_ = 0;
  Cancellables subscriptions_;
};
