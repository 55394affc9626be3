#pragma once

#include "platform/appkit/views/NSViewController.h"
#include "platform/appkit/views/weak.h"
#include "platform/reactive/AnyCancellable.h"

#include <memory>
#include <optional>
#include <string>

class BasicBox;
class BasicTextField;
class BasicView;
class ButtonWithImageSpace;
class NSColor;
class NSImage;
class NSImageView;
class NSLayoutConstraint;
class NSTextField;
class PreventInteractionView;
class ReaderCoordinator;

// The reader overview: coach marks over the reader's content that label its controls,
// each a ringed picture of the control, thin white lines and a title with what the
// control does, and a close button. The overlay swallows the mouse; the close button,
// its activation or Escape close it, and Tab only beeps. Scene
// "ReaderFeaturesOverlayViewController" of the "OnBoarding" storyboard.
class ReaderFeaturesOverlayViewController : public NSViewController {
public:
  static constexpr CGFloat buttonSize = 34.0;
  static constexpr CGFloat markSide = 46;
  static constexpr CGFloat pillHeight = 28;
  static constexpr CGFloat workbookTrailingWithStudyQuestions = 80;
  static constexpr CGFloat workbookTrailingWithoutStudyQuestions = 20;

  explicit ReaderFeaturesOverlayViewController(const NSCoder& coder);

  void loadView() override;
  void viewDidLoad() override;
  void viewDidAppear() override;

  // The note symbol on its shadowed disc; none when it cannot be drawn.
  virtual std::shared_ptr<NSImage> makeNoteIcon();
  virtual void bindEvents();
  virtual void populate(const std::shared_ptr<ReaderCoordinator>& readerCoordinator, bool hasStudyQuestions);

  std::shared_ptr<PreventInteractionView> theView() const { return theView_; }
  std::shared_ptr<ButtonWithImageSpace> closeButton() const { return closeButton_.get(); }
  std::shared_ptr<ReaderCoordinator> readerCoordinator() const { return readerCoordinator_.lock(); }

  // The marks, by the control they label.
  struct Mark {
    weak<NSImageView> image;
    weak<NSTextField> label;
  };
  Mark addBookmark, backToPage, toc, search, prefs, workbook, askwynTop, askwyn, options, gutter, notes, page;
  weak<NSImageView> prevPageImageView, nextPageImageView, powerFeatureImageView;
  weak<NSTextField> powerFeatureTextField;
  weak<BasicBox> addBookmarkLine, backToPageLine, tocLine, searchLine, prefsVLine, prefsHLine, workbookVLine,
      workbookHLine, askwynTopVLine, askwynTopHLine, askwynLine, optionsHLine1, optionsVLine, optionsHLine2,
      gutterVLine, gutterHLine, notesVLine, notesLine, pageLine, pageHLine2, pageVLine2, pageVLine3, pageVLine4;
  weak<BasicBox> askwynBox;
  weak<BasicView> askwynBoxView, powerFeatureView;
  weak<NSLayoutConstraint> backToPageWidthConstraint, workbookImageViewTrailingConstraint;

private:
  std::shared_ptr<PreventInteractionView> theView_;
  weak<ButtonWithImageSpace> closeButton_;
  std::weak_ptr<ReaderCoordinator> readerCoordinator_;
  Cancellables subscriptions_;
};

// The overlay's drawing: a mark's ringed picture, the back-to-page pill (its width goes
// to the constraint), and a mark's two-part text.
void setMarkImage(NSImageView& imageView, const std::shared_ptr<NSImage>& icon, const std::string& toolTip);
void setPillImage(NSImageView& imageView, const std::shared_ptr<NSImage>& icon, const std::string& toolTip,
                  const std::string& text, NSLayoutConstraint* widthConstraint);
void setMarkText(NSTextField& textField, const std::string& title, const std::string& description);
void setMarkTextWithColor(NSTextField& textField, const std::string& title, const std::string& description,
                          const std::shared_ptr<NSColor>& titleColor);
