#pragma once

#include "platform/appkit/views/NSViewController.h"
#include "platform/appkit/views/weak.h"

#include <memory>

class BasicView;
class NSImageView;
class NSTextField;

// The in-book search intro screen: a heading that invites a term, a line on what book
// search does and one illustrated line per kind of result (keywords, figures, workbook
// items). Static; the images are decoration that assistive technologies pass over.
class SearchNullScreenViewController : public NSViewController {
public:
  explicit SearchNullScreenViewController(const NSCoder& coder);

  void loadView() override;
  void viewDidLoad() override;

  std::shared_ptr<BasicView> theView() const { return theView_; }
  std::shared_ptr<NSTextField> headerTextField() const { return headerTextField_.get(); }
  std::shared_ptr<NSTextField> instructionsTextField() const { return instructionsTextField_.get(); }
  std::shared_ptr<NSImageView> keywordImageView() const { return keywordImageView_.get(); }
  std::shared_ptr<NSTextField> keywordTextField() const { return keywordTextField_.get(); }
  std::shared_ptr<NSImageView> figureImageView() const { return figureImageView_.get(); }
  std::shared_ptr<NSTextField> figureTextField() const { return figureTextField_.get(); }
  std::shared_ptr<NSImageView> workbookImageView() const { return workbookImageView_.get(); }
  std::shared_ptr<NSTextField> workbookTextField() const { return workbookTextField_.get(); }

private:
  std::shared_ptr<BasicView> theView_;
  weak<NSTextField> headerTextField_;
  weak<NSTextField> instructionsTextField_;
  weak<NSImageView> keywordImageView_;
  weak<NSTextField> keywordTextField_;
  weak<NSImageView> figureImageView_;
  weak<NSTextField> figureTextField_;
  weak<NSImageView> workbookImageView_;
  weak<NSTextField> workbookTextField_;
};
