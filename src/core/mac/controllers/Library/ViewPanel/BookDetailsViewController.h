#pragma once

#include "core/mac/controllers/Library/ViewPanel/InfoPanelTabViewControllerProtocol.h"
#include "core/mac/ui/accessibility/RotorItemProtocol.h"
#include "platform/appkit/views/NSViewController.h"
#include "platform/appkit/views/weak.h"
#include "platform/reactive/AnyCancellable.h"

#include <map>
#include <memory>
#include <string>

class BasicBox;
class BasicTextField;
class BasicView;
class BookViewModel;
class ButtonWithImageSpace;
class InfoViewController;
class LibraryCoordinator;
class NSImage;
class NSLayoutConstraint;
class NSStoryboard;
class Popovers;
struct DownloadState;

// The "Details" tab of the book information panel: authors, publisher, copyright and
// format, then the side-loaded badge or the book's identifier and address with Copy
// URL, and for a book on the device Check for Book Updates (not side-loaded) and Remove
// from Device. The buttons follow the book's download state while it is shown; the
// library coordinator does what they ask. Made once, configured for every book shown.
class BookDetailsViewController : public NSViewController,
                                  public RotorItemProtocol,
                                  public InfoPanelTabViewControllerProtocol {
public:
  static constexpr CGFloat rowGap = 18;
  static constexpr CGFloat detailsPadding = 9;
  static constexpr CGFloat headerPadding = 5;
  static constexpr CGFloat spaceWithBothButtons = 113;
  static constexpr CGFloat spaceWithRemoveOnly = 65;
  static constexpr CGFloat spaceWithoutButtons = 12;

  explicit BookDetailsViewController(const NSCoder& coder);
  ~BookDetailsViewController() override;

  void loadView() override;
  void viewDidLoad() override;

  virtual void configure(const std::shared_ptr<BookViewModel>& bookViewModel,
                         const std::shared_ptr<LibraryCoordinator>& libraryCoordinator);
  virtual void updateActionButtons(const DownloadState& state);
  virtual void observeDownloadState();
  CGFloat contentHeight() const override;
  virtual void bindButtons();
  virtual void showTooltipPopup(const std::string& text, const std::shared_ptr<NSView>& sourceView,
                                const std::shared_ptr<NSImage>& image);
  std::string rotorItemLabel() const override;
  std::shared_ptr<NSObject> rotorItemElement() const override { return nullptr; }

  NSStoryboard& navbarStoryboard();
  const std::shared_ptr<InfoViewController>& infoPopupVC();
  const std::shared_ptr<Popovers>& tooltipPopup() const { return tooltipPopup_; }
  std::shared_ptr<BookViewModel> bookViewModel() const { return bookViewModel_.lock(); }

  std::shared_ptr<BasicView> theView() const { return theView_; }
  std::shared_ptr<BasicBox> outerBox() const { return outerBox_.get(); }
  std::shared_ptr<BasicView> panelInfoView() const { return panelInfoView_.get(); }
  std::shared_ptr<BasicView> detailsView() const { return detailsView_.get(); }
  std::shared_ptr<NSLayoutConstraint> detailsViewHeightConstraint() const { return detailsViewHeightConstraint_.get(); }
  std::shared_ptr<NSLayoutConstraint> detailsViewBottomConstraint() const { return detailsViewBottomConstraint_.get(); }
  std::shared_ptr<NSLayoutConstraint> authorHeaderWidthConstraint() const { return authorHeaderWidthConstraint_.get(); }
  std::shared_ptr<BasicTextField> authorHeader() const { return authorHeader_.get(); }
  std::shared_ptr<BasicTextField> authorLabel() const { return authorLabel_.get(); }
  std::shared_ptr<BasicTextField> publisherHeader() const { return publisherHeader_.get(); }
  std::shared_ptr<BasicTextField> publisherLabel() const { return publisherLabel_.get(); }
  std::shared_ptr<NSLayoutConstraint> publisherLabelTopConstraint() const { return publisherLabelTopConstraint_.get(); }
  std::shared_ptr<BasicTextField> copyrightHeader() const { return copyrightHeader_.get(); }
  std::shared_ptr<BasicTextField> copyrightLabel() const { return copyrightLabel_.get(); }
  std::shared_ptr<NSLayoutConstraint> copyrightLabelTopConstraint() const { return copyrightLabelTopConstraint_.get(); }
  std::shared_ptr<BasicTextField> formatHeader() const { return formatHeader_.get(); }
  std::shared_ptr<BasicTextField> formatLabel() const { return formatLabel_.get(); }
  std::shared_ptr<NSLayoutConstraint> formatLabelTopConstraint() const { return formatLabelTopConstraint_.get(); }
  std::shared_ptr<BasicTextField> sideloadedLabel() const { return sideloadedLabel_.get(); }
  std::shared_ptr<NSLayoutConstraint> sideloadedLabelTopConstraint() const { return sideloadedLabelTopConstraint_.get(); }
  std::shared_ptr<ButtonWithImageSpace> sideLoadedButton() const { return sideLoadedButton_.get(); }
  std::shared_ptr<BasicTextField> zpidHeader() const { return zpidHeader_.get(); }
  std::shared_ptr<BasicTextField> zpidLabel() const { return zpidLabel_.get(); }
  std::shared_ptr<NSLayoutConstraint> zpidLabelTopConstraint() const { return zpidLabelTopConstraint_.get(); }
  std::shared_ptr<BasicTextField> urlHeader() const { return urlHeader_.get(); }
  std::shared_ptr<BasicTextField> urlLabel() const { return urlLabel_.get(); }
  std::shared_ptr<NSLayoutConstraint> urlLabelTopConstraint() const { return urlLabelTopConstraint_.get(); }
  std::shared_ptr<ButtonWithImageSpace> copyButton() const { return copyButton_.get(); }
  std::shared_ptr<ButtonWithImageSpace> checkForUpdatesButton() const { return checkForUpdatesButton_.get(); }
  std::shared_ptr<ButtonWithImageSpace> removeButton() const { return removeButton_.get(); }
  std::shared_ptr<BasicBox> bottomDividerLine() const { return bottomDividerLine_.get(); }

private:
  std::weak_ptr<BookDetailsViewController> weakSelf();
  // Sets the value text and answers its height at the field's width.
  CGFloat setValue(BasicTextField& field, const std::string& text);
  // Sets the header text; the header is as high as its one line.
  void setHeader(BasicTextField& field, const std::string& text);
  void endChainAt(const std::shared_ptr<ButtonWithImageSpace>& button);

  std::shared_ptr<BasicView> theView_;
  weak<BasicBox> outerBox_;
  weak<BasicView> panelInfoView_;
  weak<BasicView> detailsView_;
  weak<NSLayoutConstraint> detailsViewHeightConstraint_;
  weak<NSLayoutConstraint> detailsViewBottomConstraint_;
  weak<BasicTextField> authorHeader_;
  weak<BasicTextField> authorLabel_;
  weak<NSLayoutConstraint> authorHeaderWidthConstraint_;
  weak<BasicTextField> publisherHeader_;
  weak<BasicTextField> publisherLabel_;
  weak<NSLayoutConstraint> publisherLabelTopConstraint_;
  weak<BasicTextField> copyrightHeader_;
  weak<BasicTextField> copyrightLabel_;
  weak<NSLayoutConstraint> copyrightLabelTopConstraint_;
  weak<BasicTextField> formatHeader_;
  weak<BasicTextField> formatLabel_;
  weak<NSLayoutConstraint> formatLabelTopConstraint_;
  weak<BasicTextField> sideloadedLabel_;
  weak<NSLayoutConstraint> sideloadedLabelTopConstraint_;
  weak<ButtonWithImageSpace> sideLoadedButton_;
  weak<BasicTextField> zpidHeader_;
  weak<BasicTextField> zpidLabel_;
  weak<NSLayoutConstraint> zpidLabelTopConstraint_;
  weak<BasicTextField> urlHeader_;
  weak<BasicTextField> urlLabel_;
  weak<NSLayoutConstraint> urlLabelTopConstraint_;
  weak<ButtonWithImageSpace> copyButton_;
  weak<ButtonWithImageSpace> checkForUpdatesButton_;
  weak<ButtonWithImageSpace> removeButton_;
  weak<BasicBox> bottomDividerLine_;
  // The scene's own: where Remove from Device stands below the divider, and the
  // fields' heights, which follow their texts.
  weak<NSLayoutConstraint> removeButtonTopConstraint_;
  std::map<const BasicTextField*, weak<NSLayoutConstraint>> textHeightConstraints_;

  std::weak_ptr<BookViewModel> bookViewModel_;
  std::weak_ptr<LibraryCoordinator> libraryCoordinator_;
  Cancellables subscriptions_;
  std::shared_ptr<Popovers> tooltipPopup_;
  std::shared_ptr<NSStoryboard> navbarStoryboard_;
  std::shared_ptr<InfoViewController> infoPopupVC_;
};
