#pragma once

#include "core/mac/ui/popups/PopupsProtocol.h"
#include "platform/appkit/views/NSViewController.h"
#include "platform/appkit/views/weak.h"
#include "platform/lexivane/base/JQBookLocation.h"
#include "platform/lexivane/content/JQAttributionFormatEnum.h"
#include "platform/reactive/AnyCancellable.h"

#include <memory>
#include <optional>
#include <string>

class BasicButton;
class BasicView;
class BookViewModel;
class NSBox;
class NSButton;
class NSImage;
class NSLayoutConstraint;
class NSTextField;

// The book's citation at the reader's last place in four styles, one tab each (the
// tab chosen stays chosen between showings). Copy puts the shown citation on the
// pasteboard; it is hidden while there is none. The owner sets the book and the
// application's title before use. Main thread.
class CitationViewController : public NSViewController, public PopupsViewController {
public:
  static constexpr const char* versionPlaceholder = "[Tovarin Libravo version]";

  explicit CitationViewController(const NSCoder& coder);

  void loadView() override;
  void viewDidLoad() override;
  void setPopupsDelegate(const std::shared_ptr<PopupsProtocol>& delegate) override { delegate_ = delegate; }

  int tabNumber(const std::shared_ptr<NSButton>& button) const;
  void selectTab(const std::shared_ptr<BasicButton>& button);
  void copyCitation(const std::string& text);
  virtual void populate(const std::optional<JQBookLocation>& location);

  std::weak_ptr<BookViewModel> bookViewModel;
  std::string appTitleAndVersion;

  std::shared_ptr<BasicButton> mlaButton() const { return mlaButton_.get(); }
  std::shared_ptr<BasicButton> apaButton() const { return apaButton_.get(); }
  std::shared_ptr<BasicButton> harvardButton() const { return harvardButton_.get(); }
  std::shared_ptr<BasicButton> vancouverButton() const { return vancouverButton_.get(); }
  std::shared_ptr<BasicButton> cancelButton() const { return cancelButton_.get(); }
  std::shared_ptr<BasicButton> copyButton() const { return copyButton_.get(); }
  std::shared_ptr<NSBox> tabContainerBox() const { return tabContainerBox_.get(); }
  std::shared_ptr<NSTextField> citationText() const { return citationText_.get(); }
  std::shared_ptr<NSTextField> citationFormatText() const { return citationFormatText_.get(); }
  std::shared_ptr<NSLayoutConstraint> widthConstraint(JQAttributionFormatEnum format) const;
  const std::shared_ptr<BasicButton>& lastButton() const { return lastButton_; }
  const std::string& attribution(JQAttributionFormatEnum format) const;

private:
  void bindButtons();
  void showTab(const std::shared_ptr<BasicButton>& tab);
  void showCitation(const std::string& text);

  std::shared_ptr<BasicView> theView_;
  weak<NSBox> tabContainerBox_;
  weak<BasicButton> mlaButton_;
  weak<NSLayoutConstraint> mlaButtonWidthConstraint_;
  weak<BasicButton> apaButton_;
  weak<NSLayoutConstraint> apaButtonWidthConstraint_;
  weak<BasicButton> harvardButton_;
  weak<NSLayoutConstraint> harvardButtonWidthConstraint_;
  weak<BasicButton> vancouverButton_;
  weak<NSLayoutConstraint> vancouverButtonWidthConstraint_;
  weak<BasicButton> cancelButton_;
  weak<BasicButton> copyButton_;
  weak<NSTextField> citationText_;
  weak<NSLayoutConstraint> citationTextHeightConstraint_;
  weak<NSTextField> citationFormatText_;
  weak<NSTextField> checkForAccuracyText_;
  std::weak_ptr<PopupsProtocol> delegate_;
  std::shared_ptr<NSImage> selectedButtonImage_;
  std::shared_ptr<BasicButton> lastButton_;
  std::string apaAttrib_;
  std::string mlaAttrib_;
  std::string harvardAttrib_;
  std::string vancouverAttrib_;
  Cancellables subscriptions_;
};
