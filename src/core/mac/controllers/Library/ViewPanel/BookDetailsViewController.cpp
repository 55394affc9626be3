#include "core/mac/controllers/Library/ViewPanel/BookDetailsViewController.h"

#include "core/mac/app/InstantiateControllerOrFail.h"
#include "core/mac/coordinators/Library/LibraryCoordinator.h"
#include "core/mac/ui/NSColorFromHex.h"
#include "core/mac/ui/PaletteColors.h"
#include "core/mac/ui/boxes/BasicBox.h"
#include "core/mac/ui/buttons/ButtonWithImageSpace.h"
#include "core/mac/ui/popups/InfoViewController.h"
#include "core/mac/ui/popups/Popovers.h"
#include "core/mac/ui/text/BasicTextField.h"
#include "core/mac/ui/text/StyledText.h"
#include "core/mac/ui/text/NSAttributedStringMeasuring.h"
#include "core/mac/ui/views/BasicView.h"
#include "core/shared/viewmodels/BookViewModel.h"
#include "platform/appkit/app/NSStoryboard.h"
#include "platform/appkit/graphics/NSColor.h"
#include "platform/appkit/graphics/NSFont.h"
#include "platform/appkit/graphics/NSImage.h"
#include "platform/appkit/text/NSAttributedString.h"
#include "platform/appkit/views/NSLayoutAnchor.h"
#include "platform/appkit/views/NSLayoutConstraint.h"
#include "platform/appkit/views/NSWindow.h"
#include "platform/appkit/views/make.h"
#include "platform/foundation/Localization.h"
#include "platform/foundation/MainThread.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr CGFloat detailsWidth = 420;
constexpr CGFloat inset = 20;
constexpr CGFloat initialHeaderWidth = 80;
constexpr CGFloat columnGap = 8;
constexpr CGFloat iconButtonSize = 24;
constexpr CGFloat buttonHeight = 32;

std::shared_ptr<BasicTextField> makeField()
{
  auto field = BasicTextField::label();
  field->setTranslatesAutoresizingMaskIntoConstraints(false);
  return field;
}

ButtonWithImageSpace::Setup iconButton(const std::string& toolTip, const char* image)
{
  ButtonWithImageSpace::Setup setup;
  setup.textColor = paletteBrighterText();
  setup.mouseOverTextColor = paletteBrighterText();
  setup.font = NSFont::systemFont(13);
  setup.toolTip = NSLocalizedString(toolTip);
  setup.backgroundColor = NSColor::clear();
  setup.mouseOverBackgroundColor = NSColor::clear();
  setup.image = NSImage::imageNamed(image);
  setup.imageColor = paletteBrighterText();
  setup.mouseOverImageColor = paletteBrighterText();
  setup.circleOnMouseOver = true;
  return setup;
}

ButtonWithImageSpace::Setup textButton(const std::string& title, const std::shared_ptr<NSColor>& color)
{
  ButtonWithImageSpace::Setup setup;
  setup.title = NSLocalizedString(title);
  setup.textColor = color;
  setup.mouseOverTextColor = paletteAllOnes();
  setup.font = NSFont::systemFont(13);
  setup.maxRows = 2;
  setup.backgroundColor = paletteAllOnes();
  setup.mouseOverBackgroundColor = paletteBrandSecondary();
  setup.imageColor = color;
  return setup;
}

} // namespace

BookDetailsViewController::BookDetailsViewController(const NSCoder& coder) : NSViewController(coder) {}

BookDetailsViewController::~BookDetailsViewController() = default;

std::weak_ptr<BookDetailsViewController> BookDetailsViewController::weakSelf()
{
  return std::static_pointer_cast<BookDetailsViewController>(shared_from_this());
}

// The scene: the rows at the top of the panel view, header column at the left, values
// beside it; Copy URL and the badge's info button at the trailing end of their rows;
// the divider and the action buttons in the space kept below the rows.
void BookDetailsViewController::loadView()
{
  auto root = make<BasicView>(NSRect{0, 0, detailsWidth, 400});
  auto box = make<BasicBox>(NSRect{0, 0, detailsWidth, 400});
  box->setBoxType(NSBoxType::custom);
  box->setBorderWidth(0);
  box->setContentViewMargins({0, 0});
  box->setAccessibilityLabel(NSLocalizedString("Details"));
  box->setAutoresizingMask({NSAutoresizingMaskOptions::width | NSAutoresizingMaskOptions::height});
  auto panel = make<BasicView>(NSRect{0, 0, detailsWidth, 400});
  box->setContentView(panel);
  root->addSubview(box);

  auto details = make<BasicView>(NSRect{inset, 0, detailsWidth - 2 * inset, 200});
  details->setTranslatesAutoresizingMaskIntoConstraints(false);
  panel->addSubview(details);
  auto detailsHeight = details->heightAnchor().constraintEqualToConstant(200);
  // The tab is as high as its holder makes it, at least the details and the space below.
  auto detailsBottom = panel->bottomAnchor().constraintGreaterThanOrEqualTo(details->bottomAnchor(), spaceWithoutButtons);
  // While the holder is smaller (its tab being swapped), the holder wins.
  detailsBottom->setPriority(NSLayoutPriorityDefaultHigh);
  std::vector<std::shared_ptr<NSLayoutConstraint>> constraints{
      details->topAnchor().constraintEqualTo(panel->topAnchor()),
      details->leadingAnchor().constraintEqualTo(panel->leadingAnchor(), inset),
      details->trailingAnchor().constraintEqualTo(panel->trailingAnchor(), -inset),
      detailsHeight,
      detailsBottom,
  };

  auto authorHeader = makeField();
  details->addSubview(authorHeader);
  auto headerWidth = authorHeader->widthAnchor().constraintEqualToConstant(initialHeaderWidth);
  constraints.push_back(headerWidth);
  const CGFloat valueWidth = detailsWidth - 2 * inset - initialHeaderWidth - columnGap - iconButtonSize - columnGap;
  // One row: the value's top is the row's offset; the header stands beside it.
  auto row = [&](const std::shared_ptr<BasicTextField>& header, const std::shared_ptr<BasicTextField>& value) {
    value->setFrame({initialHeaderWidth + columnGap, 0, valueWidth, 17});
    details->addSubview(value);
    auto top = value->topAnchor().constraintEqualTo(details->topAnchor());
    auto height = value->heightAnchor().constraintEqualToConstant(17);
    constraints.insert(constraints.end(),
                       {top, height, value->leadingAnchor().constraintEqualTo(authorHeader->trailingAnchor(), columnGap),
                        value->trailingAnchor().constraintEqualTo(details->trailingAnchor(),
                                                                  -(iconButtonSize + columnGap))});
    textHeightConstraints_[value.get()] = height;
    if (header) {
      if (header != authorHeader)
        details->addSubview(header);
      auto headerHeight = header->heightAnchor().constraintEqualToConstant(17);
      constraints.insert(constraints.end(),
                         {header->topAnchor().constraintEqualTo(value->topAnchor()),
                          header->leadingAnchor().constraintEqualTo(details->leadingAnchor()),
                          header->widthAnchor().constraintEqualTo(authorHeader->widthAnchor()), headerHeight});
      textHeightConstraints_[header.get()] = headerHeight;
    }
    return top;
  };
  auto trailingButton = [&](const std::shared_ptr<BasicTextField>& value) {
    auto button = make<ButtonWithImageSpace>(NSRect{0, 0, iconButtonSize, iconButtonSize});
    button->setTranslatesAutoresizingMaskIntoConstraints(false);
    details->addSubview(button);
    constraints.insert(constraints.end(), {button->topAnchor().constraintEqualTo(value->topAnchor(), -4),
                                           button->trailingAnchor().constraintEqualTo(details->trailingAnchor()),
                                           button->widthAnchor().constraintEqualToConstant(iconButtonSize),
                                           button->heightAnchor().constraintEqualToConstant(iconButtonSize)});
    return button;
  };

  auto authorLabel = makeField();
  row(authorHeader, authorLabel);
  auto publisherHeader = makeField(), publisherLabel = makeField();
  auto publisherTop = row(publisherHeader, publisherLabel);
  auto copyrightHeader = makeField(), copyrightLabel = makeField();
  auto copyrightTop = row(copyrightHeader, copyrightLabel);
  auto formatHeader = makeField(), formatLabel = makeField();
  auto formatTop = row(formatHeader, formatLabel);
  auto badge = makeField();
  details->addSubview(badge);
  auto badgeTop = badge->topAnchor().constraintEqualTo(details->topAnchor());
  constraints.insert(constraints.end(), {badgeTop, badge->leadingAnchor().constraintEqualTo(details->leadingAnchor())});
  auto badgeButton = make<ButtonWithImageSpace>(NSRect{0, 0, iconButtonSize, iconButtonSize});
  badgeButton->setTranslatesAutoresizingMaskIntoConstraints(false);
  details->addSubview(badgeButton);
  constraints.insert(constraints.end(), {badgeButton->centerYAnchor().constraintEqualTo(badge->centerYAnchor()),
                                         badgeButton->leadingAnchor().constraintEqualTo(badge->trailingAnchor(), 6),
                                         badgeButton->widthAnchor().constraintEqualToConstant(iconButtonSize),
                                         badgeButton->heightAnchor().constraintEqualToConstant(iconButtonSize)});
  auto zpidHeader = makeField(), zpidLabel = makeField();
  auto zpidTop = row(zpidHeader, zpidLabel);
  auto urlHeader = makeField(), urlLabel = makeField();
  auto urlTop = row(urlHeader, urlLabel);
  auto copy = trailingButton(urlLabel);

  auto divider = make<BasicBox>(NSRect{inset, 0, detailsWidth - 2 * inset, 1});
  divider->setTranslatesAutoresizingMaskIntoConstraints(false);
  panel->addSubview(divider);
  auto check = make<ButtonWithImageSpace>(NSRect{inset, 0, 220, buttonHeight});
  auto remove = make<ButtonWithImageSpace>(NSRect{inset, 0, 220, buttonHeight});
  for (const auto& button : {check, remove}) {
    button->setTranslatesAutoresizingMaskIntoConstraints(false);
    panel->addSubview(button);
  }
  auto removeTop = remove->topAnchor().constraintEqualTo(divider->bottomAnchor(), 12);
  constraints.insert(constraints.end(),
                     {divider->topAnchor().constraintEqualTo(details->bottomAnchor(), 6),
                      divider->leadingAnchor().constraintEqualTo(details->leadingAnchor()),
                      divider->trailingAnchor().constraintEqualTo(details->trailingAnchor()),
                      divider->heightAnchor().constraintEqualToConstant(1),
                      check->topAnchor().constraintEqualTo(divider->bottomAnchor(), 12),
                      check->leadingAnchor().constraintEqualTo(details->leadingAnchor()),
                      check->heightAnchor().constraintEqualToConstant(buttonHeight),
                      removeTop,
                      remove->leadingAnchor().constraintEqualTo(details->leadingAnchor()),
                      remove->heightAnchor().constraintEqualToConstant(buttonHeight)});
  NSLayoutConstraint::activate(constraints);

  theView_ = root;
  setView(root);
  outerBox_ = box;
  panelInfoView_ = panel;
  detailsView_ = details;
  detailsViewHeightConstraint_ = detailsHeight;
  detailsViewBottomConstraint_ = detailsBottom;
  authorHeader_ = authorHeader;
  authorLabel_ = authorLabel;
  authorHeaderWidthConstraint_ = headerWidth;
  publisherHeader_ = publisherHeader;
  publisherLabel_ = publisherLabel;
  publisherLabelTopConstraint_ = publisherTop;
  copyrightHeader_ = copyrightHeader;
  copyrightLabel_ = copyrightLabel;
  copyrightLabelTopConstraint_ = copyrightTop;
  formatHeader_ = formatHeader;
  formatLabel_ = formatLabel;
  formatLabelTopConstraint_ = formatTop;
  sideloadedLabel_ = badge;
  sideloadedLabelTopConstraint_ = badgeTop;
  sideLoadedButton_ = badgeButton;
  zpidHeader_ = zpidHeader;
  zpidLabel_ = zpidLabel;
  zpidLabelTopConstraint_ = zpidTop;
  urlHeader_ = urlHeader;
  urlLabel_ = urlLabel;
  urlLabelTopConstraint_ = urlTop;
  copyButton_ = copy;
  checkForUpdatesButton_ = check;
  removeButton_ = remove;
  bottomDividerLine_ = divider;
  removeButtonTopConstraint_ = removeTop;
}

void BookDetailsViewController::viewDidLoad()
{
  assertMainThread("BookDetailsViewController.viewDidLoad");
  NSViewController::viewDidLoad();
  theView_->setBackgroundColor(paletteAllOnes());
  panelInfoView()->setBackgroundColor(paletteAllOnes());
  detailsView()->setBackgroundColor(NSColor::clear());
  panelInfoView()->setAcceptsFirst(false);
  outerBox()->setAcceptsFirst(false);
  copyButton()->setup(iconButton("Copy URL", "copy-icon"));

  const auto divider = bottomDividerLine();
  divider->setBackgroundColor(paletteDarkItemBorder());
  divider->setBorderColor(fromHex("#DADADA"));
  divider->setBoxType(NSBoxType::custom);
  divider->setFrame({divider->frame().minX(), divider->frame().minY(), divider->frame().width(), 1});

  const auto badge = sideloadedLabel();
  badge->setAttributedStringValue(
      styled(NSLocalizedString("SIDE-LOADED"), NSFont::systemFont(14), paletteUnselectedButton()));
  badge->setBorderColor(paletteUnselectedButton());
  badge->setBorderWidth(2);
  sideLoadedButton()->setup(iconButton("Show Tooltip", "question circle"));

  for (const auto& field : {authorHeader(), authorLabel(), publisherHeader(), publisherLabel(), copyrightHeader(),
                            copyrightLabel(), formatHeader(), formatLabel(), zpidHeader(), zpidLabel(), urlHeader(),
                            urlLabel()})
    field->setAcceptsFirst(false);
  divider->setAcceptsFirst(false);

  // The headers are the same for every book: measured once.
  setHeader(*authorHeader(), "Author(s)");
  setHeader(*publisherHeader(), "Publisher");
  setHeader(*copyrightHeader(), "Copyright");
  setHeader(*formatHeader(), "Format");
  setHeader(*zpidHeader(), "ZPID");
  setHeader(*urlHeader(), "URL");
  CGFloat widest = 0;
  for (const auto& header :
       {authorHeader(), publisherHeader(), copyrightHeader(), formatHeader(), zpidHeader(), urlHeader()})
    widest = std::max(widest, header->attributedStringValue().size().width);
  authorHeaderWidthConstraint()->setConstant(widest + headerPadding);
}

CGFloat BookDetailsViewController::setValue(BasicTextField& field, const std::string& text)
{
  field.setAttributedStringValue(styled(text, NSFont::systemFont(14), paletteBrightText()));
  const CGFloat h = height(field.attributedStringValue(), field.frame().width(), 0);
  if (auto constraint = textHeightConstraints_[&field].get())
    constraint->setConstant(h);
  return h;
}

void BookDetailsViewController::setHeader(BasicTextField& field, const std::string& text)
{
  field.setAttributedStringValue(styled(NSLocalizedString(text), NSFont::boldSystemFont(14), paletteBrightText()));
  if (auto constraint = textHeightConstraints_[&field].get())
    constraint->setConstant(std::ceil(field.attributedStringValue().size().height));
}

void BookDetailsViewController::configure(const std::shared_ptr<BookViewModel>& bookViewModel,
                                          const std::shared_ptr<LibraryCoordinator>& libraryCoordinator)
{
  assertMainThread("BookDetailsViewController.configure");
  libraryCoordinator_ = libraryCoordinator;
  bookViewModel_ = bookViewModel;

  const bool sideLoaded = bookViewModel->isSideLoaded();
  sideloadedLabel()->setHidden(!sideLoaded);
  sideLoadedButton()->setHidden(!sideLoaded);
  for (const auto& view : std::initializer_list<std::shared_ptr<NSView>>{zpidHeader(), zpidLabel(), urlHeader(),
                                                                         urlLabel(), copyButton()})
    view->setHidden(sideLoaded);

  CGFloat y = 0;
  const std::string authors = bookViewModel->getAuthor();
  if (!authors.empty()) {
    authorHeader()->setHidden(false);
    authorLabel()->setHidden(false);
    y = setValue(*authorLabel(), authors) + rowGap;
  } else {
    authorHeader()->setHidden(true);
    authorLabel()->setHidden(true);
    publisherLabelTopConstraint()->setConstant(0);
  }
  // A row that may be left out; its constraint keeps its value while hidden.
  auto optionalRow = [&](const std::shared_ptr<BasicTextField>& header, const std::shared_ptr<BasicTextField>& value,
                         const std::shared_ptr<NSLayoutConstraint>& top, const std::string& text) {
    header->setHidden(text.empty());
    value->setHidden(text.empty());
    if (text.empty())
      return;
    top->setConstant(y);
    y += setValue(*value, text) + rowGap;
  };
  optionalRow(publisherHeader(), publisherLabel(), publisherLabelTopConstraint(),
              bookViewModel->getPublisher().value_or(""));
  optionalRow(copyrightHeader(), copyrightLabel(), copyrightLabelTopConstraint(),
              bookViewModel->getPublicationDate().value_or(""));
  formatLabelTopConstraint()->setConstant(y);
  y += setValue(*formatLabel(), bookViewModel->formatName().value_or("")) + rowGap;
  if (!sideloadedLabel()->isHidden()) {
    sideloadedLabelTopConstraint()->setConstant(y);
    y += height(sideloadedLabel()->attributedStringValue(), sideloadedLabel()->frame().width(), 0) + rowGap;
  }
  if (!zpidLabel()->isHidden()) {
    zpidLabelTopConstraint()->setConstant(y);
    y += setValue(*zpidLabel(), bookViewModel->bookIdentifier()) + rowGap;
  }
  if (!urlLabel()->isHidden()) {
    urlLabelTopConstraint()->setConstant(y);
    y += setValue(*urlLabel(), bookViewModel->urlString()) + rowGap;
  }
  detailsViewHeightConstraint()->setConstant(y + detailsPadding);

  updateActionButtons(bookViewModel->downloadState().value().value_or(DownloadState::bookInCloud()));
  subscriptions_.clear();
  observeDownloadState();
  bindButtons();
}

void BookDetailsViewController::updateActionButtons(const DownloadState& state)
{
  const auto book = bookViewModel();
  if (!book)
    return;
  const auto check = checkForUpdatesButton();
  const auto remove = removeButton();
  if (state.kind != DownloadState::Kind::bookOnDevice) {
    check->setHidden(true);
    remove->setHidden(true);
    bottomDividerLine()->setHidden(true);
    detailsViewBottomConstraint()->setConstant(spaceWithoutButtons);
    return;
  }
  if (book->isSideLoaded()) {
    check->setHidden(true);
    detailsViewBottomConstraint()->setConstant(spaceWithRemoveOnly);
  } else {
    auto setup = textButton("Check for Book Updates", paletteLinkText());
    setup.image = NSImage::imageNamed("refresh_icon");
    setup.mouseOverImageColor = paletteAllOnes();
    check->setup(setup);
    check->setHidden(false);
    detailsViewBottomConstraint()->setConstant(spaceWithBothButtons);
  }
  remove->setup(textButton("Remove from Device", paletteRemoveFromDevice()));
  remove->setHidden(false);
  bottomDividerLine()->setHidden(false);
  if (auto top = removeButtonTopConstraint_.get())
    top->setConstant(check->isHidden() ? 12 : 12 + buttonHeight + 8);
}

void BookDetailsViewController::observeDownloadState()
{
  const auto book = bookViewModel();
  if (!book || book->isSideLoaded())
    return;
  subscriptions_.push_back(book->downloadState().publisher().sink(
      weakSelf(), [](BookDetailsViewController& self, const std::optional<DownloadState>& state) {
        if (!state || state->kind == DownloadState::Kind::downloading)
          return;
        self.updateActionButtons(*state);
      }));
}

CGFloat BookDetailsViewController::contentHeight() const
{
  return detailsViewHeightConstraint()->constant() + detailsViewBottomConstraint()->constant();
}

void BookDetailsViewController::bindButtons()
{
  subscriptions_.push_back(checkForUpdatesButton()->pressed().sink(weakSelf(), [](BookDetailsViewController& self) {
    const auto book = self.bookViewModel();
    if (auto coordinator = self.libraryCoordinator_.lock(); book && coordinator)
      coordinator->checkForBookUpdate(book, true);
  }));
  subscriptions_.push_back(removeButton()->pressed().sink(weakSelf(), [](BookDetailsViewController& self) {
    const auto book = self.bookViewModel();
    if (!book)
      return;
    if (auto coordinator = self.libraryCoordinator_.lock())
      coordinator->closeInfoPanel(true, true);
    if (auto coordinator = self.libraryCoordinator_.lock())
      coordinator->removeFromDevice(book);
  }));
  subscriptions_.push_back(copyButton()->pressed().sink(weakSelf(), [](BookDetailsViewController& self) {
    const auto book = self.bookViewModel();
    if (auto coordinator = self.libraryCoordinator_.lock(); book && coordinator)
      coordinator->copyBookURL(book);
  }));
  subscriptions_.push_back(sideLoadedButton()->pressed().sink(weakSelf(), [](BookDetailsViewController& self) {
    self.showTooltipPopup(NSLocalizedString("This e-book was added from a file on this computer, so it lives only "
                                            "on this device."),
                          self.sideLoadedButton(), nullptr);
  }));

  const auto book = bookViewModel();
  const bool onDevice = book && book->downloadState().value() &&
                        book->downloadState().value()->kind == DownloadState::Kind::bookOnDevice;
  endChainAt(onDevice ? std::static_pointer_cast<ButtonWithImageSpace>(removeButton()) : copyButton());
}

// The tab's last button keeps Tab: focus stays there; Shift-Tab goes back.
void BookDetailsViewController::endChainAt(const std::shared_ptr<ButtonWithImageSpace>& button)
{
  for (const auto& other : {removeButton(), copyButton()})
    other->setOverrideTabHandling(other == button);
  std::weak_ptr<ButtonWithImageSpace> weakButton = button;
  subscriptions_.push_back(button->tabPressed().sink(weakSelf(), [](BookDetailsViewController& self) {
    if (auto window = self.view()->window())
      window->makeKeyWindow();
  }));
  subscriptions_.push_back(button->backTabPressed().sink(weakSelf(), [weakButton](BookDetailsViewController& self) {
    const auto window = self.view()->window();
    if (const auto button = weakButton.lock(); window && button)
      window->selectKeyViewPrecedingView(button);
  }));
}

NSStoryboard& BookDetailsViewController::navbarStoryboard()
{
  if (!navbarStoryboard_)
    navbarStoryboard_ = make<NSStoryboard>("Navbar");
  return *navbarStoryboard_;
}

const std::shared_ptr<InfoViewController>& BookDetailsViewController::infoPopupVC()
{
  if (!infoPopupVC_) {
    infoPopupVC_ = instantiateControllerOrFail<InfoViewController>(navbarStoryboard());
    infoPopupVC_->loadViewIfNeeded();
    infoPopupVC_->setPopupStyle(true);
  }
  return infoPopupVC_;
}

void BookDetailsViewController::showTooltipPopup(const std::string& text, const std::shared_ptr<NSView>& sourceView,
                                                 const std::shared_ptr<NSImage>& image)
{
  if (tooltipPopup_)
    tooltipPopup_->close();
  const auto string = styled(text, NSFont::systemFont(13, NSFont::Weight::semibold), paletteBrighterText());
  infoPopupVC()->setText(string, image);
  tooltipPopup_ = std::make_shared<Popovers>(PopoversStyle::transient, infoPopupVC(),
                                             NSLocalizedString("View Options"), sourceView, NSRectEdge::maxY);
  tooltipPopup_->close();
  tooltipPopup_->tintSourceButton();
  tooltipPopup_->show(sourceView->bounds());
}

std::string BookDetailsViewController::rotorItemLabel() const
{
  const auto box = outerBox();
  return box ? box->accessibilityLabel().value_or("") : "";
}
