#include "core/mac/controllers/Reader/FigureViewer/FigureChooserCollectionViewItem.h"

#include "core/mac/controllers/Reader/FigureViewer/JQImageHandler.h"
#include "core/mac/ui/NSColorFromHex.h"
#include "core/mac/ui/PaletteColors.h"
#include "core/mac/ui/buttons/BasicButton.h"
#include "core/mac/ui/views/BasicView.h"
#include "core/shared/viewmodels/FigureThumbnailViewModel.h"
#include "core/shared/viewmodels/FigureViewModel.h"
#include "platform/appkit/controls/NSImageView.h"
#include "platform/appkit/graphics/NSImage.h"
#include "platform/appkit/views/make.h"
#include "platform/foundation/Localization.h"
#include "platform/foundation/MainThread.h"
#include "platform/foundation/StringFormat.h"
#include "platform/foundation/TaskHandle.h"
#include "platform/lexivane/base/JQImage.h"
#include "platform/reactive/operators/Merge.h"

namespace {

constexpr CGFloat focusWidth = 3;
constexpr CGFloat itemInset = 6;
constexpr CGFloat checkmarkSide = 18;

} // namespace

FigureChooserCollectionViewItem::FigureChooserCollectionViewItem(const NSCoder& coder)
    : JQCollectionViewItem(coder), handler_(std::make_shared<JQImageHandler>())
{
}

FigureChooserCollectionViewItem::~FigureChooserCollectionViewItem() = default;

void FigureChooserCollectionViewItem::loadView()
{
  theView_ = make<BasicView>(NSRect{0, 0, side, side});
  auto focus = make<BasicView>(NSRect{0, 0, side, side});
  focus->setAutoresizingMask({NSAutoresizingMaskOptions::width | NSAutoresizingMaskOptions::height});
  auto inner = make<BasicView>(NSRect{focusWidth, focusWidth, side - 2 * focusWidth, side - 2 * focusWidth});
  inner->setAutoresizingMask({NSAutoresizingMaskOptions::width | NSAutoresizingMaskOptions::height});
  auto button = make<BasicButton>(NSCoder{});
  button->setBordered(false);
  button->setImageScaling(NSImageScaling::scaleProportionallyDown);
  button->setFrame({itemInset, itemInset, side - 2 * (itemInset + focusWidth), side - 2 * (itemInset + focusWidth)});
  button->setAutoresizingMask({NSAutoresizingMaskOptions::width | NSAutoresizingMaskOptions::height});
  auto checkmark = make<NSImageView>(
      NSRect{side - 2 * focusWidth - checkmarkSide - 2, side - 2 * focusWidth - checkmarkSide - 2, checkmarkSide,
             checkmarkSide});
  checkmark->setAutoresizingMask({NSAutoresizingMaskOptions::minXMargin | NSAutoresizingMaskOptions::minYMargin});
  inner->addSubview(button);
  inner->addSubview(checkmark);
  focus->addSubview(inner);
  theView_->addSubview(focus);
  focusView_ = focus;
  innerView_ = inner;
  figureButton_ = button;
  checkmarkImageView_ = checkmark;
  setView(theView_);
}

void FigureChooserCollectionViewItem::viewDidLoad()
{
  JQCollectionViewItem::viewDidLoad();
  // A subclass may bring views of its own.
  if (!theView_)
    return;
  theView_->setBorderWidth(1);
  theView_->setCornerRadius(4);
  checkmarkImageView()->setImage(NSImage::imageNamed("checkmark_filled_blue"));
  focusView()->setCornerRadius(4);
}

void FigureChooserCollectionViewItem::prepareForReuse()
{
  JQCollectionViewItem::prepareForReuse();
  if (const auto button = figureButton())
    button->setImage(nullptr);
}

void FigureChooserCollectionViewItem::configure(const std::shared_ptr<FigureViewModel>& figure,
                                                const IndexPath& indexPath, ParentAction parentAction)
{
  assertMainThread("FigureChooserCollectionViewItem.configure");
  loadViewIfNeeded();
  ++configuration_;
  figureViewModel_ = figure;
  figureButton()->setImage(nullptr);
  indexPath_ = indexPath;
  checkmarkImageView()->setHidden(true);
  figureButton()->setAcceptsFirst(false);
  parentActionMethod_ = std::move(parentAction);
  focusView()->setBackgroundColor(paletteDefaultBackground());
  theView_->setBorderColor(fromHex("#DADADA"));
  theView_->setBackgroundColor(paletteAllOnes());
  innerView()->setBackgroundColor(paletteAllOnes());
  figureButton()->setBackgroundColor(fromHex("#FFFFFF"));
  setUpFigureButton();
}

void FigureChooserCollectionViewItem::describe(bool selected)
{
  // A caption without a title still names the figure by its text, a figure without a
  // caption by its alt text, and one with neither by its place in its chapter.
  std::string name = captionTitle_;
  if (name.empty() && figureViewModel_)
    name = !figureViewModel_->captionBody.empty() ? figureViewModel_->captionBody : figureViewModel_->altText;
  const std::string text =
      !name.empty() ? String::format(NSLocalizedString(selected ? "Figure: %@, selected" : "Figure: %@, not selected"),
                                     name)
                    : String::format(NSLocalizedString(selected ? "Figure %d, selected" : "Figure %d, not selected"),
                                     int(indexPath_.item() + 1));
  figureButton()->setToolTip(text);
  figureButton()->setAccessibilityLabel(text);
  figureButton()->setAccessibilityHelp(std::nullopt);
}

void FigureChooserCollectionViewItem::setUpFigureButton()
{
  if (!figureViewModel_)
    return;
  captionTitle_ = figureViewModel_->captionTitle;
  describe(!checkmarkImageView()->isHidden());
  checkmarkImageView()->setAccessibilityRole("");
  spawn(
      [](std::shared_ptr<FigureChooserCollectionViewItem> tile, std::shared_ptr<FigureViewModel> figure,
         std::uint64_t configuration) -> Task<> {
        auto loading = figure->thumbnailViewModel()->loadThumbnail();
        auto thumbnail = co_await std::move(loading);
        if (!thumbnail || tile->configuration_ != configuration)
          co_return;
        auto making = tile->handler_->makeImage(thumbnail);
        auto image = co_await std::move(making);
        // A late thumbnail of a figure the tile no longer shows is dropped.
        if (tile->configuration_ == configuration)
          if (const auto button = tile->figureButton())
            button->setImage(image);
      },
      std::static_pointer_cast<FigureChooserCollectionViewItem>(shared_from_this()), figureViewModel_,
      configuration_);
  subscriptions_.clear();
  const std::weak_ptr<FigureChooserCollectionViewItem> weak =
      std::static_pointer_cast<FigureChooserCollectionViewItem>(shared_from_this());
  subscriptions_.push_back(Observable<void>::merge(figureButton()->pressed(), theView_->pressed()).sink([weak] {
    if (const auto tile = weak.lock(); tile && tile->parentActionMethod_)
      tile->parentActionMethod_(tile->indexPath_);
  }));
}

void FigureChooserCollectionViewItem::setFigureSelected(bool selected)
{
  checkmarkImageView()->setHidden(!selected);
  describe(selected);
}

void FigureChooserCollectionViewItem::showFocus(bool focused)
{
  focusView()->setBackgroundColor(focused ? paletteBrandPrimary() : paletteDefaultBackground());
}

bool FigureChooserCollectionViewItem::performAction()
{
  if (!parentActionMethod_)
    return false;
  parentActionMethod_(indexPath_);
  return true;
}
