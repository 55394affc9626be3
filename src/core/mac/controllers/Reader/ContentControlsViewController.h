#pragma once

#include "core/shared/viewmodels/FontName.h"
#include "platform/appkit/graphics/AppKitTypes.h"
#include "platform/appkit/views/NSViewController.h"
#include "platform/appkit/views/weak.h"
#include "platform/reactive/AnyCancellable.h"
#include "platform/reactive/BehaviorRelay.h"
#include "platform/reactive/DisposeBag.h"
#include "platform/reactive/PublishSubject.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class BasicBox;
class BasicButton;
class BasicPopupButton;
class BasicView;
class BookState;
class ImageOnlyStateButton;
class NSBox;
class NSFont;
class NSLayoutConstraint;
class NSTextField;
class PreferencesCoordinator;
class ReadAloudSlider;
class ReaderCoordinator;
class ReaderViewModel;
class TextStateButton;
class ViewerBookViewController;

// The Display tab of a book whose viewer has the publisher's content controls: double
// page, text size, font, page colour (or following the appearance), margin, line height
// and a reset to the publisher's format. Each setting has a relay of its own, handed to
// the reader view model at its first change after the panel armed it; the view model
// applies and stores it and says so, upon which the panel reads every setting again.
// Scene "ContentControlsViewController" of the "Preferences" storyboard. Main thread.
class ContentControlsViewController : public NSViewController {
public:
  static constexpr int defaultTextSize = 4;
  static constexpr int minimumTextSize = 1;
  static constexpr int maximumTextSize = 11;
  // Where the top text-size step begins on the slider.
  static constexpr double topStepThreshold = 10.15;
  static constexpr double resetAnnouncementDelay = 1.0;
  static constexpr CGFloat panelWidth = 360;

  explicit ContentControlsViewController(const NSCoder& coder);
  ~ContentControlsViewController() override;

  void loadView() override;
  void viewDidLoad() override;
  void viewDidAppear() override;

  virtual void fontPopupEvent(const std::any& sender);
  virtual void sliderChanged(const std::any& sender);
  virtual void modeButtonPressed(const std::shared_ptr<BasicButton>& button);
  virtual void marginButtonPressed(const std::shared_ptr<BasicButton>& button);
  virtual void lineHeightButtonPressed(const std::shared_ptr<BasicButton>& button);
  virtual void setupButtons();
  virtual void bindControls();
  virtual void toggleDoublePage();
  virtual void setDoublePage(bool on, bool announce);
  virtual void setTextSize(int step);
  virtual void bindPaginatedIfNeeded();
  virtual void bindTextSizeIfNeeded();
  virtual void bindMarginIfNeeded();
  virtual void bindLineHeightIfNeeded();
  virtual void bindFontPathIfNeeded();
  virtual void bindViewModel();
  virtual void updateControls();
  virtual void updateFontAccessibility();
  virtual void updateModeAccessibility();
  virtual void updateMarginAccessibility();
  virtual void updateLineHeightAccessibility();
  virtual void populate(const std::shared_ptr<ReaderViewModel>& readerViewModel,
                        const std::shared_ptr<ViewerBookViewController>& viewer,
                        const std::shared_ptr<PreferencesCoordinator>& preferencesCoordinator,
                        const std::shared_ptr<BookState>& bookState,
                        const std::shared_ptr<ReaderCoordinator>& readerCoordinator);
  std::string textSizeTooltip(double value) const;

  void contentControlsDidChange();
  void doublePageImagePressed();
  void doublePagePressed();
  void resetPressed();
  void textSizeSmallerPressed();
  void textSizeLargerPressed();
  void textSizeSliderMoved(float value);
  void textSizeSliderDragEnded();

  static int textSizeStep(double value);
  static FontName fontName(const std::string& title);
  static std::shared_ptr<NSFont> menuFont(FontName font);
  // The menu title of a font index; "Default font" for any index that is no family.
  static std::string fontTitle(std::int64_t index);

  std::shared_ptr<BasicView> theView() const { return theView_; }
  std::shared_ptr<NSTextField> readerViewLabel() const { return readerViewLabel_.get(); }
  std::shared_ptr<BasicButton> doublePageImageButton() const { return doublePageImageButton_.get(); }
  std::shared_ptr<BasicButton> doublePageButton() const { return doublePageButton_.get(); }
  std::shared_ptr<NSTextField> textSizeLabel() const { return textSizeLabel_.get(); }
  std::shared_ptr<BasicButton> textSizeSmallerButton() const { return textSizeSmallerButton_.get(); }
  std::shared_ptr<BasicButton> textSizeLargerButton() const { return textSizeLargerButton_.get(); }
  std::shared_ptr<ReadAloudSlider> textSizeSlider() const { return textSizeSlider_.get(); }
  std::shared_ptr<BasicBox> tickMarkLine(int number) const { return tickMarkLines_.at(number - 1).get(); }
  std::shared_ptr<NSTextField> fontLabel() const { return fontLabel_.get(); }
  std::shared_ptr<BasicPopupButton> fontPopUp() const { return fontPopUp_.get(); }
  std::shared_ptr<NSTextField> modeLabel() const { return modeLabel_.get(); }
  std::shared_ptr<TextStateButton> modeDefaultButton() const { return modeDefaultButton_.get(); }
  std::shared_ptr<TextStateButton> modeNightButton() const { return modeNightButton_.get(); }
  std::shared_ptr<TextStateButton> modeSepiaButton() const { return modeSepiaButton_.get(); }
  std::shared_ptr<TextStateButton> modeCyanButton() const { return modeCyanButton_.get(); }
  std::shared_ptr<BasicButton> useDisplayModeButton() const { return useDisplayModeButton_.get(); }
  std::shared_ptr<NSLayoutConstraint> useDisplayModeHeightConstraint() const
  {
    return useDisplayModeHeightConstraint_.get();
  }
  std::shared_ptr<NSTextField> marginLabel() const { return marginLabel_.get(); }
  std::shared_ptr<NSTextField> lineHeightLabel() const { return lineHeightLabel_.get(); }
  std::shared_ptr<ImageOnlyStateButton> marginButton1() const { return marginButton1_.get(); }
  std::shared_ptr<ImageOnlyStateButton> marginButton2() const { return marginButton2_.get(); }
  std::shared_ptr<ImageOnlyStateButton> marginButton3() const { return marginButton3_.get(); }
  std::shared_ptr<ImageOnlyStateButton> lineHeightButton1() const { return lineHeightButton1_.get(); }
  std::shared_ptr<ImageOnlyStateButton> lineHeightButton2() const { return lineHeightButton2_.get(); }
  std::shared_ptr<ImageOnlyStateButton> lineHeightButton3() const { return lineHeightButton3_.get(); }
  std::shared_ptr<BasicButton> resetButton() const { return resetButton_.get(); }
  std::shared_ptr<NSBox> textSizeRadioGroup() const { return textSizeRadioGroup_.get(); }
  std::shared_ptr<NSBox> modeRadioGroup() const { return modeRadioGroup_.get(); }
  std::shared_ptr<NSBox> marginRadioGroup() const { return marginRadioGroup_.get(); }
  std::shared_ptr<NSBox> lineHeightRadioGroup() const { return lineHeightRadioGroup_.get(); }

  // The font menu's selected item (its index in `FontName` order); section 0.
  BehaviorRelay<std::int64_t> selectedFontPath{-1};
  BehaviorRelay<bool> ccPaginated{false};
  BehaviorRelay<std::int32_t> ccTextSize{0};
  BehaviorRelay<float> ccMargin{0.0F};
  BehaviorRelay<float> ccLineHeight{0.0F};
  PublishSubject<void> _resetToDefault;
  bool ccPaginatedNeedBind = true;
  bool ccTextSizeNeedBind = true;
  bool ccMarginNeedBind = true;
  bool ccLineHeightNeedBind = true;
  bool fontPathNeedBind = true;
  const std::array<std::string, 11> speedAsString{"0.7x", "0.8x", "0.9x", "1.0x", "1.2x", "1.4x",
                                                  "1.7x", "2.0x", "2.3x", "2.6x", "3.0x"};

private:
  std::weak_ptr<ContentControlsViewController> weakSelf();
  void armBindings();
  // The stored step, or the default when none is stored.
  int currentTextSize() const;
  // The spoken state of a radio group, with each button's tooltip and label.
  void updateGroupAccessibility(const std::string& groupName,
                                const std::vector<std::pair<std::shared_ptr<BasicButton>, std::string>>& buttons,
                                const std::shared_ptr<NSBox>& group, bool labelsFromTooltips);

  std::shared_ptr<BasicView> theView_;
  weak<NSTextField> readerViewLabel_;
  weak<BasicButton> doublePageImageButton_;
  weak<BasicButton> doublePageButton_;
  weak<NSTextField> textSizeLabel_;
  weak<BasicButton> textSizeSmallerButton_;
  weak<BasicButton> textSizeLargerButton_;
  weak<ReadAloudSlider> textSizeSlider_;
  std::array<weak<BasicBox>, 11> tickMarkLines_;
  weak<NSTextField> fontLabel_;
  weak<BasicPopupButton> fontPopUp_;
  weak<NSTextField> modeLabel_;
  weak<TextStateButton> modeDefaultButton_;
  weak<TextStateButton> modeNightButton_;
  weak<TextStateButton> modeSepiaButton_;
  weak<TextStateButton> modeCyanButton_;
  weak<BasicButton> useDisplayModeButton_;
  weak<NSLayoutConstraint> useDisplayModeHeightConstraint_;
  weak<NSTextField> marginLabel_;
  weak<NSTextField> lineHeightLabel_;
  weak<ImageOnlyStateButton> marginButton1_;
  weak<ImageOnlyStateButton> marginButton2_;
  weak<ImageOnlyStateButton> marginButton3_;
  weak<ImageOnlyStateButton> lineHeightButton3_;
  weak<ImageOnlyStateButton> lineHeightButton2_;
  weak<ImageOnlyStateButton> lineHeightButton1_;
  weak<BasicButton> resetButton_;
  weak<NSBox> textSizeRadioGroup_;
  weak<NSBox> modeRadioGroup_;
  weak<NSBox> marginRadioGroup_;
  weak<NSBox> lineHeightRadioGroup_;
  std::weak_ptr<ReaderCoordinator> readerCoordinator_;
  std::weak_ptr<ReaderViewModel> readerViewModel_;
  DisposeBag disposeBag_;
  std::weak_ptr<ViewerBookViewController> lexivaneBookVC_;
  std::weak_ptr<PreferencesCoordinator> preferencesCoordinator_;
  Cancellables subscriptions_;
  std::weak_ptr<BookState> bookState_;
};
