#pragma once

#include "platform/appkit/views/NSViewController.h"
#include "platform/appkit/views/weak.h"

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

class BasicScrollView;
class BasicView;
class NSImageView;
class NSTextField;

// The empty screen of a workbook tab: a heading, one line of instructions and a column
// of hints, each an icon beside a sentence, in a scroll view. Fixed content: the screen
// built on it gives its texts and icons once the view loads.
class IllustratedHintsViewController : public NSViewController {
public:
  struct Hint {
    const char* image;
    std::string text;
  };

  IllustratedHintsViewController(const NSCoder& coder, std::size_t hintCount);

  void loadView() override;

  std::shared_ptr<BasicScrollView> scrollView() const { return scrollView_.get(); }
  std::shared_ptr<BasicView> innerView() const { return innerView_.get(); }
  std::shared_ptr<NSTextField> headerTextField() const { return headerTextField_.get(); }
  std::shared_ptr<NSTextField> instructionsTextField() const { return instructionsTextField_.get(); }
  // The icon and sentence of the hint at the index, top first.
  std::shared_ptr<NSImageView> hintImageView(std::size_t index) const;
  std::shared_ptr<NSTextField> hintTextField(std::size_t index) const;

protected:
  // Clear backgrounds, the heading (spoken as a heading), the instructions and every
  // hint's sentence and icon tinted in the brand colour; one hint for each made. The
  // texts come localised.
  void showHints(const std::string& header, const std::string& instructions, const std::vector<Hint>& hints);

private:
  std::size_t hintCount_;
  weak<BasicScrollView> scrollView_;
  weak<BasicView> innerView_;
  weak<NSTextField> headerTextField_;
  weak<NSTextField> instructionsTextField_;
  std::vector<weak<NSImageView>> hintImageViews_;
  std::vector<weak<NSTextField>> hintTextFields_;
};
