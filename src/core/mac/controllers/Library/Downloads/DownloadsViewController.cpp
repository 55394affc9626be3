#include "core/mac/controllers/Library/Downloads/DownloadsViewController.h"

#include "core/mac/app/InstantiateControllerOrFail.h"
#include "core/mac/controllers/Library/Downloads/DownloadsDetailsViewController.h"
#include "core/mac/coordinators/Library/LibraryCoordinator.h"
#include "core/mac/ui/NSColorFromHex.h"
#include "core/mac/ui/PaletteColors.h"
#include "core/mac/ui/buttons/BasicButton.h"
#include "core/mac/ui/popups/Popovers.h"
#include "core/mac/ui/progress/ProgressIndicatorViewController.h"
#include "core/mac/ui/views/BasicView.h"
#include "core/shared/viewmodels/BookViewModel.h"
#include "platform/appkit/app/NSStoryboard.h"
#include "platform/appkit/controls/NSBox.h"
#include "platform/appkit/controls/NSProgressIndicator.h"
#include "platform/appkit/graphics/NSColor.h"
#include "platform/appkit/graphics/NSFont.h"
#include "platform/appkit/views/NSLayoutAnchor.h"
#include "platform/appkit/views/NSLayoutConstraint.h"
#include "platform/appkit/views/make.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/Localization.h"
#include "platform/foundation/MainThread.h"
#include "platform/foundation/StringFormat.h"

namespace {

constexpr CGFloat stripWidth = 240;
constexpr CGFloat stripHeight = 64;

} // namespace

DownloadsViewController::DownloadsViewController(const NSCoder& coder) : NSViewController(coder) {}

DownloadsViewController::~DownloadsViewController() = default;

std::weak_ptr<DownloadsViewController> DownloadsViewController::weakSelf()
{
  return std::static_pointer_cast<DownloadsViewController>(shared_from_this());
}

// The scene: a line above and below, the button, and under it the bar's holder.
void DownloadsViewController::loadView()
{
  auto root = make<BasicView>(NSCoder{});
  root->setFrame({0, 0, stripWidth, stripHeight});
  auto top = make<NSBox>(NSRect{0, stripHeight - 1, stripWidth, 1});
  top->setBoxType(NSBoxType::separator);
  auto bottom = make<NSBox>(NSRect{0, 0, stripWidth, 1});
  bottom->setBoxType(NSBoxType::separator);
  auto button = make<BasicButton>(NSCoder{});
  button->setFrame({12, 22, stripWidth - 24, 32});
  auto holder = make<BasicView>(NSRect{12, 8, stripWidth - 24, 6});
  holder->setTranslatesAutoresizingMaskIntoConstraints(false);
  for (const std::shared_ptr<NSView>& view : std::initializer_list<std::shared_ptr<NSView>>{top, bottom, button, holder})
    root->addSubview(view);
  auto width = holder->widthAnchor().constraintEqualToConstant(stripWidth - 24);
  auto height = holder->heightAnchor().constraintEqualToConstant(6);
  NSLayoutConstraint::activate({
      holder->leadingAnchor().constraintEqualTo(root->leadingAnchor(), 12),
      holder->bottomAnchor().constraintEqualTo(root->bottomAnchor(), -8),
      width,
      height,
  });
  setView(root);
  theView_ = root;
  topLine_ = top;
  bottomLine_ = bottom;
  downloadDetailsButton_ = button;
  downloadProgressView_ = holder;
  downloadProgressViewWidthConstraint_ = width;
  downloadProgressViewHeightConstraint_ = height;
}

void DownloadsViewController::viewDidLoad()
{
  assertMainThread("DownloadsViewController.viewDidLoad");
  NSViewController::viewDidLoad();
  theView_->setBackgroundColor(NSColor::clear());
  downloadProgressIndicatorVC()->install(downloadProgressView(), ProgressType::Bar,
                                         downloadProgressViewWidthConstraint_.get(),
                                         downloadProgressViewHeightConstraint_.get(), 1.0);
  downloadProgressIndicatorVC()->setVisible(false);
  const auto button = downloadDetailsButton();
  button->setBackgroundColor(NSColor::clear());
  button->setBorderColor(paletteThemeColor6A());
  button->setBorderWidth(2);
  button->setCornerRadius(20);
}

NSStoryboard& DownloadsViewController::commonStoryboard()
{
  if (!commonStoryboard_)
    commonStoryboard_ = make<NSStoryboard>("Common");
  return *commonStoryboard_;
}

NSStoryboard& DownloadsViewController::libraryStoryboard()
{
  if (!libraryStoryboard_)
    libraryStoryboard_ = make<NSStoryboard>("Library");
  return *libraryStoryboard_;
}

const std::shared_ptr<ProgressIndicatorViewController>& DownloadsViewController::downloadProgressIndicatorVC()
{
  if (!downloadProgressIndicatorVC_) {
    downloadProgressIndicatorVC_ = instantiateControllerOrFail<ProgressIndicatorViewController>(commonStoryboard());
    downloadProgressIndicatorVC_->loadViewIfNeeded();
  }
  return downloadProgressIndicatorVC_;
}

const std::shared_ptr<DownloadsDetailsViewController>& DownloadsViewController::currentDownloadsVC()
{
  if (!currentDownloadsVC_) {
    currentDownloadsVC_ = instantiateControllerOrFail<DownloadsDetailsViewController>(libraryStoryboard());
    currentDownloadsVC_->loadViewIfNeeded();
    currentDownloadsVC_->libraryCoordinator = libraryCoordinator;
    currentDownloadsVC_->downloadsViewController = weakSelf();
  }
  return currentDownloadsVC_;
}

void DownloadsViewController::configure(const std::shared_ptr<LibraryCoordinator>& coordinator)
{
  libraryCoordinator = coordinator;
  bind();
}

void DownloadsViewController::bind()
{
  subscriptions_.push_back(downloadDetailsButton()->pressed().sink(
      weakSelf(), [](DownloadsViewController& self) { self.showDownloadDetails(); }));
  subscriptions_.push_back(currentDownloadsVC()->currentProgress().publisher().sink(
      [weakThis = weakSelf()](const std::optional<double>& progress) {
        // Always a later turn, also when published on the main thread.
        DispatchQueue::main().async([weakThis, progress] {
          if (const auto self = weakThis.lock())
            self->updateOverallProgress(progress);
        });
      }));
}

void DownloadsViewController::updateOverallProgress(std::optional<double> progress)
{
  const auto& indicator = downloadProgressIndicatorVC();
  if (!progress) {
    indicator->setVisible(false);
    return;
  }
  indicator->standardProgressIndicator()->setDoubleValue(*progress);
  indicator->setVisible(true);
}

void DownloadsViewController::updateDownloadCount(long count)
{
  const std::string text = count == 1 ? String::format(NSLocalizedString("%d download in progress..."), 1)
                                      : String::format(NSLocalizedString("%d downloads in progress..."), count);
  const auto button = downloadDetailsButton();
  button->setupTextButton(text, NSTextAlignment::center, fromHex("#FFFFFF"), paletteBrandPrimary(),
                          fromHex("#FFFFFF"), paletteBrandSecondary(), 4, NSFont::systemFont(12));
  button->setToolTip(text);
  button->setAccessibilityLabel(text);
  // Shown only while something downloads, with no popover over an empty queue.
  theView_->setHidden(count == 0);
  if (count == 0)
    closePopup();
}

void DownloadsViewController::downloadRequested(const std::shared_ptr<BookViewModel>& bookViewModel)
{
  const long count = currentDownloadsVC()->enqueueDownload(bookViewModel);
  DispatchQueue::main().async([weakThis = weakSelf(), count] {
    const auto self = weakThis.lock();
    if (!self)
      return;
    const auto& indicator = self->downloadProgressIndicatorVC();
    indicator->standardProgressIndicator()->setDoubleValue(0);
    indicator->setVisible(true);
    indicator->standardProgressIndicator()->setMaxValue(static_cast<double>(count));
    self->updateDownloadCount(count);
  });
}

void DownloadsViewController::closePopup()
{
  if (!downloadDetailsPopup_)
    return;
  downloadDetailsPopup_->close();
  downloadDetailsPopup_->untintSourceButton();
}

void DownloadsViewController::downloadCanceled(const std::shared_ptr<Book>& book)
{
  const long count = currentDownloadsVC()->dequeueDownload(book);
  if (count == 0)
    closePopup();
  const auto& indicator = downloadProgressIndicatorVC();
  if (count != 0)
    indicator->standardProgressIndicator()->setDoubleValue(0);
  indicator->setVisible(count != 0);
  indicator->standardProgressIndicator()->setMaxValue(static_cast<double>(count));
  updateDownloadCount(count);
}

void DownloadsViewController::showDownloadDetails()
{
  closePopup();
  downloadDetailsPopup_ = make<Popovers>(PopoversStyle::transient, currentDownloadsVC(),
                                         NSLocalizedString("Download Details"), downloadDetailsButton(),
                                         NSRectEdge::minY);
  downloadDetailsPopup_->close();
  downloadDetailsPopup_->tintSourceButton();
  downloadDetailsPopup_->show();
}
