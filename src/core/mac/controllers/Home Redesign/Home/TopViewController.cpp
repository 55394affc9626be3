#include "core/mac/controllers/Home Redesign/Home/TopViewController.h"

#include "core/mac/app/InstantiateControllerOrFail.h"
#include "core/mac/controllers/EmbedChildViewController.h"
#include "core/mac/controllers/Home Redesign/Home/HomeView.h"
#include "core/mac/controllers/Home Redesign/Home/HomeViewController.h"
#include "core/mac/controllers/Home Redesign/Search/LibrarySearchCoordinator.h"
#include "core/mac/controllers/Home Redesign/Shelfs/BookListViewController.h"
#include "core/mac/controllers/Home Redesign/Shelfs/LibraryView.h"
#include "core/mac/controllers/Library/AppKitSidebarViewController.h"
#include "core/mac/controllers/Library/SidebarView.h"
#include "core/mac/controllers/WindowAndTabManager/WindowController.h"
#include "core/mac/coordinators/ContainerCoordinator.h"
#include "core/mac/coordinators/Library/LibraryCoordinator.h"
#include "core/mac/ui/NSColorFromHex.h"
#include "core/mac/ui/PaletteColors.h"
#include "core/mac/ui/boxes/BasicBox.h"
#include "core/mac/ui/progress/ProgressIndicatorViewController.h"
#include "core/mac/ui/text/BasicTextField.h"
#include "core/mac/ui/views/BasicView.h"
#include "core/mac/ui/views/DragAndDropView.h"
#include "core/mac/ui/views/LayoutConstraintHelpers.h"
#include "core/shared/viewmodels/library_v2/LibraryViewModel_V2.h"
#include "platform/appkit/app/AdaptiveGridView.h"
#include "platform/appkit/app/NSHostingController.h"
#include "platform/appkit/app/NSStoryboard.h"
#include "platform/appkit/graphics/NSColor.h"
#include "platform/appkit/graphics/NSFont.h"
#include "platform/appkit/text/NSParagraphStyle.h"
#include "platform/appkit/views/LayOutOnItsOwn.h"
#include "platform/appkit/views/NSLayoutConstraint.h"
#include "platform/appkit/views/make.h"
#include "platform/foundation/Localization.h"
#include "platform/foundation/MainThread.h"
#include "platform/foundation/URL.h"
#include "platform/logging/LogDebug.h"

namespace {

const NSRect initialFrame{0, 0, 1024, 720};
constexpr CGFloat progressSide = 60;

template <class Controller>
Controller& childMadeOnce(std::shared_ptr<Controller>& slot, NSStoryboard& storyboard)
{
  if (!slot) {
    slot = instantiateControllerOrFail<Controller>(storyboard);
    slot->loadViewIfNeeded();
  }
  return *slot;
}

std::shared_ptr<BasicTextField> overlayLabel(const std::string& text, CGFloat size)
{
  auto label = BasicTextField::label({0, 0, 600, size + 8});
  label->setStringValue(text);
  label->setFont(NSFont::systemFont(size));
  label->setTextColor(paletteAllOnes());
  label->setAlignment(NSTextAlignment::center);
  using Mask = NSAutoresizingMaskOptions;
  label->setAutoresizingMask(Mask{Mask::minXMargin | Mask::maxXMargin | Mask::minYMargin | Mask::maxYMargin});
  return label;
}

// "[file:///a.epub, file:///b.epub]", as a list of URLs prints.
std::string printed(const std::vector<URL>& urls)
{
  std::string text = "[";
  for (std::size_t i = 0; i < urls.size(); ++i)
    text += (i ? ", " : "") + urls[i].absoluteString();
  return text + "]";
}

} // namespace

TopViewController::TopViewController(const NSCoder& coder)
    : NSViewController(coder), librarySearchCoordinator(std::make_shared<LibrarySearchCoordinator>())
{
}

TopViewController::~TopViewController() = default;

std::shared_ptr<TopViewController> TopViewController::self()
{
  return std::static_pointer_cast<TopViewController>(shared_from_this());
}

NSStoryboard& TopViewController::homeStoryboard()
{
  if (!homeStoryboard_)
    homeStoryboard_ = make<NSStoryboard>("Home");
  return *homeStoryboard_;
}

NSStoryboard& TopViewController::commonStoryboard()
{
  if (!commonStoryboard_)
    commonStoryboard_ = make<NSStoryboard>("Common");
  return *commonStoryboard_;
}

ProgressIndicatorViewController& TopViewController::progressIndicatorVC()
{
  return childMadeOnce(progressIndicatorVC_, commonStoryboard());
}

AppKitSidebarViewController& TopViewController::appKitSidebarVC()
{
  return childMadeOnce(appKitSidebarVC_, homeStoryboard());
}

HomeViewController& TopViewController::homeViewController()
{
  if (!homeViewController_) {
    childMadeOnce(homeViewController_, homeStoryboard());
    // The page leaves the page area and comes back at each switch of tabs: its sections'
    // constraints stay with it instead of leaving the window's layout and entering again.
    layOutOnItsOwn(*homeViewController_->view());
  }
  return *homeViewController_;
}

// The scene: the sidebar's column at the leading edge, the divider, the page area
// filling the rest, and the overlay over the page area with its two lines above the
// progress indicator's place.
void TopViewController::loadView()
{
  using Mask = NSAutoresizingMaskOptions;
  auto root = make<DragAndDropView>(NSCoder{});
  root->setFrame(initialFrame);
  const CGFloat pageLeft = sidebarWidth + 1;
  auto side = make<BasicView>(NSRect{0, 0, sidebarWidth, initialFrame.height()});
  side->setAutoresizingMask(Mask{Mask::height | Mask::maxXMargin});
  auto divider = make<BasicBox>(NSRect{sidebarWidth, 0, 1, initialFrame.height()});
  divider->setAutoresizingMask(Mask{Mask::height | Mask::maxXMargin});
  auto main = make<BasicView>(NSRect{pageLeft, 0, initialFrame.width() - pageLeft, initialFrame.height()});
  main->setAutoresizingMask(Mask{Mask::width | Mask::height});
  auto overlay = make<BasicView>(NSRect{pageLeft, 0, initialFrame.width() - pageLeft, initialFrame.height()});
  overlay->setAutoresizingMask(Mask{Mask::width | Mask::height});
  const NSRect area = overlay->bounds();
  auto top = overlayLabel(NSLocalizedString("Updating Library"), 24);
  top->setFrameOrigin({area.midX() - 300, area.midY() + 60});
  auto bottom = overlayLabel(NSLocalizedString("this may take a moment..."), 16);
  bottom->setFrameOrigin({area.midX() - 300, area.midY() + 30});
  auto progress = make<BasicView>(NSRect{area.midX() - progressSide / 2, area.midY() - progressSide, progressSide,
                                         progressSide});
  progress->setAutoresizingMask(Mask{Mask::minXMargin | Mask::maxXMargin | Mask::minYMargin | Mask::maxYMargin});
  overlay->addSubview(top);
  overlay->addSubview(bottom);
  overlay->addSubview(progress);
  root->addSubview(side);
  root->addSubview(divider);
  root->addSubview(main);
  root->addSubview(overlay);
  auto width = progress->widthAnchor().constraintEqualToConstant(progressSide);
  auto height = progress->heightAnchor().constraintEqualToConstant(progressSide);
  sideView_ = side;
  mainView_ = main;
  dividerLine_ = divider;
  overlayView_ = overlay;
  overlayTopLabel_ = top;
  overlayBottomLabel_ = bottom;
  progressView_ = progress;
  progressViewWidthConstraint_ = width;
  progressViewHeightConstraint_ = height;
  theView_ = root;
  setView(root);
  // As the interface file's loading does: the root registers for dropped files.
  root->awakeFromNib();
}

void TopViewController::viewDidLoad()
{
  NSViewController::viewDidLoad();
  theView_->setBackgroundColor(paletteTOCBackground());
  theView_->setDragAndDropDelegate(self());
  const auto divider = dividerLine();
  divider->setBoxType(NSBoxType::custom);
  divider->setFillColor(paletteDarkItemBorder());
  divider->setBorderColor(fromHex("#DADADA"));
  const NSRect frame = divider->frame();
  divider->setFrame({frame.origin, {1.0, frame.height()}});
  divider->setAcceptsFirst(false);
  const auto overlay = overlayView();
  overlay->setBackgroundColor(paletteBrighterText());
  overlayTopLabel()->setStringValue(NSLocalizedString("Updating Library"));
  overlayBottomLabel()->setStringValue(NSLocalizedString("this may take a moment..."));
  overlay->setHidden(true);
  overlay->setAlphaValue(overlayAlpha);
  progressIndicatorVC().install(progressView(), std::nullopt, progressViewWidthConstraint_.get(),
                                progressViewHeightConstraint_.get(), 1.0);
}

void TopViewController::populate(const std::shared_ptr<LibraryCoordinator>& libraryCoordinator,
                                 const std::shared_ptr<WindowController>& windowController,
                                 const std::string& brand, const std::shared_ptr<LibraryViewModel_V2>& libraryViewModel,
                                 const std::shared_ptr<UserState>& userState, bool declarative,
                                 const std::shared_ptr<BookOptionsMenuCoordinator>& bookOptionsMenuCoordinator,
                                 bool showAccount)
{
  assertMainThread("TopViewController.populate");
  libraryCoordinator_ = libraryCoordinator;
  windowController_ = windowController;
  userState_ = userState;
  appBrand = brand;
  libraryViewModel_ = libraryViewModel;
  bookOptionsMenuCoordinator_ = bookOptionsMenuCoordinator;
  showAccountEnabled = showAccount;
  preferDeclarativeUI = declarative;
  theView_->setBackgroundColor(paletteTOCBackground());
  installSidebar();
  librarySearchCoordinator->configure(libraryCoordinator, windowController, declarative, mainView(), self(),
                                      bookOptionsMenuCoordinator, userState);
}

void TopViewController::setUpSearch(bool declarative)
{
  assertMainThread("TopViewController.setUpSearch");
  const bool switching = declarative != preferDeclarativeUI;
  preferDeclarativeUI = declarative;
  librarySearchCoordinator->preferDeclarativeUI = declarative;
  installSidebar();
  // Placed again in the same technology (a flag of the account came), the page the person
  // chose stays, with what is typed in it; home reads the flags each time it shows.
  if (!switching && currentSubViewController)
    return;
  // The switch ends on the home page, and the selection says so: the sidebar lights Home
  // and the window takes its title, instead of the page shown before staying selected.
  // Whoever follows the selection (the container coordinator) then places the page.
  if (const auto model = libraryViewModel_.lock(); model && model->selectedTab.value() != Tab::home)
    model->selectedTab = Tab::home;
  if (!isShowingHome())
    showHome();
}

bool TopViewController::isShowingHome() const
{
  if (!currentSubViewController)
    return false;
  if (preferDeclarativeUI)
    return currentSubViewController == homeViewHost;
  return currentSubViewController == homeViewController_;
}

void TopViewController::installSidebar()
{
  assertMainThread("TopViewController.installSidebar");
  const auto side = sideView();
  for (const auto& subview : std::vector(side->subviews()))
    subview->removeFromSuperview();
  const auto model = libraryViewModel_.lock();
  if (!model)
    return;
  std::shared_ptr<NSView> sidebar;
  if (preferDeclarativeUI) {
    if (!sidebarViewHost)
      sidebarViewHost = make<NSHostingController>(std::make_shared<SidebarView>(
          model, appBrand, "", ScaledMetric(22.0), libraryCoordinator_.lock(), 470.0, 420.0));
    sidebar = sidebarViewHost->view();
  } else {
    appKitSidebarVC().buildSidebar(libraryCoordinator_.lock(), appBrand, model, showAccountEnabled);
    sidebar = appKitSidebarVC_->view();
  }
  side->addSubview(sidebar);
  addFullViewConstraints(sidebar, side);
}

void TopViewController::place(const std::shared_ptr<NSViewController>& page)
{
  currentSubViewController = embedChildViewController(page, self(), mainView(), currentSubViewController);
}

void TopViewController::showHome()
{
  assertMainThread("TopViewController.showHome");
  const auto userState = userState_.lock();
  const auto model = libraryViewModel_.lock();
  if (!userState || !model)
    return;
  const auto library = libraryCoordinator_.lock();
  const bool askwyn = library && library->askwynEnabled;
  if (preferDeclarativeUI) {
    if (!homeViewHost)
      homeViewHost =
          make<NSHostingController>(std::make_shared<HomeView>(model, userState, appBrand, library, std::nullopt, askwyn));
    place(homeViewHost);
  } else {
    homeViewController().configure(library, model, userState, appBrand, askwyn, bookOptionsMenuCoordinator_.lock());
    place(homeViewController_);
  }
}

void TopViewController::showExplore()
{
  assertMainThread("TopViewController.showExplore");
  const auto library = libraryCoordinator_.lock();
  if (library && library->containerCoordinator)
    currentSubViewController =
        library->containerCoordinator->placeExploreController(self(), mainView(), currentSubViewController);
  else
    currentSubViewController.reset();
}

std::shared_ptr<NSViewController> TopViewController::makeShelfHost(bool favorites)
{
  const auto library = libraryCoordinator_.lock();
  const auto model = libraryViewModel_.lock();
  const auto userState = userState_.lock();
  auto view = std::make_shared<LibraryView>(
      model, userState, favorites ? library->favoritesBooklist : library->unfilteredBooklist, model, library, appBrand,
      favorites ? std::optional<std::string>(NSLocalizedString("Favorites")) : std::nullopt, library->shopNowEnabled,
      std::vector<AdaptiveGridView::Columns>{{220.0, std::nullopt, 15.0}});
  return make<NSHostingController>(view);
}

void TopViewController::showShelf(bool favorites)
{
  const auto library = libraryCoordinator_.lock();
  const auto model = libraryViewModel_.lock();
  if (!library || !model)
    return;
  if (preferDeclarativeUI) {
    if (!userState_.lock())
      return;
    auto& host = favorites ? favoritesViewHost : myLibraryViewHost;
    if (!host)
      host = makeShelfHost(favorites);
    place(host);
    return;
  }
  auto& shelf = favorites ? favoritesVC : libraryVC;
  if (!shelf) {
    childMadeOnce(shelf, homeStoryboard());
    shelf->setUpHeader(favorites ? std::optional<std::string>(NSLocalizedString("Favorites")) : std::nullopt, library,
                       userState_.lock(), bookOptionsMenuCoordinator_.lock());
  }
  place(shelf);
}

void TopViewController::showMyLibrary()
{
  assertMainThread("TopViewController.showMyLibrary");
  showShelf(false);
}

void TopViewController::showFavorites()
{
  assertMainThread("TopViewController.showFavorites");
  showShelf(true);
}

void TopViewController::selectTab(Tab tab)
{
  assertMainThread("TopViewController.selectTab");
  if (const auto manager = windowController_.lock()) {
    const auto name = ::title(tab);
    manager->setLibraryWindowTitle(name.empty() ? NSLocalizedString("My Library") : name);
  }
  if (const auto library = libraryCoordinator_.lock())
    library->selectBook(nullptr, std::nullopt);
  switch (tab) {
  case Tab::explore:
    showExplore();
    break;
  case Tab::search:
    librarySearchCoordinator->showSearchView();
    if (librarySearchCoordinator->searchPage())
      currentSubViewController = librarySearchCoordinator->searchPage();
    break;
  case Tab::myLibrary:
    showMyLibrary();
    break;
  case Tab::favorites:
    showFavorites();
    break;
  case Tab::home:
  default:
    showHome();
    break;
  }
}

void TopViewController::showLibrarySearch(const std::string& text)
{
  assertMainThread("TopViewController.showLibrarySearch");
  if (const auto library = libraryCoordinator_.lock())
    if (const auto model = library->libraryViewModel.lock())
      model->selectedTab = Tab::search;
  if (!text.empty())
    librarySearchCoordinator->performSearch(text, LibrarySearchCoordinator::PreferedSearchResults::title);
}

void TopViewController::showUpdatingOverlay(const std::optional<std::string>& title,
                                            const std::optional<std::string>& subtitle)
{
  assertMainThread("TopViewController.showUpdatingOverlay");
  if (title) {
    overlayTopLabel()->setStringValue(*title);
    overlayBottomLabel()->setStringValue(subtitle.value_or(""));
    overlayView()->setHidden(false);
    progressIndicatorVC().showProgress(true);
    return;
  }
  overlayView()->setHidden(true);
  if (progressIndicatorVC().parentView()) {
    progressIndicatorVC_->setVisible(false);
    progressIndicatorVC_->stopAnimating();
  }
}

std::optional<std::pair<std::string, std::string>> TopViewController::updatingOverlay() const
{
  const auto overlay = overlayView();
  if (!overlay || overlay->isHidden())
    return std::nullopt;
  return std::make_pair(overlayTopLabel()->stringValue(), overlayBottomLabel()->stringValue());
}

void TopViewController::processURLs(const std::vector<URL>& urls)
{
  assertMainThread("TopViewController.processURLs");
  logDebug("TopViewController - processURLs " + printed(urls));
  if (const auto manager = windowController_.lock())
    manager->openFiles(urls);
}
