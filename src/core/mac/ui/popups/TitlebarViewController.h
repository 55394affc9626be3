#pragma once

#include "core/mac/ui/popups/PopupsProtocol.h"
#include "platform/appkit/views/NSViewController.h"
#include "platform/appkit/views/weak.h"

#include <memory>
#include <string>

class BasicBox;
class BasicTextField;
class BasicView;
class NSMenuItem;

// The frame of the framed popup styles: the title, a line under it and the caller's
// view controller below. Its window's own title bar is hidden. While the popup is key
// it answers closing, quitting and the confirm-on-quit preference. Scene
// "TitlebarViewController" of the "Common" storyboard.
class TitlebarViewController : public NSViewController, public PopupsViewController {
public:
  // Height of the title area above the contents.
  static constexpr CGFloat titleAreaHeight = 31;

  explicit TitlebarViewController(const NSCoder& coder);
  TitlebarViewController(std::optional<std::string> nibName, const Bundle* bundle);
  ~TitlebarViewController() override;

  void loadView() override;
  void viewDidLoad() override;
  // Embeds the content, sizes the frame to it and starts keyboard focus in it (when
  // no screen reader runs).
  void viewDidAppear() override;

  void configure(const std::string& title, const std::shared_ptr<NSViewController>& viewController);
  // The content's size plus the title area; the frame's own size without content.
  NSSize contentSize();
  // Kept, and handed on to the content when it is a popup screen too.
  void setPopupsDelegate(const std::shared_ptr<PopupsProtocol>& delegate) override;

  // Closes the window directly, without asking its delegate.
  void close(const std::any& sender);
  void toggleConfirmOnQuit(const std::any& sender);
  void quitApplication(const std::any& sender);
  std::optional<bool> validateMenuItem(NSMenuItem& item) override;

  std::shared_ptr<BasicView> theView() const { return theView_; }
  std::shared_ptr<BasicTextField> titleLabel() const { return titleLabel_.get(); }
  std::shared_ptr<BasicView> contentsView() const { return contentsView_.get(); }
  std::shared_ptr<BasicBox> lineBelowTitle() const { return lineBelowTitle_.get(); }
  std::shared_ptr<NSViewController> viewController() const { return viewController_.get(); }
  const std::string& subViewTitle() const { return subViewTitle_; }

private:
  void registerActions();

  std::shared_ptr<BasicView> theView_;
  weak<BasicTextField> titleLabel_;
  weak<BasicView> contentsView_;
  weak<BasicBox> lineBelowTitle_;
  std::weak_ptr<PopupsProtocol> popupsDelegate_;
  weak<NSViewController> viewController_;
  std::string subViewTitle_;
};
