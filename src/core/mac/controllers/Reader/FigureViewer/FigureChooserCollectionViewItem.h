#pragma once

#include "core/mac/ui/tables/JQCollectionView.h"
#include "platform/appkit/views/weak.h"
#include "platform/reactive/AnyCancellable.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class BasicButton;
class BasicView;
class FigureViewModel;
class JQImageHandler;
class NSImageView;

// One figure tile of the figure chooser, made under the identifier
// "FigureChooserCollectionViewItem": the figure's thumbnail on a button, a checkmark
// when the figure is chosen and a coloured frame while it has the grid's keyboard
// focus. A click anywhere on it, or Return or Space while focused, calls the parent's
// action with its index path. A thumbnail that arrives after the tile shows another
// figure is dropped.
class FigureChooserCollectionViewItem : public JQCollectionViewItem {
public:
  static constexpr const char* identifier = "FigureChooserCollectionViewItem";
  // The picker's tiles are 84 points square.
  static constexpr CGFloat side = 84;
  using ParentAction = std::function<void(const IndexPath&)>;

  explicit FigureChooserCollectionViewItem(const NSCoder& coder = NSCoder{});
  ~FigureChooserCollectionViewItem() override;

  void loadView() override;
  void viewDidLoad() override;
  void prepareForReuse() override;
  void showFocus(bool focused) override;
  bool performAction() override;

  // Binds the tile to the figure and keeps the action; the tile reads as not chosen.
  virtual void configure(const std::shared_ptr<FigureViewModel>& figure, const IndexPath& indexPath,
                         ParentAction parentAction);
  virtual void setUpFigureButton();
  // Shows or hides the checkmark (the grid's own selection is its keyboard position).
  virtual void setFigureSelected(bool selected);

  std::shared_ptr<BasicView> theView() const { return theView_; }
  std::shared_ptr<BasicView> focusView() const { return focusView_.get(); }
  std::shared_ptr<BasicView> innerView() const { return innerView_.get(); }
  std::shared_ptr<BasicButton> figureButton() const { return figureButton_.get(); }
  std::shared_ptr<NSImageView> checkmarkImageView() const { return checkmarkImageView_.get(); }
  const std::shared_ptr<FigureViewModel>& figureViewModel() const { return figureViewModel_; }
  const std::string& captionTitle() const { return captionTitle_; }
  const IndexPath& indexPath() const { return indexPath_; }

private:
  void describe(bool selected);

  std::shared_ptr<BasicView> theView_;
  weak<BasicView> focusView_;
  weak<BasicView> innerView_;
  weak<BasicButton> figureButton_;
  weak<NSImageView> checkmarkImageView_;
  std::shared_ptr<FigureViewModel> figureViewModel_;
  std::string captionTitle_;
  IndexPath indexPath_;
  std::vector<AnyCancellable> subscriptions_;
  ParentAction parentActionMethod_;
  const std::shared_ptr<JQImageHandler> handler_;
  // Counts configurations: a thumbnail load only applies to the one that started it.
  std::uint64_t configuration_ = 0;
};
