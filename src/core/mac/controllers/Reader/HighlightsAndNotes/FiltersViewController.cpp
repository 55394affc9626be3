#include "core/mac/controllers/Reader/HighlightsAndNotes/FiltersViewController.h"

#include "core/mac/app/InstantiateControllerOrFail.h"
#include "core/mac/controllers/Reader/HighlighterSwatch.h"
#include "core/mac/controllers/Reader/HighlightsAndNotes/FilterOverflowViewController.h"
#include "core/mac/controllers/Reader/HighlightsAndNotes/WorkbookAnnotationsViewController.h"
#include "core/mac/coordinators/Reader/HighlightersCoordinator.h"
#include "core/mac/ui/PaletteColors.h"
#include "core/mac/ui/StandardFonts.h"
#include "core/mac/ui/accessibility/Announce.h"
#include "core/mac/ui/boxes/BasicBox.h"
#include "core/mac/ui/buttons/HighlighterButton.h"
#include "core/mac/ui/images/NSImageHelpers.h"
#include "core/mac/ui/popups/PopupWindows.h"
#include "core/mac/ui/text/BasicTextField.h"
#include "core/mac/ui/text/StyledText.h"
#include "core/mac/ui/views/BasicView.h"
#include "core/mac/ui/views/FocusBorder.h"
#include "core/shared/viewmodels/HighlighterListViewModel.h"
#include "core/shared/viewmodels/UserViewModel.h"
#include "platform/appkit/app/NSStoryboard.h"
#include "platform/appkit/graphics/NSBezierPath.h"
#include "platform/appkit/graphics/NSColor.h"
#include "platform/appkit/graphics/NSGraphicsContext.h"
#include "platform/appkit/graphics/NSImage.h"
#include "platform/appkit/views/NSLayoutAnchor.h"
#include "platform/appkit/views/NSLayoutConstraint.h"
#include "platform/appkit/views/NSWindow.h"
#include "platform/appkit/views/make.h"
#include "platform/foundation/Localization.h"
#include "platform/foundation/MainThread.h"
#include "platform/foundation/StringFormat.h"
#include "platform/lexivane/books/JQHighlighter.h"

#include <cmath>

namespace {

constexpr CGFloat imageSide = FiltersViewController::buttonSize + 2;

std::string filterByText(const JQHighlighter& highlighter)
{
  return String::format(NSLocalizedString("Filter by: %@"), highlighter.getLabel());
}

void describe(NSView& view, const std::string& text)
{
  view.setToolTip(text);
  view.setAccessibilityLabel(text);
  view.setAccessibilityHelp(std::nullopt);
}

std::shared_ptr<BasicButton> imageButton(NSRect frame)
{
  auto button = make<BasicButton>(frame);
  button->setBordered(false);
  button->setImageScaling(NSImageScaling::scaleProportionallyUpOrDown);
  return button;
}

} // namespace

FiltersViewController::FiltersViewController(const NSCoder& coder) : NSViewController(coder) {}

FiltersViewController::~FiltersViewController() = default;

std::weak_ptr<FiltersViewController> FiltersViewController::weakSelf()
{
  return std::static_pointer_cast<FiltersViewController>(shared_from_this());
}

void FiltersViewController::loadView()
{
  auto root = make<BasicView>(NSRect{0, 0, 340, 72});
  auto text = make<BasicTextField>(NSRect{0, 0, 308, 20});
  text->setEditable(false);
  text->setSelectable(false);
  text->setBordered(false);
  text->setBezeled(false);
  text->setDrawsBackground(false);
  text->setLineBreakMode(NSLineBreakMode::byTruncatingTail);
  text->setFont(systemFont13());
  text->setTextColor(paletteBrightText());
  auto group = make<BasicBox>(NSRect{0, 0, 0, imageSide});
  group->setBoxType(NSBoxType::custom);
  group->setTitlePosition(NSTitlePosition::noTitle);
  group->setBorderWidth(0);
  group->setContentViewMargins({0, 0});
  auto inner = make<BasicView>(NSRect{0, 0, 4 * (imageSide + buttonSpacing), imageSide});
  group->setContentView(inner);
  std::vector<std::shared_ptr<HighlighterButton>> swatches;
  for (int i = 0; i < 4; ++i) {
    auto swatch = make<HighlighterButton>(NSRect{i * (imageSide + buttonSpacing), 0, imageSide, imageSide});
    swatch->setBordered(false);
    swatch->setImageScaling(NSImageScaling::scaleProportionallyUpOrDown);
    inner->addSubview(swatch);
    swatches.push_back(swatch);
  }
  auto overflow = imageButton({0, 0, imageSide, imageSide});
  auto notes = imageButton({0, 0, imageSide, imageSide});
  auto clear = make<BasicButton>(NSRect{0, 0, 40, 20});
  clear->setBordered(false);
  auto add = imageButton({0, 0, imageSide, imageSide});
  for (const std::shared_ptr<NSView>& view :
       std::vector<std::shared_ptr<NSView>>{text, group, overflow, notes, clear, add}) {
    view->setTranslatesAutoresizingMaskIntoConstraints(false);
    root->addSubview(view);
  }
  auto groupWidth = group->widthAnchor().constraintEqualToConstant(0);
  auto clearWidth = clear->widthAnchor().constraintEqualToConstant(40);
  // The overflow button follows the swatches shown; the group's width also counts the
  // room of the first swatch that did not fit.
  auto overflowLeading = overflow->leadingAnchor().constraintEqualTo(group->leadingAnchor());
  NSLayoutConstraint::activate({
      text->topAnchor().constraintEqualTo(root->topAnchor(), 4),
      text->leadingAnchor().constraintEqualTo(root->leadingAnchor(), 16),
      text->trailingAnchor().constraintEqualTo(root->trailingAnchor(), -16),
      text->heightAnchor().constraintEqualToConstant(20),
      group->topAnchor().constraintEqualTo(text->bottomAnchor(), 4),
      group->leadingAnchor().constraintEqualTo(root->leadingAnchor(), 12),
      group->heightAnchor().constraintEqualToConstant(imageSide),
      groupWidth,
      overflowLeading,
      overflow->centerYAnchor().constraintEqualTo(group->centerYAnchor()),
      overflow->widthAnchor().constraintEqualToConstant(imageSide),
      overflow->heightAnchor().constraintEqualToConstant(imageSide),
      notes->leadingAnchor().constraintEqualTo(overflow->trailingAnchor(), buttonSpacing),
      notes->centerYAnchor().constraintEqualTo(group->centerYAnchor()),
      notes->widthAnchor().constraintEqualToConstant(imageSide),
      notes->heightAnchor().constraintEqualToConstant(imageSide),
      add->trailingAnchor().constraintEqualTo(root->trailingAnchor(), -12),
      add->centerYAnchor().constraintEqualTo(group->centerYAnchor()),
      add->widthAnchor().constraintEqualToConstant(imageSide),
      add->heightAnchor().constraintEqualToConstant(imageSide),
      clear->trailingAnchor().constraintEqualTo(add->leadingAnchor(), -8),
      clear->centerYAnchor().constraintEqualTo(group->centerYAnchor()),
      clear->heightAnchor().constraintEqualToConstant(20),
      clearWidth,
  });
  // Keyboard order: the swatches, the overflow and notes buttons, Clear, then add.
  std::shared_ptr<NSView> previous;
  for (const std::shared_ptr<NSView>& view : std::vector<std::shared_ptr<NSView>>{
           swatches[0], swatches[1], swatches[2], swatches[3], overflow, notes, clear, add}) {
    if (previous)
      previous->setNextKeyView(view);
    previous = view;
  }

  theView_ = root;
  selectedHighlightTextField_ = text;
  colorsGroup_ = group;
  colorsGroupWidthConstraint_ = groupWidth;
  colorsInnerView_ = inner;
  button1_ = swatches[0];
  button2_ = swatches[1];
  button3_ = swatches[2];
  button4_ = swatches[3];
  notesButton_ = notes;
  overflowButton_ = overflow;
  clearFiltersButton_ = clear;
  clearFiltersWidthConstraint_ = clearWidth;
  overflowLeadingConstraint_ = overflowLeading;
  addHighlighterButton_ = add;
  setView(root);
}

void FiltersViewController::viewDidLoad()
{
  NSViewController::viewDidLoad();
  theView()->setBackgroundColor(paletteAllOnes());
  colorsGroup()->setBackgroundColor(NSColor::clear());
  colorsGroup()->setAcceptsFirst(false);
  colorsInnerView_.get()->setBackgroundColor(NSColor::clear());
  auto clear = clearFiltersButton();
  clear->setBackgroundColor(NSColor::clear());
  describe(*clear, NSLocalizedString("Clear all filters"));
  auto add = addHighlighterButton();
  add->setBackgroundColor(NSColor::clear());
  describe(*add, NSLocalizedString("Add New Highlighter"));
  add->setImage(NSImage::imageNamed("add"));
  add->setImageScaling(NSImageScaling::scaleProportionallyDown);
  buttons_ = {button1_.get(), button2_.get(), button3_.get(), button4_.get()};
  auto notes = notesButton();
  notes->setBackgroundColor(NSColor::clear());
  notes->setHidden(true);
  describe(*notes, NSLocalizedString("Show only highlights with notes"));
  auto overflow = overflowButton();
  overflow->setBackgroundColor(NSColor::clear());
  overflow->setHidden(true);
  describe(*overflow, NSLocalizedString("Show more highlighters"));
  selectedHighlightTextField()->setAcceptsFirst(false);
  const auto title = styled(NSLocalizedString("Clear"), systemFont13Light(), paletteBrandPrimary());
  clear->setAttributedTitle(title);
  clearFiltersWidthConstraint()->setConstant(std::ceil(title.size().width) + 5);
  selectedNoteImage_ = makeNoteImage(true);
  unSelectedNoteImage_ = makeNoteImage(false);
  notes->setImage(unSelectedNoteImage_);
  overflow->setImage(makeOverflowImage());
}

void FiltersViewController::viewWillLayout()
{
  NSViewController::viewWillLayout();
  layoutHighlighterButtons();
}

const std::shared_ptr<NSStoryboard>& FiltersViewController::workbookStoryboard()
{
  if (!workbookStoryboard_)
    workbookStoryboard_ = make<NSStoryboard>("Workbook");
  return workbookStoryboard_;
}

const std::shared_ptr<FilterOverflowViewController>& FiltersViewController::filterOverflowVC()
{
  if (!filterOverflowVC_) {
    filterOverflowVC_ = instantiateControllerOrFail<FilterOverflowViewController>(*workbookStoryboard());
    filterOverflowVC_->loadViewIfNeeded();
  }
  return filterOverflowVC_;
}

// Images

std::shared_ptr<NSImage> FiltersViewController::makeNoteImage(bool selected)
{
  const CGFloat x = buttonSize;
  auto image = std::make_shared<NSImage>(NSSize{imageSide, imageSide});
  image->lockFocus();
  if (selected) {
    auto ring = NSBezierPath::bezierPathWithOvalInRect({{1, 1}, {x - 2, x - 2}});
    ring.setLineWidth(1);
    paletteBrighterText()->setStroke();
    ring.stroke();
  }
  auto disc = NSBezierPath::bezierPathWithOvalInRect({{4, 4}, {x - 8, x - 8}});
  paletteDeleteBackground()->setFill();
  disc.fill();
  paletteBrighterText()->setStroke();
  disc.stroke();
  if (auto chat = NSImage::imageNamed("workbook-chat"))
    chat->draw({{(x - 16) / 2, (x - 17) / 2}, {16, 17}});
  image->unlockFocus();
  return image;
}

std::shared_ptr<NSImage> FiltersViewController::makeOverflowImage()
{
  const CGFloat x = buttonSize;
  auto image = std::make_shared<NSImage>(NSSize{imageSide, imageSide});
  image->lockFocus();
  paletteDeleteBackground()->setFill();
  NSBezierPath::bezierPathWithOvalInRect({{1, 1}, {x - 2, x - 2}}).fill();
  // The asset is square with its dots across the middle: that band is what fills the strip.
  if (auto dots = NSImage::imageNamed("3-dot_menu")) {
    const NSSize side = dots->size();
    const NSRect band{{side.width / 8, side.height / 2 - side.height / 12}, {side.width * 3 / 4, side.height / 6}};
    tinted(dots, paletteBrightText())
        ->draw({{8, x / 2 - 2}, {x / 2 + 1, 4}}, band, NSCompositingOperation::sourceOver, 1);
  }
  image->unlockFocus();
  return image;
}

std::shared_ptr<NSImage> FiltersViewController::highlighterImage(std::size_t index, bool selected) const
{
  if (index >= highlighters_.size())
    return nullptr;
  return highlighterFilterSwatchImage(*highlighters_[index], selected, imageSide);
}

// Binding

void FiltersViewController::populate(
    const std::shared_ptr<UserViewModel>& userViewModel,
    const std::shared_ptr<HighlightersCoordinator>& highlightersCoordinator,
    const std::shared_ptr<WorkbookAnnotationsViewController>& workbookAnnotationsViewController)
{
  assertMainThread("FiltersViewController.populate");
  loadViewIfNeeded();
  userViewModel_ = userViewModel;
  highlightersCoordinator_ = highlightersCoordinator;
  workbookAnnotationsViewController_ = workbookAnnotationsViewController;
  clearAllFilters();
  notesButton()->setHidden(false);
  subscriptions_.clear();
  bind();
  bindHighlighters();
}

void FiltersViewController::bind()
{
  using Self = FiltersViewController;
  auto weak = weakSelf();
  subscriptions_.push_back(theView()->didChangeEffectiveAppearance().sink(weak, [](Self& self) {
    self.selectedNoteImage_ = makeNoteImage(true);
    self.unSelectedNoteImage_ = makeNoteImage(false);
    self.overflowButton()->setImage(makeOverflowImage());
    self.notesButton()->setImage(self.isFilteredByNotes_ ? self.selectedNoteImage_ : self.unSelectedNoteImage_);
  }));
  for (const auto& button : buttons_) {
    button->setBackgroundColor(NSColor::clear());
    button->setHidden(true);
    button->trackMouseForDelegate();
    std::weak_ptr<HighlighterButton> weakButton = button;
    subscriptions_.push_back(button->enteredTrackingArea().sink(weak, [weakButton](Self& self) {
      if (auto shown = weakButton.lock())
        self.highlighterButtonEntered(*shown);
    }));
    subscriptions_.push_back(button->leftTrackingArea().sink(weak, [weakButton](Self& self, NSPoint) {
      if (auto shown = weakButton.lock())
        self.highlighterButtonExited(*shown);
    }));
  }
  subscriptions_.push_back(notesButton()->pressed().sink(weak, [](Self& self) { self.toggleNotesFilter(); }));
  subscriptions_.push_back(overflowButton()->pressed().sink(weak, [](Self& self) { self.showOverflowPopup(); }));
  subscriptions_.push_back(clearFiltersButton()->pressed().sink(weak, [](Self& self) { self.clearAllFilters(); }));
  subscriptions_.push_back(addHighlighterButton()->pressed().sink(weak, [](Self& self) {
    if (auto coordinator = self.highlightersCoordinator_.lock())
      coordinator->showAddHighlighter(self.highlighters_, nullptr,
                                      std::static_pointer_cast<NSViewController>(self.shared_from_this()),
                                      self.addHighlighterButton(), self.currentPopup_);
  }));
  const auto& popup = filterOverflowVC();
  subscriptions_.push_back(popup->enteredTrackingArea.sink(weak, [](Self& self, const std::shared_ptr<BasicButton>& button) {
    if (std::dynamic_pointer_cast<HighlighterButton>(button))
      self.highlighterButtonEntered(*button);
  }));
  subscriptions_.push_back(popup->leftTrackingArea.sink(weak, [](Self& self, const std::shared_ptr<BasicButton>& button) {
    if (std::dynamic_pointer_cast<HighlighterButton>(button))
      self.highlighterButtonExited(*button);
  }));
}

void FiltersViewController::bindHighlighters()
{
  auto user = userViewModel_.lock();
  if (!user)
    return;
  subscriptions_.push_back(user->highlighterListViewModel()->allHighlighters.publisher().sink(
      weakSelf(), [](FiltersViewController& self, const std::vector<std::shared_ptr<JQHighlighter>>& list) {
        self.highlighters_ = list;
        self.bindHighlighterButtons();
      }));
}

void FiltersViewController::bindHighlighterButtons()
{
  buttonSubscriptions_.clear();
  for (std::size_t i = 0; i < highlighters_.size() && i < buttons_.size(); ++i)
    buttonSubscriptions_.push_back(buttons_[i]->pressed().sink(weakSelf(), [i](FiltersViewController& self) {
      // The swatch stands for whatever highlighter has its index at the time of the press.
      if (i < self.highlighters_.size())
        self.selectHighlighter(self.highlighters_[i]);
    }));
  layoutHighlighterButtons();
}

void FiltersViewController::layoutHighlighterButtons()
{
  if (!isViewLoaded())
    return;
  const CGFloat available = view()->frame().width() - 207;
  CGFloat total = 0;
  CGFloat shownWidth = 0;
  int shown = 0;
  for (std::size_t i = 0; i < highlighters_.size() && i < buttons_.size(); ++i) {
    const auto& button = buttons_[i];
    total += button->frame().width() + buttonSpacing;
    if (total > available)
      break;
    shownWidth = total;
    const auto& highlighter = highlighters_[i];
    button->setHidden(false);
    button->setHighlighter(highlighter);
    const bool selected = filteredByHighlighter_ && filteredByHighlighter_->getGUID() == highlighter->getGUID();
    button->setImage(highlighterImage(i, selected));
    describe(*button, String::format(NSLocalizedString("Show only the “%@” highlights"), highlighter->getLabel()));
    shown = int(i) + 1;
  }
  shownCount_ = shown;
  for (std::size_t i = std::size_t(shown); i < buttons_.size(); ++i)
    buttons_[i]->setHidden(true);
  overflowButton()->setHidden(std::size_t(shownCount_) >= highlighters_.size());
  colorsGroupWidthConstraint()->setConstant(total);
  if (auto overflowLeading = overflowLeadingConstraint_.get(); overflowLeading && overflowLeading->constant() != shownWidth)
    overflowLeading->setConstant(shownWidth);
}

// Filters

void FiltersViewController::setNotesButtonLook(bool selected)
{
  auto notes = notesButton();
  notes->setImage(selected ? selectedNoteImage_ : unSelectedNoteImage_);
  describe(*notes, NSLocalizedString(selected ? "Show highlights with and without notes"
                                              : "Show only highlights with notes"));
}

void FiltersViewController::showFilterText(const std::string& text)
{
  selectedHighlightTextField()->setStringValue(text);
  if (filterOverflowVC_)
    filterOverflowVC_->selectedHighlightTextField()->setStringValue(text);
}

void FiltersViewController::toggleNotesFilter()
{
  assertMainThread("FiltersViewController.toggleNotesFilter");
  if (isFilteredByNotes_) {
    clearAllFilters();
    return;
  }
  isFilteredByNotes_ = true;
  setNotesButtonLook(true);
  if (filteredByHighlighter_) {
    filteredByHighlighter_.reset();
    viewWillLayout();
  }
  if (auto tab = workbookAnnotationsViewController_.lock())
    tab->filterByNotes();
  const auto text = NSLocalizedString("Filter by: Highlights with notes");
  showFilterText(text);
  textFieldString_ = text;
  clearFiltersButton()->setHidden(false);
  announce(NSLocalizedString("Showing only highlights with notes"));
}

void FiltersViewController::selectHighlighter(const std::shared_ptr<JQHighlighter>& highlighter)
{
  assertMainThread("FiltersViewController.selectHighlighter");
  if (!highlighter)
    return;
  if (filteredByHighlighter_ && filteredByHighlighter_->getGUID() == highlighter->getGUID()) {
    clearAllFilters();
    return;
  }
  if (isFilteredByNotes_) {
    isFilteredByNotes_ = false;
    setNotesButtonLook(false);
  }
  filteredByHighlighter_ = highlighter;
  viewWillLayout();
  if (auto tab = workbookAnnotationsViewController_.lock())
    tab->filterByHighlighter(highlighter);
  const auto text = filterByText(*highlighter);
  showFilterText(text);
  textFieldString_ = text;
  clearFiltersButton()->setHidden(false);
  announce(String::format(NSLocalizedString("Showing only the “%@” highlights"), highlighter->getLabel()));
}

void FiltersViewController::clearAllFilters()
{
  assertMainThread("FiltersViewController.clearAllFilters");
  loadViewIfNeeded();
  filteredByHighlighter_.reset();
  isFilteredByNotes_ = false;
  setNotesButtonLook(false);
  viewWillLayout();
  showFilterText(NSLocalizedString("Filter by highlighter"));
  textFieldString_.reset();
  clearFiltersButton()->setHidden(true);
  if (auto tab = workbookAnnotationsViewController_.lock())
    tab->clearFilters();
  announce(NSLocalizedString("Showing all highlights"));
}

// Hover

void FiltersViewController::highlighterButtonEntered(BasicButton& button)
{
  auto* swatch = dynamic_cast<HighlighterButton*>(&button);
  if (!swatch || !swatch->highlighter())
    return;
  button.setBorderColor(paletteBrandPrimary()->withAlphaComponent(0.5));
  button.setBorderWidth(3);
  button.setCornerRadius(16);
  showFilterText(swatch->highlighter()->getLabel());
  animateFocusBorder(button.layer(), true, 16);
}

void FiltersViewController::highlighterButtonExited(BasicButton& button)
{
  button.setBorderColor(paletteDefaultBackground());
  button.setBorderWidth(0);
  showFilterText(textFieldString_.value_or(NSLocalizedString("Filter by highlighter")));
}

// The popup

void FiltersViewController::showOverflowPopup()
{
  assertMainThread("FiltersViewController.showOverflowPopup");
  if (currentPopup_)
    currentPopup_->close();
  auto overflow = overflowButton();
  auto window = overflow ? overflow->window() : nullptr;
  if (!window)
    return;
  const NSSize size = filterOverflowVC()->configure(highlighters_, std::size_t(shownCount_), filteredByHighlighter_,
                                                     std::static_pointer_cast<FiltersViewController>(shared_from_this()),
                                                     textFieldString_.value_or(NSLocalizedString("Filter by highlighter")));
  const NSRect inWindow = view()->convertTo(overflow->frame(), nullptr);
  const NSRect onScreen = window->convertToScreen(inWindow);
  currentPopup_ = make<PopupWindows>(PopupWindowStyle::noTitleBar, filterOverflowVC(),
                                     NSLocalizedString("More highlighters Menu"));
  currentPopup_->showAt({onScreen.midX() - size.width * 0.5, onScreen.minY() - size.height - 20});
}
