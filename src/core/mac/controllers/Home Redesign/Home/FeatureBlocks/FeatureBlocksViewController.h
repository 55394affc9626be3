#pragma once

#include "core/mac/controllers/Home Redesign/Home/FeatureBlocks/FeatureBlocks.h"
#include "core/shared/dependencies/LocationsClient.h"
#include "platform/appkit/views/NSViewController.h"
#include "platform/appkit/views/weak.h"
#include "platform/dependencies/Dependency.h"
#include "platform/reactive/AnyCancellable.h"
#include "platform/reactive/PassthroughSubject.h"

#include <array>
#include <memory>
#include <optional>

class BasicTextField;
class BasicView;
class BlockViewController;
class LibraryCoordinator;
class NSMutableParagraphStyle;
class NSStoryboard;

// A row of the home page: a header, a line under it and three feature-block tiles. The
// library row chooses its blocks from the library's state; the read-and-study row
// shows the reader-help blocks. A tile's press runs its block's action.
class FeatureBlocksViewController : public NSViewController {
public:
  explicit FeatureBlocksViewController(const NSCoder& coder);
  ~FeatureBlocksViewController() override;

  void loadView() override;
  void viewDidLoad() override;

  // Every call replaces what the one before set up; the coordinator is held weakly.
  virtual void configure(const std::shared_ptr<LibraryCoordinator>& libraryCoordinator, bool readAndStudy,
                         std::optional<bool> haveBooks, std::optional<bool> hasExplore,
                         std::optional<bool> showTovarinStore);
  virtual void bindBlocks();

  // The tiles' focus changes, as they report them.
  const PassthroughSubject<bool>& focusChange() const { return focusChange_; }

  std::shared_ptr<BasicView> theView() const { return theView_; }
  std::shared_ptr<BasicTextField> headerLabel() const { return headerLabel_.get(); }
  std::shared_ptr<BasicTextField> descriptionLabel() const { return descriptionLabel_.get(); }
  // The containers of the tiles, in reading order.
  std::array<std::shared_ptr<BasicView>, 3> blockViews() const;
  // The tiles, first to third; made at the first use.
  BlockViewController& blockVC(std::size_t index);

private:
  std::weak_ptr<FeatureBlocksViewController> weakSelf();
  NSStoryboard& homeStoryboard();

  DEPENDENCY(LocationsClient, locations_);
  std::shared_ptr<BasicView> theView_;
  weak<BasicTextField> headerLabel_;
  weak<BasicTextField> descriptionLabel_;
  std::array<weak<BasicView>, 3> blockViews_;
  PassthroughSubject<bool> focusChange_;
  std::shared_ptr<NSStoryboard> homeStoryboard_;
  const std::shared_ptr<NSMutableParagraphStyle> naturalParagraphStyle_;
  Cancellables subscriptions_;
  std::weak_ptr<LibraryCoordinator> libraryCoordinator_;
  std::array<std::shared_ptr<BlockViewController>, 3> blockVCs_;
};
