#include "core/mac/controllers/Library/AppKitSidebarViewController.h"

#include "core/mac/controllers/Home Redesign/Shelfs/TabIcon.h"
#include "core/mac/coordinators/Library/LibraryCoordinator.h"
#include "core/mac/ui/NSColorFromHex.h"
#include "core/mac/ui/PaletteColors.h"
#include "core/mac/ui/boxes/BasicBox.h"
#include "core/mac/ui/buttons/ButtonWithImageSpace.h"
#include "core/mac/ui/buttons/TwoLineButton.h"
#include "core/mac/ui/images/BasicImageView.h"
#include "core/mac/ui/scroll/BasicScrollView.h"
#include "core/mac/ui/scroll/ClipViews.h"
#include "core/mac/ui/text/BasicTextField.h"
#include "core/mac/ui/text/NoBorderVerticallyCenteredTextFieldCell.h"
#include "core/mac/ui/text/TextViews.h"
#include "core/mac/ui/views/BasicView.h"
#include "core/mac/ui/views/FlippedBasicView.h"
#include "core/mac/ui/views/Placed.h"
#include "core/shared/viewmodels/library_v2/LibraryViewModel_V2.h"
#include "platform/appkit/graphics/NSFont.h"
#include "platform/appkit/graphics/NSImage.h"
#include "platform/appkit/text/NSAttributedString.h"
#include "platform/appkit/text/NSParagraphStyle.h"
#include "platform/appkit/views/NSLayoutAnchor.h"
#include "platform/appkit/views/NSLayoutConstraint.h"
#include "platform/appkit/views/NSWindow.h"
#include "platform/appkit/views/make.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/Localization.h"
#include "platform/foundation/MainThread.h"

namespace {

constexpr CGFloat width = 220;
constexpr CGFloat sidebarHeight = 720;
constexpr CGFloat sidebarHeaderHeight = 64;
constexpr CGFloat logoSide = 32;
constexpr CGFloat inset = 12;
constexpr CGFloat rowHeight = 32;
constexpr CGFloat rowGap = 4;

std::shared_ptr<NSColor> sidebarBackground() { return paletteDeleteBackground(); }

void setUpDivider(BasicBox& line)
{
  line.setFillColor(paletteDarkItemBorder());
  line.setBorderColor(fromHex("#DADADA"));
  line.setBoxType(NSBoxType::custom);
  const NSRect frame = line.frame();
  line.setFrame({frame.origin, {frame.width(), 1}});
}

} // namespace

std::weak_ptr<AppKitSidebarViewController> AppKitSidebarViewController::weakSelf()
{
  return std::static_pointer_cast<AppKitSidebarViewController>(shared_from_this());
}

// The scene: the header at the top, the scrolling tabs below it, and the action buttons
// pinned to the bottom; the tabs' column and the bottom area take their heights from
// their rows.
void AppKitSidebarViewController::loadView()
{
  auto root = make<BasicView>(NSRect{0, 0, width, sidebarHeight});
  auto icon = placed(root, make<BasicImageView>(NSRect{0, 0, logoSide, logoSide}));
  auto title = placed(root, BasicTextField::label({0, 0, width - 2 * inset - logoSide - 8, sidebarHeaderHeight}));
  // The brand name stands level with the logo, in the middle of the header.
  auto centred = std::make_shared<NoBorderVerticallyCenteredTextFieldCell>(std::string());
  centred->setMaxRows(1);
  centred->setDrawsBackground(false);
  title->setCell(centred);
  title->setEditable(false);
  title->setSelectable(false);
  title->setBordered(false);
  title->setDrawsBackground(false);
  title->setFont(NSFont::boldSystemFont(15));
  title->setLineBreakMode(NSLineBreakMode::byTruncatingTail);
  auto scroll = placed(root, make<BasicScrollView>(NSRect{0, 0, width, 400}));
  scroll->setHasVerticalScroller(true);
  scroll->setAutohidesScrollers(true);
  scroll->setBorderWidth(0);
  auto clip = make<FlippedClipped>(NSRect{0, 0, width, 400});
  clip->setAcceptsFirst(false);
  scroll->setContentView(clip);
  auto buttons = make<FlippedBasicView>(NSRect{0, 0, width, 400});
  buttons->setTranslatesAutoresizingMaskIntoConstraints(false);
  scroll->setDocumentView(buttons);
  auto top = placed(buttons, make<FlippedBasicView>(NSRect{0, 0, width, 300}));
  auto home = placed(top, make<ButtonWithImageSpace>(NSRect{0, 0, width - 2 * inset, rowHeight}));
  auto search = placed(top, make<ButtonWithImageSpace>(NSRect{0, 0, width - 2 * inset, rowHeight}));
  auto explore = placed(top, make<ButtonWithImageSpace>(NSRect{0, 0, width - 2 * inset, rowHeight}));
  auto shelfs = placed(top, BasicTextField::label({0, 0, width - 2 * inset, 16}));
  auto myLibrary = placed(top, make<TwoLineButton>(NSRect{0, 0, width - 2 * inset, rowHeight}));
  auto favorites = placed(top, make<TwoLineButton>(NSRect{0, 0, width - 2 * inset, rowHeight}));
  auto bottom = placed(root, make<FlippedBasicView>(NSRect{0, 0, width, 260}));
  auto store = placed(bottom, make<ButtonWithImageSpace>(NSRect{0, 0, width - 2 * inset, rowHeight}));
  auto storeDivider = placed(bottom, make<BasicBox>(NSRect{0, 0, width, 1}));
  auto account = placed(bottom, make<ButtonWithImageSpace>(NSRect{0, 0, width - 2 * inset, rowHeight}));
  auto help = placed(bottom, make<ButtonWithImageSpace>(NSRect{0, 0, width - 2 * inset, rowHeight}));
  auto feedback = placed(bottom, make<ButtonWithImageSpace>(NSRect{0, 0, width - 2 * inset, rowHeight}));
  auto divider = placed(bottom, make<BasicBox>(NSRect{0, 0, width, 1}));
  auto signOut = placed(bottom, make<ButtonWithImageSpace>(NSRect{0, 0, width - 2 * inset, rowHeight}));

  auto buttonsHeight = buttons->heightAnchor().constraintEqualToConstant(400);
  auto shelfsTop = shelfs->topAnchor().constraintEqualTo(search->bottomAnchor(), headingGapWithoutExplore);
  auto myLibraryHeight = myLibrary->heightAnchor().constraintEqualToConstant(rowHeight);
  auto favoritesHeight = favorites->heightAnchor().constraintEqualToConstant(rowHeight);
  auto helpTop = help->topAnchor().constraintEqualTo(storeDivider->bottomAnchor(), helpGapWithAccount);
  std::vector<std::shared_ptr<NSLayoutConstraint>> constraints{
      icon->leadingAnchor().constraintEqualTo(root->leadingAnchor(), inset + 4),
      icon->centerYAnchor().constraintEqualTo(title->centerYAnchor()),
      icon->widthAnchor().constraintEqualToConstant(logoSide),
      icon->heightAnchor().constraintEqualToConstant(logoSide),
      title->topAnchor().constraintEqualTo(root->topAnchor()),
      title->leadingAnchor().constraintEqualTo(icon->trailingAnchor(), 8),
      title->trailingAnchor().constraintEqualTo(root->trailingAnchor(), -inset),
      title->heightAnchor().constraintEqualToConstant(sidebarHeaderHeight),
      scroll->topAnchor().constraintEqualTo(title->bottomAnchor(), 24),
      scroll->leadingAnchor().constraintEqualTo(root->leadingAnchor()),
      scroll->trailingAnchor().constraintEqualTo(root->trailingAnchor()),
      scroll->bottomAnchor().constraintEqualTo(bottom->topAnchor()),
      buttons->widthAnchor().constraintEqualTo(clip->widthAnchor()),
      buttonsHeight,
      top->topAnchor().constraintEqualTo(buttons->topAnchor()),
      top->leadingAnchor().constraintEqualTo(buttons->leadingAnchor()),
      top->trailingAnchor().constraintEqualTo(buttons->trailingAnchor()),
      home->topAnchor().constraintEqualTo(top->topAnchor()),
      search->topAnchor().constraintEqualTo(home->bottomAnchor(), rowGap),
      explore->topAnchor().constraintEqualTo(search->bottomAnchor(), 12),
      shelfsTop,
      shelfs->heightAnchor().constraintEqualToConstant(16),
      myLibrary->topAnchor().constraintEqualTo(shelfs->bottomAnchor(), 8),
      myLibraryHeight,
      favorites->topAnchor().constraintEqualTo(myLibrary->bottomAnchor(), rowGap),
      favoritesHeight,
      top->bottomAnchor().constraintEqualTo(favorites->bottomAnchor(), 8),
      bottom->leadingAnchor().constraintEqualTo(root->leadingAnchor()),
      bottom->trailingAnchor().constraintEqualTo(root->trailingAnchor()),
      bottom->bottomAnchor().constraintEqualTo(root->bottomAnchor()),
      store->topAnchor().constraintEqualTo(bottom->topAnchor(), 12),
      storeDivider->topAnchor().constraintEqualTo(store->bottomAnchor(), 12),
      storeDivider->leadingAnchor().constraintEqualTo(bottom->leadingAnchor(), inset),
      storeDivider->trailingAnchor().constraintEqualTo(bottom->trailingAnchor(), -inset),
      storeDivider->heightAnchor().constraintEqualToConstant(1),
      account->topAnchor().constraintEqualTo(storeDivider->bottomAnchor(), helpGapWithoutAccount),
      helpTop,
      feedback->topAnchor().constraintEqualTo(help->bottomAnchor(), rowGap),
      divider->topAnchor().constraintEqualTo(feedback->bottomAnchor(), 12),
      divider->leadingAnchor().constraintEqualTo(bottom->leadingAnchor(), inset),
      divider->trailingAnchor().constraintEqualTo(bottom->trailingAnchor(), -inset),
      divider->heightAnchor().constraintEqualToConstant(1),
      signOut->topAnchor().constraintEqualTo(divider->bottomAnchor(), 12),
      bottom->bottomAnchor().constraintEqualTo(signOut->bottomAnchor(), 16),
  };
  using Views = std::vector<std::shared_ptr<NSView>>;
  for (const auto& row : Views{home, search, explore, shelfs, myLibrary, favorites}) {
    constraints.push_back(row->leadingAnchor().constraintEqualTo(top->leadingAnchor(), inset));
    constraints.push_back(row->trailingAnchor().constraintEqualTo(top->trailingAnchor(), -inset));
  }
  for (const auto& row : Views{store, account, help, feedback, signOut}) {
    constraints.push_back(row->leadingAnchor().constraintEqualTo(bottom->leadingAnchor(), inset));
    constraints.push_back(row->trailingAnchor().constraintEqualTo(bottom->trailingAnchor(), -inset));
    constraints.push_back(row->heightAnchor().constraintEqualToConstant(rowHeight));
  }
  for (const auto& row : Views{home, search, explore})
    constraints.push_back(row->heightAnchor().constraintEqualToConstant(rowHeight));
  NSLayoutConstraint::activate(constraints);

  appIconView_ = icon;
  titleLabel_ = title;
  buttonsScrollView_ = scroll;
  buttonsView_ = buttons;
  buttonsViewHeightConstraint_ = buttonsHeight;
  topView_ = top;
  homeButton_ = home;
  searchButton_ = search;
  exploreButton_ = explore;
  shelfsLabel_ = shelfs;
  shelfsLabelTopConstraint_ = shelfsTop;
  myLibraryButton_ = myLibrary;
  favoritesButton_ = favorites;
  myLibraryButtonHeightConstraint_ = myLibraryHeight;
  favoritesButtonHeightConstraint_ = favoritesHeight;
  bottomView_ = bottom;
  storeButton_ = store;
  storeDividerLine_ = storeDivider;
  myAccountButton_ = account;
  helpButton_ = help;
  feedbackButton_ = feedback;
  dividerLine_ = divider;
  signOutButton_ = signOut;
  helpButtonTopConstraint_ = helpTop;
  theView_ = root;
  setView(root);
}

void AppKitSidebarViewController::viewDidLoad()
{
  NSViewController::viewDidLoad();
  theView_->setAcceptsFirst(false);
  for (const auto& view : {theView_, buttonsView(), topView(), bottomView()})
    view->setBackgroundColor(sidebarBackground());
  const auto scroll = buttonsScrollView();
  scroll->setBackgroundColor(sidebarBackground());
  scroll->setAccessibilityLabel(NSLocalizedString("Home menu scroll area"));
  scroll->setAccessibilityHelp(std::nullopt);
  updateButtonsViewHeight();
  titleLabel()->setAcceptsFirst(false);
  dividerLine()->setAcceptsFirst(false);
  storeDividerLine()->setAcceptsFirst(false);
  scroll->setAcceptsFirst(false);
}

void AppKitSidebarViewController::viewDidLayout()
{
  NSViewController::viewDidLayout();
  updateButtonsViewHeight();
}

void AppKitSidebarViewController::updateButtonsViewHeight()
{
  const CGFloat available =
      theView_->frame().height() - titleLabel()->frame().height() - 24 - bottomView()->frame().height();
  const CGFloat wanted = std::max(available, topView()->fittingSize().height);
  // Set only on a change, so that layout does not come back here for ever.
  const auto constraint = buttonsViewHeightConstraint();
  if (constraint->constant() != wanted)
    constraint->setConstant(wanted);
}

void AppKitSidebarViewController::buildSidebar(const std::shared_ptr<LibraryCoordinator>& libraryCoordinator,
                                               const std::string& appBrand,
                                               const std::shared_ptr<LibraryViewModel_V2>& libraryViewModel,
                                               bool showAccount)
{
  assertMainThread("AppKitSidebarViewController.buildSidebar");
  subscriptions_.clear();
  libraryCoordinator_ = libraryCoordinator;
  libraryViewModel_ = libraryViewModel;

  const auto icon = appIconView();
  icon->setImage(NSImage::imageNamed("AppIcon"));
  icon->setAccessibilityRole("");
  titleLabel()->setStringValue(appBrand);

  auto paragraph = std::make_shared<NSMutableParagraphStyle>();
  paragraph->setAlignment(NSTextAlignment::natural);
  const auto shelfs = shelfsLabel();
  shelfs->setAttributedStringValue(NSAttributedString(
      NSLocalizedString("My Shelves"), {{NSAttributedString::Key::font, NSFont::systemFont(12)},
                                        {NSAttributedString::Key::foregroundColor, paletteNormalText()},
                                        {NSAttributedString::Key::paragraphStyle,
                                         std::static_pointer_cast<NSParagraphStyle>(paragraph)}}));
  shelfs->setAcceptsFirst(false);

  setUpDivider(*dividerLine());
  setUpDivider(*storeDividerLine());

  setUpImageButton(*homeButton(), ::title(Tab::home), ::title(Tab::home), ::icon(Tab::home), false);
  setUpImageButton(*searchButton(), ::title(Tab::search), ::title(Tab::search), ::icon(Tab::search), false);
  shelfsLabelTopConstraint()->setConstant(headingGapWithoutExplore);
  exploreButton()->setHidden(true);
  if (libraryViewModel) {
    libraryViewModel->hasExplore.publisher()
        .sink(weakSelf(), [](AppKitSidebarViewController& self, bool hasExplore) { self.updateExploreButton(hasExplore); })
        .store(subscriptions_);
  }

  const auto myLibrary = myLibraryButton();
  const auto favorites = favoritesButton();
  setUpTextButton(*myLibrary, ::title(Tab::myLibrary), false);
  myLibrary->setHeightConstraint(myLibraryButtonHeightConstraint());
  setUpTextButton(*favorites, ::title(Tab::favorites), false);
  favorites->setHeightConstraint(favoritesButtonHeightConstraint());

  for (const auto button : allSidebarButtons) {
    if (button == SidebarButtons::myAccount)
      continue;
    setUpImageButton(*actionButton(button), ::title(button), helpText(button).value_or(::title(button)), ::icon(button),
                     button == SidebarButtons::store);
  }
  const auto account = myAccountButton();
  if (showAccount) {
    setUpImageButton(*account, ::title(SidebarButtons::myAccount), helpText(SidebarButtons::myAccount),
                     ::icon(SidebarButtons::myAccount), false);
    account->setHidden(false);
    helpButtonTopConstraint()->setConstant(helpGapWithAccount);
  } else {
    account->setHidden(true);
    helpButtonTopConstraint()->setConstant(helpGapWithoutAccount);
  }

  bindButtons();
  bindSelectedTab(libraryViewModel);
  storeButton()->setHidden(!(libraryCoordinator && libraryCoordinator->shopNowEnabled));

  // The queued work keeps the sidebar until it has run.
  auto self = std::static_pointer_cast<AppKitSidebarViewController>(shared_from_this());
  DispatchQueue::main().asyncAfter(homeFocusDelay, [self] { self->focusHomeButton(); });
}

void AppKitSidebarViewController::setUpImageButton(ButtonWithImageSpace& button, const std::string& title,
                                                   const std::optional<std::string>& helpText,
                                                   const std::shared_ptr<NSImage>& image, bool store)
{
  button.setCornerRadius(6);
  ButtonWithImageSpace::Setup setup;
  setup.title = title;
  setup.textColor = paletteBrighterText();
  setup.mouseOverTextColor = paletteAllOnes();
  setup.font = NSFont::systemFont(14);
  setup.toolTip = helpText;
  setup.maxRows = 1;
  setup.imageSpacing = 12;
  setup.horizontalBorder = store ? 0 : 16;
  setup.backgroundColor = store ? paletteAllOnes() : sidebarBackground();
  setup.mouseOverBackgroundColor = paletteBrandSecondary();
  setup.centered = store;
  setup.trailing = false;
  setup.imageHugsTitle = true;
  setup.image = image;
  setup.imageColor = paletteBrighterText();
  setup.mouseOverImageColor = paletteAllOnes();
  setup.circleOnMouseOver = false;
  setup.isBigButton = false;
  button.setup(setup);
}

void AppKitSidebarViewController::setUpTextButton(TwoLineButton& button, const std::string& title, bool selected)
{
  button.setupTextButton(title, NSTextAlignment::left, selected ? paletteAllOnes() : paletteBrighterText(),
                         selected ? paletteBrandSecondary() : sidebarBackground(), paletteAllOnes(),
                         paletteBrandSecondary(), 4, NSFont::systemFont(14));
  button.setToolTip(title);
}

void AppKitSidebarViewController::updateExploreButton(bool hasExplore)
{
  const auto explore = exploreButton();
  if (hasExplore) {
    setUpImageButton(*explore, ::title(Tab::explore), ::title(Tab::explore), ::icon(Tab::explore), false);
    shelfsLabelTopConstraint()->setConstant(headingGapWithExplore);
    explore->setHidden(false);
  } else {
    shelfsLabelTopConstraint()->setConstant(headingGapWithoutExplore);
    explore->setHidden(true);
  }
}

void AppKitSidebarViewController::bindSelectedTab(const std::shared_ptr<LibraryViewModel_V2>& libraryViewModel)
{
  if (!libraryViewModel)
    return;
  libraryViewModel->selectedTab.publisher()
      .sink(weakSelf(), [](AppKitSidebarViewController& self, Tab tab) { self.markSelectedTab(tab); })
      .store(subscriptions_);
}

void AppKitSidebarViewController::markSelectedTab(Tab tab)
{
  const auto show = [this](const std::shared_ptr<BasicButton>& button, bool selected) {
    if (const auto twoLine = std::dynamic_pointer_cast<TwoLineButton>(button))
      setUpTextButton(*twoLine, twoLine == myLibraryButton() ? ::title(Tab::myLibrary) : ::title(Tab::favorites), selected);
    else
      button->setSelected(selected);
  };
  if (const auto previous = selectedButton_.lock())
    show(previous, false);
  const auto button = tabButton(tab);
  selectedButton_ = button;
  if (button)
    show(button, true);
}

void AppKitSidebarViewController::bindButtons()
{
  const auto weak = weakSelf();
  const auto tabPress = [this, weak](const std::shared_ptr<BasicButton>& button, Tab tab) {
    button->pressed()
        .sink([weak, tab] {
          if (const auto self = weak.lock())
            self->selectTab(tab);
        })
        .store(subscriptions_);
  };
  tabPress(homeButton(), Tab::home);
  tabPress(searchButton(), Tab::search);
  tabPress(exploreButton(), Tab::explore);
  tabPress(myLibraryButton(), Tab::myLibrary);
  tabPress(favoritesButton(), Tab::favorites);
  for (const auto action : allSidebarButtons) {
    actionButton(action)
        ->pressed()
        .sink([weak, action] {
          if (const auto self = weak.lock())
            press(action, self->libraryCoordinator_);
        })
        .store(subscriptions_);
  }
  const auto scrollOnFocus = [this, weak](const PassthroughSubject<bool>& focusChange, std::weak_ptr<NSView> control) {
    focusChange
        .sink([weak, control](bool focused) {
          const auto self = weak.lock();
          const auto view = control.lock();
          if (focused && self && view)
            self->scrollButtonsTo(view);
        })
        .store(subscriptions_);
  };
  scrollOnFocus(homeButton()->focusChange(), homeButton());
  scrollOnFocus(searchButton()->focusChange(), searchButton());
  scrollOnFocus(exploreButton()->focusChange(), exploreButton());
  scrollOnFocus(shelfsLabel()->focusChange(), shelfsLabel());
  scrollOnFocus(myLibraryButton()->focusChange(), myLibraryButton());
  scrollOnFocus(favoritesButton()->focusChange(), favoritesButton());
}

void AppKitSidebarViewController::selectTab(Tab tab)
{
  const auto coordinator = libraryCoordinator_.lock();
  const auto model = coordinator ? coordinator->libraryViewModel.lock() : nullptr;
  if (model)
    model->selectedTab = tab;
}

void AppKitSidebarViewController::scrollButtonsTo(const std::shared_ptr<NSView>& control)
{
  const auto document = buttonsScrollView()->documentView();
  if (!document)
    return;
  document->scrollToVisible(control->convertTo(control->bounds(), document.get()));
}

void AppKitSidebarViewController::focusHomeButton()
{
  const auto window = theView_->window();
  // Letters typed meanwhile (the search field) keep going where the person put them.
  if (!window || (window->contentView() && isWritingText(*window, *window->contentView())))
    return;
  const auto home = homeButton();
  window->makeFirstResponder(home);
  scrollButtonsTo(home);
}

std::shared_ptr<BasicButton> AppKitSidebarViewController::tabButton(Tab tab) const
{
  switch (tab) {
  case Tab::home:
    return homeButton();
  case Tab::explore:
    return exploreButton();
  case Tab::search:
    return searchButton();
  case Tab::myLibrary:
    return myLibraryButton();
  case Tab::favorites:
    return favoritesButton();
  }
  return nullptr;
}

std::shared_ptr<ButtonWithImageSpace> AppKitSidebarViewController::actionButton(SidebarButtons button) const
{
  switch (button) {
  case SidebarButtons::store:
    return storeButton();
  case SidebarButtons::myAccount:
    return myAccountButton();
  case SidebarButtons::help:
    return helpButton();
  case SidebarButtons::feedback:
    return feedbackButton();
  case SidebarButtons::signOut:
    return signOutButton();
  }
  return nullptr;
}
