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

#include <algorithm>
#include <cmath>

namespace {

constexpr CGFloat rowWidth = 960;
constexpr CGFloat rowHeight = RecentActivityViewController::rowHeight;
constexpr CGFloat cardWidth = 440;
constexpr CGFloat activityCardHeight = 176;
constexpr CGFloat margin = 33;
constexpr CGFloat cardSpacing = 16;
// Side by side below this row width the cards would be narrower than their contents.
constexpr CGFloat sideBySideWidth =
    2 * RecentActivityBookCardViewController::leastWidth + cardSpacing + 2 * margin;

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
// below, side by side sharing the width, or the second under the first when the row is
// too narrow for two.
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
      first->heightAnchor().constraintEqualToConstant(activityCardHeight),
      second->widthAnchor().constraintEqualTo(first->widthAnchor()),
      second->heightAnchor().constraintEqualToConstant(activityCardHeight),
  });
  cardWidth_ = first->widthAnchor().constraintEqualToConstant(cardWidth);
  cardWidth_->setActive(true);
  sideBySide_ = {second->leadingAnchor().constraintEqualTo(first->trailingAnchor(), cardSpacing),
                 second->topAnchor().constraintEqualTo(first->topAnchor())};
  underneath_ = {second->leadingAnchor().constraintEqualTo(root->leadingAnchor(), margin),
                 second->topAnchor().constraintEqualTo(first->bottomAnchor(), cardSpacing)};
  NSLayoutConstraint::activate(sideBySide_);
  setView(root);
  theView_ = root;
  headerLabel_ = header;
  viewAllButton_ = viewAll;
  viewAllWidthConstraint_ = viewAllWidth;
  firstCardView_ = first;
  secondCardView_ = second;
}

void RecentActivityViewController::viewWillLayout()
{
  NSViewController::viewWillLayout();
  updateArrangement();
}

// The row's frame is already the stack's when it is told it will lay out. The cards'
// width is set here rather than solved from inequalities: the home page's solver stays
// as light as with fixed cards.
void RecentActivityViewController::updateArrangement()
{
  const CGFloat width = theView_->frame().width();
  const bool stack = width < sideBySideWidth;
  if (stack != stacked_) {
    stacked_ = stack;
    NSLayoutConstraint::deactivate(stack ? sideBySide_ : underneath_);
    NSLayoutConstraint::activate(stack ? underneath_ : sideBySide_);
  }
  const CGFloat room = stack ? width - 2 * margin : (width - 2 * margin - cardSpacing) / 2;
  cardWidth_->setConstant(std::floor(std::min(cardWidth, room)));
  const bool twoRows = stacked_ && !secondCardView()->isHidden();
  calculatedHeight_.onNext(twoRows ? rowHeight + cardSpacing + activityCardHeight : rowHeight);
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
  updateArrangement();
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
