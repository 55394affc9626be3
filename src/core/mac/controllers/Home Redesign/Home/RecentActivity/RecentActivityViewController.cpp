#include "core/mac/controllers/Home Redesign/Home/RecentActivity/RecentActivityViewController.h"

#include "core/mac/app/InstantiateControllerOrFail.h"
#include "core/mac/controllers/Home Redesign/Home/RecentActivity/RecentActivityBookCardViewController.h"
#include "core/mac/coordinators/Library/BookOptionsMenuCoordinator.h"
#include "core/mac/coordinators/Library/LibraryCoordinator.h"
#include "core/mac/ui/PaletteColors.h"
#include "core/mac/ui/SharedStatics.h"
#include "core/mac/ui/buttons/BasicButton.h"
#include "core/mac/ui/popups/PopupWindows.h"
#include "core/mac/ui/text/BasicTextField.h"
#include "core/mac/ui/views/BasicView.h"
#include "core/mac/ui/views/LayoutConstraintHelpers.h"
#include "core/mac/ui/views/Placed.h"
#include "core/shared/viewmodels/BookViewModel.h"
#include "core/shared/viewmodels/library_v2/LibraryViewModel_V2.h"
#include "platform/appkit/app/NSStoryboard.h"
#include "platform/appkit/graphics/NSColor.h"
#include "platform/appkit/graphics/NSFont.h"
#include "platform/appkit/text/NSAttributedString.h"
#include "platform/appkit/text/NSParagraphStyle.h"
#include "platform/appkit/views/NSLayoutConstraint.h"
#include "platform/appkit/views/make.h"
#include "platform/foundation/Localization.h"
#include "platform/foundation/MainThread.h"

namespace {

constexpr CGFloat rowWidth = 960;
constexpr CGFloat rowHeight = 300;
constexpr CGFloat cardWidth = 440;
constexpr CGFloat activityCardHeight = 176;
constexpr CGFloat margin = 33;

} // namespace

RecentActivityViewController::RecentActivityViewController(const NSCoder& coder)
    : NSViewController(coder), naturalParagraphStyle_(std::make_shared<NSMutableParagraphStyle>()),
      rightParagraphStyle_(std::make_shared<NSMutableParagraphStyle>())
{
}

RecentActivityViewController::~RecentActivityViewController() = default;

std::weak_ptr<RecentActivityViewController> RecentActivityViewController::weakSelf()
{
  return std::static_pointer_cast<RecentActivityViewController>(shared_from_this());
}

// The scene: the heading and the link in one line at the top, the two card places
// side by side below.
void RecentActivityViewController::loadView()
{
  auto root = make<BasicView>(NSRect{0, 0, rowWidth, rowHeight});
  auto header = placed(root, BasicTextField::label({0, 0, 400, 40}));
  auto viewAll = placed(root, make<BasicButton>(NSRect{0, 0, 130, 26}));
  viewAll->setBordered(false);
  auto first = placed(root, make<BasicView>(NSRect{0, 0, cardWidth, activityCardHeight}));
  auto second = placed(root, make<BasicView>(NSRect{0, 0, cardWidth, activityCardHeight}));
  const auto viewAllWidth = viewAll->widthAnchor().constraintEqualToConstant(130);
  NSLayoutConstraint::activate({
      viewAllWidth,
      header->leadingAnchor().constraintEqualTo(root->leadingAnchor(), margin),
      header->topAnchor().constraintEqualTo(root->topAnchor(), margin),
      viewAll->trailingAnchor().constraintEqualTo(root->trailingAnchor(), -margin),
      viewAll->centerYAnchor().constraintEqualTo(header->centerYAnchor()),
      viewAll->heightAnchor().constraintEqualToConstant(26),
      first->leadingAnchor().constraintEqualTo(root->leadingAnchor(), margin),
      first->topAnchor().constraintEqualTo(header->bottomAnchor(), 20),
      first->widthAnchor().constraintEqualToConstant(cardWidth),
      first->heightAnchor().constraintEqualToConstant(activityCardHeight),
      second->leadingAnchor().constraintEqualTo(first->trailingAnchor(), 16),
      second->topAnchor().constraintEqualTo(first->topAnchor()),
      second->widthAnchor().constraintEqualToConstant(cardWidth),
      second->heightAnchor().constraintEqualToConstant(activityCardHeight),
  });
  setView(root);
  theView_ = root;
  headerLabel_ = header;
  viewAllButton_ = viewAll;
  viewAllWidthConstraint_ = viewAllWidth;
  firstCardView_ = first;
  secondCardView_ = second;
}

void RecentActivityViewController::viewDidLoad()
{
  NSViewController::viewDidLoad();
  theView_->setBackgroundColor(paletteTOCBackground());
  naturalParagraphStyle_->setAlignment(NSTextAlignment::natural);
  rightParagraphStyle_->setAlignment(NSTextAlignment::right);
  const auto header = headerLabel();
  header->setAttributedStringValue(NSAttributedString(
      NSLocalizedString("Recent Activity"),
      {{NSAttributedString::Key::paragraphStyle, std::shared_ptr<NSParagraphStyle>(naturalParagraphStyle_)},
       {NSAttributedString::Key::foregroundColor, paletteBrightText()},
       {NSAttributedString::Key::font, systemFontStatic(32)}}));
  header->setAcceptsFirst(false);
  header->setAccessibilityRole(NSLocalizedString("heading level 1"));
  header->setAccessibilityLabel(header->stringValue());
  const std::string viewAllTitle = NSLocalizedString("View All Books");
  const auto viewAll = viewAllButton();
  viewAll->setBorderColor(NSColor::clear());
  viewAll->setBorderWidth(2);
  viewAll->setupPlainTextButton(viewAllTitle, paletteLinkText(), systemFontStatic(14), NSColor::clear());
  viewAll->setToolTip(viewAllTitle);
  viewAll->setAccessibilityLabel(viewAllTitle);
  viewAll->setupTextButton(viewAllTitle, NSTextAlignment::center, paletteThemeColor6A(), NSColor::clear(),
                           paletteAllOnes(), paletteLinkText(), 4, systemFontStatic(14));
  const NSAttributedString measured(
      viewAllTitle, {{NSAttributedString::Key::paragraphStyle, std::shared_ptr<NSParagraphStyle>(rightParagraphStyle_)},
                     {NSAttributedString::Key::font, systemFontStatic(14)}});
  viewAllWidthConstraint()->setConstant(measured.size().width + 20);
  for (const auto& place : {firstCardView(), secondCardView()})
    place->setBackgroundColor(paletteAllOnes());
  const auto first = firstCardView();
  const auto second = secondCardView();
  first->addSubview(firstCardVC().view());
  addFullViewConstraints(firstCardVC().view(), first);
  second->addSubview(secondCardVC().view());
  addFullViewConstraints(secondCardVC().view(), second);
  first->setHidden(true);
  second->setHidden(true);
}

NSStoryboard& RecentActivityViewController::homeStoryboard()
{
  if (!homeStoryboard_)
    homeStoryboard_ = make<NSStoryboard>("Home");
  return *homeStoryboard_;
}

std::shared_ptr<RecentActivityBookCardViewController> RecentActivityViewController::makeCard()
{
  auto card = instantiateControllerOrFail<RecentActivityBookCardViewController>(homeStoryboard());
  card->loadViewIfNeeded();
  return card;
}

RecentActivityBookCardViewController& RecentActivityViewController::firstCardVC()
{
  if (!firstCardVC_)
    firstCardVC_ = makeCard();
  return *firstCardVC_;
}

RecentActivityBookCardViewController& RecentActivityViewController::secondCardVC()
{
  if (!secondCardVC_)
    secondCardVC_ = makeCard();
  return *secondCardVC_;
}

void RecentActivityViewController::configure(
    const std::shared_ptr<LibraryViewModel_V2>& libraryViewModel,
    const std::shared_ptr<LibraryCoordinator>& libraryCoordinator,
    const std::shared_ptr<BookOptionsMenuCoordinator>& bookOptionsMenuCoordinator)
{
  assertMainThread("RecentActivityViewController.configure");
  loadViewIfNeeded();
  libraryViewModel_ = libraryViewModel;
  libraryCoordinator_ = libraryCoordinator;
  bookOptionsMenuCoordinator_ = bookOptionsMenuCoordinator;
  bindControls();
}

void RecentActivityViewController::closeOptionsMenu()
{
  if (const auto menu = bookOptionsMenuCoordinator_.lock())
    if (const auto popup = menu->currentPopup())
      popup->close();
}

void RecentActivityViewController::bindControls()
{
  subscriptions_.clear();
  const auto weak = weakSelf();
  viewAllButton()
      ->pressed()
      .sink(weak,
            [](RecentActivityViewController& self) {
              const auto library = self.libraryCoordinator_.lock();
              if (const auto model = library ? library->libraryViewModel.lock() : nullptr)
                model->selectedTab = Tab::myLibrary;
            })
      .store(subscriptions_);
  if (const auto library = libraryCoordinator_.lock())
    library->unfilteredBooklist
        .sink(weak, [](RecentActivityViewController& self,
                       const std::optional<BookList>& books) { self.showBooks(books); })
        .store(subscriptions_);
  viewAllButton()
      ->focusChange()
      .sink(weak, [](RecentActivityViewController& self, bool focused) { self.focusChange_.send(focused); })
      .store(subscriptions_);
  bindCardFocus(firstCardVC(), true);
  bindCardFocus(secondCardVC(), false);
}

void RecentActivityViewController::bindCardFocus(RecentActivityBookCardViewController& card, bool first)
{
  card.focusChange()
      .sink(weakSelf(),
            [first](RecentActivityViewController& self, bool focused) {
              self.focusChange_.send(focused);
              const auto& book = first ? self.firstBookViewModel_ : self.secondBookViewModel_;
              if (book)
                self.focusedBookChange_.send(focused ? book : nullptr);
            })
      .store(subscriptions_);
}

void RecentActivityViewController::showBooks(const std::optional<BookList>& books)
{
  const std::size_t count = books ? books->size() : 0;
  viewAllButton()->setHidden(count < 3);
  firstCardView()->setHidden(count < 1);
  secondCardView()->setHidden(count < 2);
  firstBookViewModel_.reset();
  secondBookViewModel_.reset();
  const auto menu = bookOptionsMenuCoordinator_.lock();
  const auto library = libraryCoordinator_.lock();
  if (count >= 1) {
    firstBookViewModel_ = books->at(0);
    firstCardVC().configure(firstBookViewModel_, menu, library);
  }
  if (count >= 2) {
    secondBookViewModel_ = books->at(1);
    secondCardVC().configure(secondBookViewModel_, menu, library);
  }
}
