#pragma once

#include "core/mac/controllers/Reader/PanelCardViewController.h"

#include <functional>
#include <memory>

class NSAttributedString;

// The frame of the workbook panel: a card with a shadow on the panel's background, a
// header with the title and a close button, and a content area that shows one child
// at a time, with a progress indicator while the panel is being filled. Its owner
// gives it the title and the close action and tells it what to show. Main thread.
class WorkbookViewController : public PanelCardViewController {
public:
  explicit WorkbookViewController(const NSCoder& coder) : PanelCardViewController(coder) {}

  void loadView() override;
  void viewDidLoad() override;

  virtual void configure(const NSAttributedString& title, std::function<void()> closeMethod);
  // Replaces the child shown in the content area.
  virtual void show(const std::shared_ptr<NSViewController>& viewController);
  virtual void bindCloseButton() { bindClose(); }
  // The close button takes the keyboard focus 1.0 s later, if the panel is in a window then.
  void focusCloseButtonSoon();
};
