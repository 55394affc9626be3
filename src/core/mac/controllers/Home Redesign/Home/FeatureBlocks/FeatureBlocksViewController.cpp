#include "core/mac/controllers/Home Redesign/Home/FeatureBlocks/FeatureBlocksViewController.h"

#include "core/mac/app/InstantiateControllerOrFail.h"
#include "core/mac/controllers/Home Redesign/Home/FeatureBlocks/FeatureBlockRows.h"
#include "core/mac/controllers/Home Redesign/Shelfs/BlockViewController.h"
#include "core/mac/coordinators/Library/LibraryCoordinator.h"
#include "core/mac/ui/PaletteColors.h"
#include "core/mac/ui/SharedStatics.h"
#include "core/mac/ui/text/BasicTextField.h"
#include "core/mac/ui/views/BasicView.h"
#include "core/mac/ui/views/LayoutConstraintHelpers.h"
#include "core/mac/ui/views/Placed.h"
#include "platform/appkit/app/NSStoryboard.h"
#include "platform/appkit/graphics/NSFont.h"
#include "platform/appkit/text/NSAttributedString.h"
#include "platform/appkit/text/NSParagraphStyle.h"
#include "platform/appkit/views/NSLayoutConstraint.h"
#include "platform/appkit/views/make.h"
#include "platform/foundation/Localization.h"
#include "platform/foundation/MainThread.h"
#include "platform/foundation/TaskHandle.h"
#include "platform/reactive/operators/Merge.h"

namespace {

constexpr CGFloat margin = 33;
constexpr CGFloat tileHeight = 150;
constexpr CGFloat tileGap = 16;

std::shared_ptr<BasicTextField> label(const std::string& initialText)
{
  auto field = BasicTextField::label({0, 0, 600, 24});
  field->setStringValue(initialText);
  return field;
}

} // namespace

FeatureBlocksViewController::FeatureBlocksViewController(const NSCoder& coder)
    : NSViewController(coder), naturalParagraphStyle_(std::make_shared<NSMutableParagraphStyle>())
{
}

FeatureBlocksViewController::~FeatureBlocksViewController() = default;

std::weak_ptr<FeatureBlocksViewController> FeatureBlocksViewController::weakSelf()
{
  return std::static_pointer_cast<FeatureBlocksViewController>(shared_from_this());
}

// The scene: header and description at the top, the three tile containers side by
// side, of equal width, below.
void FeatureBlocksViewController::loadView()
{
  auto root = make<BasicView>(NSRect{0, 0, 1000, 290});
  auto header = placed(root, label(NSLocalizedString("Get Started")));
  auto description = placed(root, label(""));
  std::vector<std::shared_ptr<NSLayoutConstraint>> constraints{
      header->leadingAnchor().constraintEqualTo(root->leadingAnchor(), margin),
      header->trailingAnchor().constraintEqualTo(root->trailingAnchor(), -margin),
      header->topAnchor().constraintEqualTo(root->topAnchor(), margin),
      description->leadingAnchor().constraintEqualTo(header->leadingAnchor()),
      description->trailingAnchor().constraintEqualTo(header->trailingAnchor()),
      description->topAnchor().constraintEqualTo(header->bottomAnchor(), 8),
  };
  std::shared_ptr<BasicView> previous;
  for (std::size_t i = 0; i < 3; ++i) {
    auto block = placed(root, make<BasicView>(NSRect{}));
    constraints.push_back(block->topAnchor().constraintEqualTo(description->bottomAnchor(), 20));
    constraints.push_back(block->heightAnchor().constraintEqualToConstant(tileHeight));
    if (previous) {
      constraints.push_back(block->leadingAnchor().constraintEqualTo(previous->trailingAnchor(), tileGap));
      constraints.push_back(block->widthAnchor().constraintEqualTo(previous->widthAnchor()));
    } else {
      constraints.push_back(block->leadingAnchor().constraintEqualTo(root->leadingAnchor(), margin));
    }
    blockViews_[i] = block;
    previous = block;
  }
  constraints.push_back(previous->trailingAnchor().constraintEqualTo(root->trailingAnchor(), -margin));
  NSLayoutConstraint::activate(constraints);
  setView(root);
  theView_ = root;
  headerLabel_ = header;
  descriptionLabel_ = description;
}

void FeatureBlocksViewController::viewDidLoad()
{
  NSViewController::viewDidLoad();
  theView_->setBackgroundColor(paletteTOCBackground());
  naturalParagraphStyle_->setAlignment(NSTextAlignment::natural);
  headerLabel()->setAcceptsFirst(false);
  descriptionLabel()->setAcceptsFirst(false);
  headerLabel()->setAccessibilityRole(NSLocalizedString("heading level 1"));
  headerLabel()->setAccessibilityLabel(headerLabel()->stringValue());
}

std::array<std::shared_ptr<BasicView>, 3> FeatureBlocksViewController::blockViews() const
{
  return {blockViews_[0].get(), blockViews_[1].get(), blockViews_[2].get()};
}

NSStoryboard& FeatureBlocksViewController::homeStoryboard()
{
  if (!homeStoryboard_)
    homeStoryboard_ = make<NSStoryboard>("Home");
  return *homeStoryboard_;
}

BlockViewController& FeatureBlocksViewController::blockVC(std::size_t index)
{
  auto& tile = blockVCs_.at(index);
  if (!tile) {
    tile = instantiateControllerOrFail<BlockViewController>(homeStoryboard());
    tile->loadViewIfNeeded();
  }
  return *tile;
}

void FeatureBlocksViewController::configure(const std::shared_ptr<LibraryCoordinator>& libraryCoordinator,
                                            bool readAndStudy, std::optional<bool> haveBooks,
                                            std::optional<bool> hasExplore, std::optional<bool> showTovarinStore)
{
  assertMainThread("FeatureBlocksViewController.configure");
  loadViewIfNeeded();
  subscriptions_.clear();
  libraryCoordinator_ = libraryCoordinator;
  const FeatureBlockRowInputs inputs{readAndStudy, haveBooks, hasExplore, showTovarinStore};
  auto text = [&](const std::string& string, CGFloat size) {
    return NSAttributedString(
        string, {{NSAttributedString::Key::paragraphStyle, std::shared_ptr<NSParagraphStyle>(naturalParagraphStyle_)},
                 {NSAttributedString::Key::foregroundColor, paletteBrightText()},
                 {NSAttributedString::Key::font, systemFontStatic(size)}});
  };
  headerLabel()->setAttributedStringValue(text(rowHeader(inputs), 32));
  descriptionLabel()->setAttributedStringValue(text(rowDescription(inputs), 14));
  const auto blocks = rowBlocks(inputs, false);
  for (std::size_t i = 0; i < 3; ++i) {
    auto& tile = blockVC(i);
    tile.configure(blocks[i]);
    const auto container = blockViews_[i].get();
    // Placed once: taking it out and back would only drop and add its constraints again.
    if (tile.view()->superview() == container)
      continue;
    for (const auto& subview : container->subviews())
      subview->removeFromSuperview();
    container->addSubview(tile.view());
    addFullViewConstraints(tile.view(), container);
  }
  bindBlocks();
}

void FeatureBlocksViewController::bindBlocks()
{
  const auto weak = weakSelf();
  Observable<std::optional<FeatureBlocks>>::merge(blockVC(0).pressed(), blockVC(1).pressed(), blockVC(2).pressed())
      .sink(weak,
            [](FeatureBlocksViewController& self, const std::optional<FeatureBlocks>& block) {
              if (!block)
                return;
              spawn(&performAction, *block, self.libraryCoordinator_.lock(), self.locations_());
            })
      .store(subscriptions_);
  Observable<bool>::merge(blockVC(0).focusChange(), blockVC(1).focusChange(), blockVC(2).focusChange())
      .sink(weak, [](FeatureBlocksViewController& self, bool focused) { self.focusChange_.send(focused); })
      .store(subscriptions_);
}
