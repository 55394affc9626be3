#pragma once

#include "platform/appkit/views/NSViewController.h"
#include "platform/appkit/views/weak.h"

#include <memory>
#include <string>

class NSMutableAttributedString;
class NSTextField;

// The figure viewer's keyboard shortcuts: a heading and four lines in which the keys
// are bold. Scene "KeyboardHelpViewController" of the "FigureViewer" storyboard,
// shown in a transient popover.
class KeyboardHelpViewController : public NSViewController {
public:
  explicit KeyboardHelpViewController(const NSCoder& coder);
  ~KeyboardHelpViewController() override;

  void loadView() override;
  void viewDidLoad() override;

  // Sets the first occurrence of the text in bold; nothing when it does not occur.
  void boldFirstOccurrence(const std::string& text, NSMutableAttributedString& description);

  std::shared_ptr<NSTextField> headerLabel() const { return headerLabel_.get(); }
  std::shared_ptr<NSTextField> descriptionLabel() const { return descriptionLabel_.get(); }

private:
  weak<NSTextField> headerLabel_;
  weak<NSTextField> descriptionLabel_;
};
