#include "core/mac/controllers/Home Redesign/Shelfs/BlockViewController.h"

#include "core/mac/ui/PaletteColors.h"
#include "core/mac/ui/buttons/BasicButton.h"
#include "core/mac/ui/images/NSImageHelpers.h"
#include "core/mac/ui/text/BasicTextField.h"
#include "core/mac/ui/views/BasicView.h"
#include "platform/appkit/accessibility/NSAccessibilityConstants.h"
#include "platform/appkit/graphics/NSColor.h"
#include "platform/appkit/graphics/NSFont.h"
#include "platform/appkit/graphics/NSImage.h"
#include "platform/appkit/text/NSAttributedString.h"
#include "platform/appkit/text/NSParagraphStyle.h"
#include "platform/appkit/views/NSWindow.h"
#include "platform/appkit/views/make.h"
#include "platform/foundation/MainThread.h"
#include "platform/reactive/operators/Merge.h"

namespace {

constexpr CGFloat tileWidth = 300;
constexpr CGFloat tileHeight = 150;

} // namespace

BlockViewController::BlockViewController(const NSCoder& coder)
    : NSViewController(coder), naturalParagraphStyle_(std::make_shared<NSMutableParagraphStyle>()),
      image_(NSImage::imageNamed("3-dot_menu"))
{
}

BlockViewController::~BlockViewController() = default;

// The scene: the icon at the top leading corner, the header beside it, the
// description below both.
void BlockViewController::loadView()
{
  auto root = make<BasicView>(NSRect{0, 0, tileWidth, tileHeight});
  auto button = make<BasicButton>(NSRect{16, tileHeight - 16 - imageSize, imageSize, imageSize});
  button->setBordered(false);
  button->setImagePosition(NSCellImagePosition::imageOnly);
  button->setAutoresizingMask({NSAutoresizingMaskOptions::minYMargin});
  root->addSubview(button);
  auto header = BasicTextField::label({16 + imageSize + 12, tileHeight - 16 - 32, tileWidth - 16 - imageSize - 12 - 16, 28});
  header->setAutoresizingMask({NSAutoresizingMaskOptions::width | NSAutoresizingMaskOptions::minYMargin});
  root->addSubview(header);
  auto description = BasicTextField::label({16, 12, tileWidth - 32, tileHeight - 16 - imageSize - 12 - 12});
  description->setAutoresizingMask({NSAutoresizingMaskOptions::width | NSAutoresizingMaskOptions::height});
  root->addSubview(description);
  theView_ = root;
  setView(root);
  imageButton_ = button;
  headerLabel_ = header;
  descriptionLabel_ = description;
}

void BlockViewController::viewDidLoad()
{
  assertMainThread("BlockViewController.viewDidLoad");
  NSViewController::viewDidLoad();
  theView_->setBackgroundColor(paletteAllOnes());
  naturalParagraphStyle_->setAlignment(NSTextAlignment::natural);
  for (const auto& label : {headerLabel(), descriptionLabel()}) {
    label->setAcceptsFirst(false);
    label->setAccessibilityRole("");
  }
  bindEvents();
}

void BlockViewController::bindEvents()
{
  subscriptions_.clear();
  std::weak_ptr<BlockViewController> self = std::static_pointer_cast<BlockViewController>(shared_from_this());
  Observable<void>::merge(imageButton()->pressed(), theView_->pressed(), headerLabel()->pressed(),
                          descriptionLabel()->pressed())
      .sink(self, [](BlockViewController& tile) { tile.pressed_.send(tile.featureBlock_); })
      .store(subscriptions_);
  theView_->didChangeEffectiveAppearance()
      .sink(self, [](BlockViewController& tile) { tile.showIcon(); })
      .store(subscriptions_);
  Observable<bool>::merge(imageButton()->focusChange(), theView_->focusChange())
      .sink(self, [](BlockViewController& tile, bool focused) { tile.focusChange_.send(focused); })
      .store(subscriptions_);
}

void BlockViewController::showIcon()
{
  imageButton()->setImage(appearanceIcon(image_, backgroundCircle_, imageSize, iconSize));
}

void BlockViewController::configure(FeatureBlocks block)
{
  assertMainThread("BlockViewController.configure");
  featureBlock_ = block;
  const auto button = imageButton();
  button->setAccessibilityRole(NSAccessibilityButtonRole);
  button->setToolTip(::title(block));
  button->setAccessibilityLabel(::title(block));
  button->setAccessibilityHelp(::body(block));
  button->setBackgroundColor(NSColor::clear());
  image_ = ::icon(block);
  backgroundCircle_ = isLibraryBlock(block);
  showIcon();
  auto text = [&](const std::string& string, CGFloat size) {
    return NSAttributedString(
        string, {{NSAttributedString::Key::paragraphStyle, std::shared_ptr<NSParagraphStyle>(naturalParagraphStyle_)},
                 {NSAttributedString::Key::foregroundColor, paletteBrightText()},
                 {NSAttributedString::Key::font, NSFont::systemFont(size)}});
  };
  headerLabel()->setAttributedStringValue(text(::title(block), 20));
  descriptionLabel()->setAttributedStringValue(text(::body(block), 14));
}

void BlockViewController::updateAccessibilityFrames()
{
  const auto window = theView_->window();
  if (!window)
    return;
  const NSRect inWindow = theView_->convertTo(theView_->bounds(), nullptr);
  imageButton()->setAccessibilityFrame(window->convertToScreen(inWindow));
}

void BlockViewController::viewDidAppear()
{
  NSViewController::viewDidAppear();
  updateAccessibilityFrames();
}
