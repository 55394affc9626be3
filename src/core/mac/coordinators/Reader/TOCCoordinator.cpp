#include "core/mac/coordinators/Reader/TOCCoordinator.h"

#include "core/mac/app/InstantiateControllerOrFail.h"
#include "core/mac/controllers/Reader/Book/CitationViewController.h"
#include "core/mac/controllers/Reader/Book/CopyURLViewController.h"
#include "core/mac/controllers/Reader/Book/TOCViewController.h"
#include "core/mac/coordinators/Reader/BookPanelsCoordinator.h"
#include "core/shared/viewmodels/BookReaderDelegate.h"
#include "core/mac/coordinators/Reader/PageLabelsCoordinator.h"
#include "core/mac/ui/PaletteColors.h"
#include "core/mac/ui/popups/PopupWindows.h"
#include "core/mac/util/BookState.h"
#include "core/shared/viewmodels/BookViewModel.h"
#include "core/shared/viewmodels/TableOfContentsItemViewModel.h"
#include "core/shared/viewmodels/TableOfContentsViewModel.h"
#include "platform/appkit/app/NSStoryboard.h"
#include "platform/appkit/graphics/NSImage.h"
#include "platform/appkit/views/NSMenu.h"
#include "platform/appkit/views/NSMenuItem.h"
#include "platform/appkit/views/make.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/Localization.h"
#include "platform/foundation/MainThread.h"
#include "platform/foundation/StringFormat.h"
#include "platform/lexivane/books/Book.h"
#include "platform/lexivane/viewer/ViewerBookViewController.h"
#include "platform/reactive/operators/Filter.h"
#include "platform/reactive/operators/ReceiveOnMain.h"
#include "platform/reactive/operators/Take.h"

namespace {

constexpr const char* resetPageLabelChangeSelector = "resetPageLabelChange";

} // namespace

TOCCoordinator::TOCCoordinator(std::string appTitleAndVersion, const std::shared_ptr<BookViewModel>& bookViewModel,
                               const std::shared_ptr<ViewerBookViewController>& viewer,
                               const std::shared_ptr<BookState>& bookState,
                               const std::shared_ptr<BookPanelsCoordinator>& bookPanelsCoordinator)
    : bookViewModel_(bookViewModel), lexivaneBookVC_(viewer), bookPanelsCoordinator_(bookPanelsCoordinator),
      bookState_(bookState), appTitleAndVersion_(std::move(appTitleAndVersion))
{
  addAction(resetPageLabelChangeSelector, [this](const std::any&) { resetPageLabelChange(); });
}

TOCCoordinator::~TOCCoordinator() = default;

std::weak_ptr<TOCCoordinator> TOCCoordinator::weakSelf()
{
  return std::static_pointer_cast<TOCCoordinator>(shared_from_this());
}

const std::shared_ptr<NSStoryboard>& TOCCoordinator::tocStoryboard()
{
  if (!tocStoryboard_)
    tocStoryboard_ = make<NSStoryboard>("TOC");
  return tocStoryboard_;
}

const std::shared_ptr<TOCViewController>& TOCCoordinator::tocViewController()
{
  if (!tocViewController_) {
    tocViewController_ = instantiateControllerOrFail<TOCViewController>(*tocStoryboard());
    tocViewController_->loadViewIfNeeded();
  }
  return tocViewController_;
}

const std::shared_ptr<CitationViewController>& TOCCoordinator::citationVC()
{
  if (!citationVC_) {
    citationVC_ = instantiateControllerOrFail<CitationViewController>(*tocStoryboard());
    citationVC_->loadViewIfNeeded();
    citationVC_->bookViewModel = bookViewModel_;
    citationVC_->appTitleAndVersion = appTitleAndVersion_;
  }
  return citationVC_;
}

const std::shared_ptr<CopyURLViewController>& TOCCoordinator::copyURLVC()
{
  if (!copyURLVC_) {
    copyURLVC_ = instantiateControllerOrFail<CopyURLViewController>(*tocStoryboard());
    copyURLVC_->loadViewIfNeeded();
    copyURLVC_->bookViewModel = bookViewModel_;
  }
  return copyURLVC_;
}

void TOCCoordinator::start()
{
  assertMainThread("TOCCoordinator.start");
  auto book = bookViewModel_.lock();
  auto viewer = lexivaneBookVC_.lock();
  if (!book || !viewer)
    return;
  expandOnSync_ = true;
  pageLabelsCoordinator_ = std::make_shared<PageLabelsCoordinator>(book);
  pageLabelsCoordinator_->start();

  auto self = weakSelf();
  tocViewController()->populate(book, std::static_pointer_cast<TOCCoordinator>(shared_from_this()),
                                [self, viewer](const JQBookLocation& location) {
                                  auto coordinator = self.lock();
                                  if (!coordinator)
                                    return;
                                  NSObject::cancelPreviousPerformRequests(coordinator.get());
                                  coordinator->isPagelabelChange_ = true;
                                  NSObject::perform(coordinator, resetPageLabelChangeSelector, jumpSettleTime);
                                  viewer->navigate(location);
                                });
  bindTableOfContents();
  bindReaderDelegate();
  // After binding the table of contents, which empties the subscriptions.
  subscriptions_.push_back(pageLabelsCoordinator_->pageLabels.receiveOnMain().sink(
      self, [](TOCCoordinator& coordinator, const PageLabels& labels) { coordinator.pageLabels.send(labels); }));
}

void TOCCoordinator::resetPageLabelChange() { isPagelabelChange_ = false; }

void TOCCoordinator::syncTOC()
{
  tocViewController()->sync(lastLocation.value(), expandOnSync_);
  expandOnSync_ = false;
}

void TOCCoordinator::bindReaderDelegate()
{
  auto viewer = lexivaneBookVC_.lock();
  auto delegate = viewer ? std::dynamic_pointer_cast<BookReaderDelegate>(viewer->bookReaderDelegate()) : nullptr;
  if (!delegate)
    return;
  auto self = weakSelf();
  bag_.insert(delegate->didScroll().subscribe(self, [](TOCCoordinator& coordinator, const JQBookLocation& location) {
    if (coordinator.isPagelabelChange_)
      return;
    coordinator.lastLocation.send(location);
    coordinator.syncTOC();
  }));
  bag_.insert(delegate->didNavigate().subscribe(self, [](TOCCoordinator& coordinator, const JQBookLocation& location) {
    coordinator.lastLocation.send(location);
    coordinator.syncTOC();
  }));
}

void TOCCoordinator::bindTableOfContents()
{
  subscriptions_.clear();
  bag_ = DisposeBag();
  auto book = bookViewModel_.lock();
  if (!book)
    return;
  bag_.insert(book->tableOfContentsViewModel()
                  ->rootItem()
                  .filter([](const std::shared_ptr<TableOfContentsItemViewModel>& root) { return root != nullptr; })
                  .take(1)
                  .subscribe(weakSelf(), [](TOCCoordinator& coordinator,
                                            const std::shared_ptr<TableOfContentsItemViewModel>& root) {
                    coordinator.needToClearTOCMenu_ = true;
                    coordinator.tocItemViewModel_ = root;
                    coordinator.installTOCPanel();
                    coordinator.tocReady.send();
                    auto strong = std::static_pointer_cast<TOCCoordinator>(coordinator.shared_from_this());
                    DispatchQueue::main().async([strong] {
                      if (strong->pageLabelsCoordinator_)
                        strong->pageLabelsCoordinator_->updatePageLabels(strong->tocItemViewModel_.lock());
                    });
                  }));
}

void TOCCoordinator::installTOCPanel()
{
  tocViewController()->sync(lastLocation.value(), true);
  auto state = bookState_.lock();
  const bool open = state ? state->showTOCOnOpen() : false;
  if (auto panels = bookPanelsCoordinator_.lock())
    panels->setIndexPanel(tocViewController(), NSLocalizedString("toc_tag"), open);
}

std::optional<std::string> TOCCoordinator::currentPageLabel()
{
  auto book = bookViewModel_.lock();
  if (!book || !book->book())
    return std::nullopt;
  auto label = book->book()->pageLabel(lastLocation.value());
  return label.empty() ? std::nullopt : std::optional(std::move(label));
}

std::shared_ptr<NSMenuItem> TOCCoordinator::makeMenuRow(const std::shared_ptr<TableOfContentsItemViewModel>& item) const
{
  auto row = std::make_shared<NSMenuItem>(item->title(), tocSubLevelAction, "");
  row->setRepresentedObject(item);
  if (item->hasChildren()) {
    auto submenu = std::make_shared<NSMenu>(item->title());
    auto goTo = std::make_shared<NSMenuItem>(String::format(NSLocalizedString("Go to: %@"), item->title()),
                                             tocSubLevelAction, "");
    goTo->setRepresentedObject(item);
    submenu->addItem(goTo);
    row->setSubmenu(submenu);
  }
  return row;
}

bool TOCCoordinator::populateTOCMenu(NSMenuItem& item)
{
  auto submenu = item.submenu();
  if (!submenu)
    return false;
  if (needToClearTOCMenu_)
    submenu->removeAllItems();
  auto root = tocItemViewModel_.lock();
  if (!root)
    return false;
  for (const auto& child : root->children())
    submenu->addItem(makeMenuRow(child));
  return true;
}

bool TOCCoordinator::populateTOCSubmenu(NSMenuItem& item)
{
  const auto* entry = std::any_cast<std::shared_ptr<TableOfContentsItemViewModel>>(&item.representedObject());
  if (!entry || !*entry)
    return false;
  auto submenu = item.submenu();
  const auto& children = (*entry)->children();
  if (children.empty() || !submenu || submenu->numberOfItems() > 1)
    return true;
  for (const auto& child : children)
    submenu->addItem(makeMenuRow(child));
  return true;
}

void TOCCoordinator::showPopup(const std::shared_ptr<NSViewController>& content, const std::string& titleKey,
                               const std::string& image)
{
  currentPopup_ = make<PopupWindows>(PopupWindowStyle::modal, content, NSLocalizedString(titleKey), nullptr, nullptr,
                                     NSImage::imageNamed(image), paletteThemeColor6B(), paletteUnselectedButton());
  currentPopup_->show();
}

void TOCCoordinator::showCitations()
{
  if (auto viewer = lexivaneBookVC_.lock())
    viewer->clearTextSelection();
  if (currentPopup_)
    currentPopup_->close();
  citationVC()->populate(lastLocation.value());
  showPopup(citationVC(), "Citation", "icon_citation");
}

void TOCCoordinator::showCopyURL()
{
  if (auto viewer = lexivaneBookVC_.lock())
    viewer->clearTextSelection();
  if (currentPopup_)
    currentPopup_->close();
  copyURLVC()->populate(lastLocation.value(), currentPageLabel());
  showPopup(copyURLVC(), "copy_link_title", "icon_copy_link");
}

void TOCCoordinator::clearTOCItem() { tocItemViewModel_.reset(); }
