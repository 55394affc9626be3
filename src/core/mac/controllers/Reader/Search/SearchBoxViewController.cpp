#include "core/mac/controllers/Reader/Search/SearchBoxViewController.h"

#include "core/mac/app/InstantiateControllerOrFail.h"
#include "core/mac/controllers/Reader/Search/LibraryMatchViewController.h"
#include "core/mac/controllers/Reader/Search/WorkbookMatchViewController.h"
#include "core/mac/coordinators/Library/LibraryCoordinator.h"
#include "core/mac/ui/PaletteColors.h"
#include "core/mac/ui/accessibility/Announce.h"
#include "core/mac/ui/buttons/ButtonWithImageSpace.h"
#include "core/mac/ui/buttons/ImageAndTextButton.h"
#include "core/mac/ui/images/NSImageHelpers.h"
#include "core/mac/ui/search/BasicSearchField.h"
#include "core/mac/ui/views/FlippedBasicView.h"
#include "platform/appkit/accessibility/NSAccessibilityConstants.h"
#include "platform/appkit/app/NSApplication.h"
#include "platform/appkit/app/NSStoryboard.h"
#include "platform/appkit/app/NSWorkspace.h"
#include "platform/appkit/controls/NSButtonCell.h"
#include "platform/appkit/controls/NSSearchFieldCell.h"
#include "platform/appkit/controls/NSTextField.h"
#include "platform/appkit/graphics/NSColor.h"
#include "platform/appkit/graphics/NSFont.h"
#include "platform/appkit/graphics/NSImage.h"
#include "platform/appkit/graphics/NSShadow.h"
#include "platform/appkit/views/NSLayoutAnchor.h"
#include "platform/appkit/views/NSLayoutConstraint.h"
#include "platform/appkit/views/NSWindow.h"
#include "platform/appkit/views/make.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/CharacterSet.h"
#include "platform/foundation/Localization.h"
#include "platform/foundation/MainThread.h"
#include "platform/foundation/StringFormat.h"

#include <algorithm>

namespace {

constexpr std::size_t rowCount = 5;
constexpr CGFloat boxWidth = 300;
constexpr CGFloat fieldHeight = 21;
constexpr CGFloat dropDownTop = 30;
constexpr CGFloat recentListBase = 46;
constexpr CGFloat recentButtonHeight = 32;
constexpr CGFloat hostMargin = 40;
constexpr CGFloat showAllHeight = 32;

// Space separators of every script (no-break and ideographic spaces too) and tabs; a line
// break is not white space here.
bool isBlank(const std::string& text) { return String::containsOnly(text, CharacterSet::whitespaces()); }

std::size_t characterCount(const std::string& text)
{
  return std::size_t(std::count_if(text.begin(), text.end(), [](char c) { return (c & 0xC0) != 0x80; }));
}

void giveDropDownLook(BasicView& view)
{
  view.setBackgroundColor(paletteAllOnes());
  view.setCornerRadius(10);
  view.setShadow(std::make_shared<NSShadow>());
  view.setShadowColor(NSColor::colorWithCalibratedWhite(0, 0.2));
  view.setShadowOpacity(1);
  view.setShadowOffset({0, -2});
  view.setShadowRadius(6);
  view.setHidden(true);
}

} // namespace

SearchBoxViewController::SearchBoxViewController(const NSCoder& coder) : NSViewController(coder) {}

SearchBoxViewController::~SearchBoxViewController() = default;

std::shared_ptr<SearchBoxViewController> SearchBoxViewController::self()
{
  return std::static_pointer_cast<SearchBoxViewController>(shared_from_this());
}

void SearchBoxViewController::loadView()
{
  auto box = make<FlippedBasicView>(NSRect{0, 0, boxWidth, 400});
  auto field = make<FocusEventSearchField>(NSRect{0, 0, boxWidth, fieldHeight});
  auto typeAhead = make<BasicView>(NSRect{0, 0, boxWidth, 100});
  auto recent = make<BasicView>(NSRect{0, 0, boxWidth, 100});
  auto label = NSTextField::labelWithString("");
  auto showAll1 = make<ButtonWithImageSpace>(NSRect{0, 0, boxWidth, showAllHeight});
  auto showAll2 = make<ButtonWithImageSpace>(NSRect{0, 0, boxWidth, showAllHeight});
  for (const std::shared_ptr<NSView>& view : {std::shared_ptr<NSView>(field), std::shared_ptr<NSView>(typeAhead),
                                              std::shared_ptr<NSView>(recent)}) {
    view->setTranslatesAutoresizingMaskIntoConstraints(false);
    box->addSubview(view);
  }
  auto typeAheadHeight = typeAhead->heightAnchor().constraintEqualToConstant(0);
  auto recentHeight = recent->heightAnchor().constraintEqualToConstant(recentListBase);
  std::vector<std::shared_ptr<NSLayoutConstraint>> constraints{
      field->topAnchor().constraintEqualTo(box->topAnchor()),
      field->leadingAnchor().constraintEqualTo(box->leadingAnchor()),
      field->trailingAnchor().constraintEqualTo(box->trailingAnchor()),
      field->heightAnchor().constraintEqualToConstant(fieldHeight),
      typeAhead->topAnchor().constraintEqualTo(box->topAnchor(), dropDownTop),
      typeAhead->leadingAnchor().constraintEqualTo(box->leadingAnchor()),
      typeAhead->trailingAnchor().constraintEqualTo(box->trailingAnchor()),
      typeAheadHeight,
      recent->topAnchor().constraintEqualTo(box->topAnchor(), dropDownTop),
      recent->leadingAnchor().constraintEqualTo(box->leadingAnchor()),
      recent->trailingAnchor().constraintEqualTo(box->trailingAnchor()),
      recentHeight,
  };

  label->setTranslatesAutoresizingMaskIntoConstraints(false);
  recent->addSubview(label);
  constraints.push_back(label->topAnchor().constraintEqualTo(recent->topAnchor(), 12));
  constraints.push_back(label->leadingAnchor().constraintEqualTo(recent->leadingAnchor(), 16));
  std::shared_ptr<NSView> above;
  for (std::size_t i = 0; i < rowCount; ++i) {
    auto button = make<IndentedButton>(NSRect{0, 0, boxWidth, recentButtonHeight});
    button->setBordered(false);
    button->setTranslatesAutoresizingMaskIntoConstraints(false);
    recent->addSubview(button);
    constraints.push_back(i == 0 ? button->topAnchor().constraintEqualTo(recent->topAnchor(), 40)
                                 : button->topAnchor().constraintEqualTo(above->bottomAnchor()));
    constraints.push_back(button->leadingAnchor().constraintEqualTo(recent->leadingAnchor()));
    constraints.push_back(button->trailingAnchor().constraintEqualTo(recent->trailingAnchor()));
    constraints.push_back(button->heightAnchor().constraintEqualToConstant(recentButtonHeight));
    recentSearchOutlets_.emplace_back(button);
    above = button;
  }

  for (const auto& button : {showAll1, showAll2}) {
    button->setBordered(false);
    button->setTranslatesAutoresizingMaskIntoConstraints(false);
    typeAhead->addSubview(button);
    constraints.push_back(button->leadingAnchor().constraintEqualTo(typeAhead->leadingAnchor()));
    constraints.push_back(button->trailingAnchor().constraintEqualTo(typeAhead->trailingAnchor()));
    constraints.push_back(button->heightAnchor().constraintEqualToConstant(showAllHeight));
  }
  constraints.push_back(showAll2->topAnchor().constraintEqualTo(typeAhead->topAnchor(), 6));
  constraints.push_back(showAll1->bottomAnchor().constraintEqualTo(typeAhead->bottomAnchor(), -30));
  std::shared_ptr<NSLayoutConstraint> firstTop;
  above.reset();
  for (std::size_t i = 0; i < rowCount; ++i) {
    auto row = make<BasicView>(NSRect{0, 0, boxWidth, 55});
    row->setTranslatesAutoresizingMaskIntoConstraints(false);
    typeAhead->addSubview(row);
    auto top = i == 0 ? row->topAnchor().constraintEqualTo(typeAhead->topAnchor(), 6)
                      : row->topAnchor().constraintEqualTo(above->bottomAnchor());
    if (i == 0)
      firstTop = top;
    auto height = row->heightAnchor().constraintEqualToConstant(55);
    constraints.insert(constraints.end(), {top, height, row->leadingAnchor().constraintEqualTo(typeAhead->leadingAnchor()),
                                           row->trailingAnchor().constraintEqualTo(typeAhead->trailingAnchor())});
    typeAheadRowViews_.emplace_back(row);
    typeAheadRowHeights_.emplace_back(height);
    above = row;
  }
  NSLayoutConstraint::activate(constraints);

  root_ = box;
  searchBoxView_ = box;
  searchField_ = field;
  typeAheadView_ = typeAhead;
  typeAheadViewHeightConstraint_ = typeAheadHeight;
  showAllType1ResultsButton_ = showAll1;
  showAllType2ResultsButton_ = showAll2;
  typeAhead1ViewTopConstraint_ = firstTop;
  recentSearchesView_ = recent;
  recentSearchesLabel_ = label;
  recentSearchsHeightConstraint_ = recentHeight;
  setView(box);
}

void SearchBoxViewController::viewDidLoad()
{
  NSViewController::viewDidLoad();
  addAction("searchFieldAction:", [this](const std::any&) { searchFieldAction(); });
  addAction("clickSearchButton:", [this](const std::any&) { clickSearchButton(); });
  addAction("clickCancelButton:", [this](const std::any&) { clickCancelButton(); });
  const auto field = searchField();
  field->setTarget(shared_from_this());
  field->setAction("searchFieldAction:");
  searchBoxView()->setBackgroundColor(NSColor::clear());
  const auto label = recentSearchesLabel();
  label->setAttributedStringValue(NSAttributedString(
      NSLocalizedString("Recent Searches"),
      {{NSAttributedString::Key::foregroundColor, paletteLightText()},
       {NSAttributedString::Key::font, NSFont::systemFont(11)}}));
  label->setAccessibilityRole(NSLocalizedString("heading level 1"));
  label->setAccessibilityLabel(label->stringValue());
}

NSStoryboard& SearchBoxViewController::searchStoryboard()
{
  if (!searchStoryboard_)
    searchStoryboard_ = make<NSStoryboard>("Search");
  return *searchStoryboard_;
}

void SearchBoxViewController::configure(
    const std::string& placeholder, const std::string& type1SearchString,
    const std::optional<std::string>& type1HelpString, const std::optional<std::string>& type2SearchString,
    const std::optional<std::string>& type2HelpString, std::function<void()> searchFocusedMethod,
    std::function<void()> searchCanceledMethod, std::function<void(const std::string&, bool)> doSearchMethod,
    std::function<void(CGFloat)> setHeightMethod, std::function<void(const std::string&)> doTypeAheadSearchMethod,
    std::function<void(const TypeAheadResults&)> handleTypeAheadMethod,
    const std::shared_ptr<LibraryCoordinator>& libraryCoordinator)
{
  assertMainThread("SearchBoxViewController.configure");
  loadViewIfNeeded();
  type1SearchString_ = type1SearchString;
  type1HelpString_ = type1HelpString.value_or("");
  type2SearchString_ = type2SearchString;
  type2HelpString_ = type2HelpString;
  searchFocusedMethod_ = std::move(searchFocusedMethod);
  searchCanceledMethod_ = std::move(searchCanceledMethod);
  doSearchMethod_ = std::move(doSearchMethod);
  setHeightMethod_ = std::move(setHeightMethod);
  doTypeAheadSearchMethod_ = std::move(doTypeAheadSearchMethod);
  handleTypeAheadMethod_ = std::move(handleTypeAheadMethod);
  libraryCoordinator_ = libraryCoordinator;
  setHeight(collapsedHeight);
  typeAhead1ViewTopConstraint()->setConstant(type2SearchString_ ? 44 : 6);

  const auto field = searchField();
  field->setAccessibilityHelp(placeholder);
  field->setSendsSearchStringImmediately(true);
  field->setMaximumRecents(5);
  field->setRecentsAutosaveName("LibraryToolbarSearch");
  field->setBorderColor(paletteBrightText());
  field->setBorderWidth(1);
  field->setBordered(true);
  field->setCornerRadius(8);
  field->setFont(NSFont::systemFont(14));
  field->setAccessibilityRole(NSAccessibilityTextFieldRole);
  field->setPlaceholderString(placeholder);
  field->setPlaceholderAttributedString(
      NSAttributedString(placeholder, {{NSAttributedString::Key::foregroundColor, paletteUnselectedButton()},
                                       {NSAttributedString::Key::font, NSFont::systemFont(14)}}));
  field->setTextColor(paletteNormalText());

  giveDropDownLook(*typeAheadView());
  giveDropDownLook(*recentSearchesView());
  for (const auto& button : recentSearchOutlets_)
    recentSearchButtons_.push_back(button.get());
  for (const auto& button : {showAllType1ResultsButton(), showAllType2ResultsButton()}) {
    button->setHidden(true);
    button->setupMouseOverBackground(paletteAllOnes(), paletteHoverBackgroundColor());
  }
  for (std::size_t i = 0; i < rowCount; ++i) {
    typeAheadViews_.push_back(typeAheadRowViews_[i].get());
    typeAheadHeightConstraints_.push_back(typeAheadRowHeights_[i].get());
  }
  for (std::size_t i = 0; i < rowCount; ++i)
    typeAheadViewControllers_.push_back(type2SearchString_ ? makeLibraryMatchRow(i) : makeWorkbookMatchRow(i));

  const auto cell = field->searchFieldCell();
  cell->searchButtonCell()->setTarget(shared_from_this());
  cell->searchButtonCell()->setAction("clickSearchButton:");
  cell->cancelButtonCell()->setTarget(shared_from_this());
  cell->cancelButtonCell()->setAction("clickCancelButton:");
  bindInputs();

  if (NSApplication::shared()->isFullKeyboardAccessEnabled())
    DispatchQueue::main().asyncAfter(0.5, [box = self()] { box->makeFirstResponder(box->searchField()); });
  if (!NSWorkspace::shared().isVoiceOverEnabled())
    showRecentSearches();
}

namespace {

template <class Row>
std::shared_ptr<TypeAheadResultViewController> makeRow(SearchBoxViewController& box, std::size_t index)
{
  const auto row = instantiateControllerOrFail<Row>(box.searchStoryboard());
  row->loadViewIfNeeded();
  const auto& container = box.typeAheadViews().at(index);
  const auto& height = box.typeAheadHeightConstraints().at(index);
  row->attach(container, height);
  if (height)
    height->setConstant(row->theView()->frame().size.height);
  return row;
}

} // namespace

std::shared_ptr<TypeAheadResultViewController> SearchBoxViewController::makeLibraryMatchRow(std::size_t index)
{
  return makeRow<LibraryMatchViewController>(*this, index);
}

std::shared_ptr<TypeAheadResultViewController> SearchBoxViewController::makeWorkbookMatchRow(std::size_t index)
{
  return makeRow<WorkbookMatchViewController>(*this, index);
}

void SearchBoxViewController::makeFirstResponder(const std::shared_ptr<NSView>& view)
{
  if (!isViewLoaded())
    return;
  if (const auto window = this->view()->window())
    window->makeFirstResponder(view);
}

void SearchBoxViewController::focusSearchField() { makeFirstResponder(searchField()); }

std::string SearchBoxViewController::searchText() const
{
  const auto field = searchField();
  return field ? field->stringValue() : std::string();
}

void SearchBoxViewController::setSearchText(const std::string& text)
{
  if (const auto field = searchField())
    field->setStringValue(text);
}

void SearchBoxViewController::setHeight(CGFloat height) const
{
  if (setHeightMethod_)
    setHeightMethod_(height);
}

namespace {

// The first view of the tree, itself included, that takes the keyboard focus.
std::shared_ptr<NSView> firstFocusable(const std::shared_ptr<NSView>& view)
{
  if (!view || view->isHidden())
    return nullptr;
  if (view->acceptsFirstResponder())
    return view;
  for (const auto& subview : view->subviews())
    if (auto found = firstFocusable(subview))
      return found;
  return nullptr;
}

} // namespace

// A list lies over whatever the host shows below the box: linked from the field in the
// list's own order, Tab and the arrows walk its rows before anything beneath them, whatever
// the host's views around the box. No list, no links.
void SearchBoxViewController::linkListKeyViews(const std::vector<std::shared_ptr<NSView>>& shown)
{
  for (const auto& linked : linkedKeyViews_)
    if (const auto view = linked.lock())
      view->setNextKeyView(nullptr);
  linkedKeyViews_.clear();
  std::vector<std::shared_ptr<NSView>> chain;
  for (const auto& view : shown)
    if (auto focusable = firstFocusable(view))
      chain.push_back(std::move(focusable));
  if (const auto field = searchField(); field && !chain.empty())
    chain.insert(chain.begin(), field);
  for (std::size_t i = 0; i + 1 < chain.size(); ++i)
    chain[i]->setNextKeyView(chain[i + 1]);
  linkedKeyViews_.assign(chain.begin(), chain.end());
}

void SearchBoxViewController::selectNeighbourKeyView(const std::shared_ptr<NSView>& from, bool following)
{
  const auto window = isViewLoaded() ? view()->window() : nullptr;
  if (!window || !from)
    return;
  if (following)
    window->selectKeyViewFollowingView(from);
  else
    window->selectKeyViewPrecedingView(from);
}

void SearchBoxViewController::bindInputs()
{
  subscriptions_.clear();
  const std::weak_ptr<SearchBoxViewController> weakSelf = self();
  for (const auto& button : recentSearchButtons_) {
    const std::weak_ptr<BasicButton> weakButton = button;
    subscriptions_.push_back(button->pressed().sink(weakSelf, [weakButton](SearchBoxViewController& box) {
      if (const auto pressed = weakButton.lock())
        box.submitSearch(pressed->title(), false);
    }));
  }
  const std::pair<std::shared_ptr<ButtonWithImageSpace>, bool> showAll[] = {{showAllType1ResultsButton(), false},
                                                                             {showAllType2ResultsButton(), true}};
  // A structured binding named in a capture needs clang 16; the fuzz build has 14.
  for (const auto& entry : showAll) {
    const bool isType2 = entry.second;
    subscriptions_.push_back(entry.first->pressed().sink(weakSelf, [isType2](SearchBoxViewController& box) {
      box.hideRecentAndTypeAhead();
      box.submitSearch(box.searchText(), isType2);
    }));
  }
  for (std::size_t i = 0; i < typeAheadViewControllers_.size(); ++i)
    subscriptions_.push_back(typeAheadViewControllers_[i]->pressed().sink(weakSelf, [i](SearchBoxViewController& box) {
      box.dismissList();
      if (box.typeAheadItems_.size() > i && box.handleTypeAheadMethod_)
        box.handleTypeAheadMethod_(box.typeAheadItems_[i]);
    }));
  const auto field = searchField();
  subscriptions_.push_back(
      field->textChanged().sink(weakSelf, [](SearchBoxViewController& box) { box.searchFieldActivated(); }));
  const auto box = searchBoxView();
  subscriptions_.push_back(box->enteredTrackingArea().sink(weakSelf, [](SearchBoxViewController& self) {
    if (!self.recentSearchesView()->isHidden() || !self.typeAheadView()->isHidden())
      return;
    const auto text = self.searchText();
    if (text.empty())
      self.showRecentSearches();
    else if (!isBlank(text) && characterCount(text) >= 2)
      self.showTypeAheadResults();
  }));
  subscriptions_.push_back(
      box->leftTrackingArea().sink(weakSelf, [](SearchBoxViewController& self) { self.hideRecentAndTypeAhead(); }));
  subscriptions_.push_back(field->focusChange().sink(weakSelf, [](SearchBoxViewController& self, bool focused) {
    if (focused)
      self.searchFieldActivated();
  }));
  box->setOverrideEscapeHandling(true);
  subscriptions_.push_back(box->escapePressed().sink(weakSelf, [](SearchBoxViewController& self) {
    self.dismissList();
    self.makeFirstResponder(self.searchField());
  }));
  // Escape while typing: the field keeps its text and the focus, the list goes.
  subscriptions_.push_back(
      field->editCanceled().sink(weakSelf, [](SearchBoxViewController& self) { self.dismissList(); }));
  box->setOverrideArrowHandling(true);
  subscriptions_.push_back(box->downArrowPressed().sink(
      weakSelf, [](SearchBoxViewController& self, bool) { self.selectNeighbourKeyView(self.searchBoxView(), true); }));
  subscriptions_.push_back(box->upArrowPressed().sink(
      weakSelf, [](SearchBoxViewController& self, bool) { self.selectNeighbourKeyView(self.searchBoxView(), false); }));
  std::vector<std::shared_ptr<BasicButton>> arrowButtons = recentSearchButtons_;
  arrowButtons.push_back(showAllType1ResultsButton());
  arrowButtons.push_back(showAllType2ResultsButton());
  for (const auto& button : arrowButtons) {
    button->setOverrideArrowHandling(true);
    const std::weak_ptr<NSView> weakButton = button;
    subscriptions_.push_back(button->downArrowPressed().sink(weakSelf, [weakButton](SearchBoxViewController& self) {
      self.selectNeighbourKeyView(weakButton.lock(), true);
    }));
    subscriptions_.push_back(button->upArrowPressed().sink(weakSelf, [weakButton](SearchBoxViewController& self) {
      self.selectNeighbourKeyView(weakButton.lock(), false);
    }));
  }
}

void SearchBoxViewController::searchFieldAction()
{
  const auto field = searchField();
  if (!field)
    return;
  const auto text = field->stringValue();
  if (field->currentEditor())
    requestTypeAhead(text);
  else
    submitSearch(text, false);
}

void SearchBoxViewController::requestTypeAhead(const std::string& text)
{
  if (text.empty() || isBlank(text) || characterCount(text) < 2) {
    hideRecentAndTypeAhead();
    return;
  }
  typeAheadSearchTerm_ = text;
  dismissedText_.reset();
  if (doTypeAheadSearchMethod_)
    doTypeAheadSearchMethod_(text);
}

void SearchBoxViewController::submitSearch(const std::string& text, bool isType2)
{
  hideRecentAndTypeAhead();
  typeAheadItems_.clear();
  setSearchText(text);
  dismissedText_ = text;
  if (text.empty() || isBlank(text))
    return;
  if (doSearchMethod_)
    doSearchMethod_(text, isType2);
}

void SearchBoxViewController::showRecentSearches()
{
  typeAheadView()->setHidden(true);
  for (const auto& button : recentSearchButtons_)
    button->setHidden(true);
  if (recentSearches_.empty()) {
    setHeight(collapsedHeight);
    recentSearchesView()->setHidden(true);
    return;
  }
  recentSearchesView()->setHidden(false);
  CGFloat h = recentListBase;
  std::size_t shown = 0;
  for (const auto& term : recentSearches_) {
    if (shown == recentSearchButtons_.size())
      break;
    const auto& button = recentSearchButtons_[shown++];
    button->setHidden(false);
    button->setupTextButton(term, NSTextAlignment::natural, paletteBrightText(), paletteAllOnes(), paletteBrightText(),
                            paletteHoverBackgroundColor(), 0, NSFont::systemFont(13));
    const auto label = String::format(NSLocalizedString("Search for %@"), term);
    button->setToolTip(label);
    button->setAccessibilityLabel(label);
    h += recentButtonHeight;
  }
  recentSearchsHeightConstraint()->setConstant(h);
  setHeight(h + hostMargin);
  searchBoxView()->addOwnTrackingArea();
  linkListKeyViews({recentSearchButtons_.begin(), recentSearchButtons_.end()});
  if (const auto window = view()->window())
    window->recalculateKeyViewLoop();
  announce(NSLocalizedString("Showing recent search history"));
}

void SearchBoxViewController::showTypeAheadResults()
{
  if (typeAheadItems_.empty() && !type2SearchString_) {
    hideRecentAndTypeAhead();
    return;
  }
  typeAheadView()->setHidden(false);
  const auto showAll1 = showAllType1ResultsButton();
  showAll1->setHidden(false);
  setUpShowAllButton(*showAll1, type1SearchString_, type1HelpString_);
  CGFloat h = 39;
  const auto showAll2 = showAllType2ResultsButton();
  if (type2SearchString_) {
    showAll2->setHidden(false);
    setUpShowAllButton(*showAll2, *type2SearchString_, type2HelpString_.value_or(""));
    h = 79;
  }
  recentSearchesView()->setHidden(true);
  if (!typeAheadItems_.empty()) {
    for (std::size_t i = 0; i < typeAheadViews_.size(); ++i) {
      if (i < typeAheadItems_.size()) {
        typeAheadViews_[i]->setHidden(false);
        typeAheadViewControllers_[i]->setResult(typeAheadItems_[i]);
        h += typeAheadViewControllers_[i]->fitHeight();
      } else {
        typeAheadViews_[i]->setHidden(true);
      }
    }
    h += 35;
  } else {
    for (const auto& row : typeAheadViews_)
      row->setHidden(true);
    // The first show-all button, held at the list's foot, keeps below the second the
    // gap it keeps below the rows.
    h += 29;
  }
  typeAheadViewHeightConstraint()->setConstant(h);
  setHeight(h + hostMargin);
  searchBoxView()->addOwnTrackingArea();
  std::vector<std::shared_ptr<NSView>> listed(typeAheadViews_.begin(), typeAheadViews_.end());
  listed.push_back(showAll1);
  listed.push_back(showAll2);
  linkListKeyViews(listed);
  if (const auto window = view()->window())
    window->recalculateKeyViewLoop();
  const auto shown = std::count_if(typeAheadViews_.begin(), typeAheadViews_.end(),
                                   [](const auto& row) { return !row->isHidden(); });
  announce(String::format(NSLocalizedString("Showing %d type ahead results"), int(shown)));
}

void SearchBoxViewController::setUpShowAllButton(ButtonWithImageSpace& button, const std::string& titleFormat,
                                                 const std::string& helpFormat) const
{
  const auto title = String::format(titleFormat, typeAheadSearchTerm_);
  const auto help = helpFormat.empty() ? title : String::format(helpFormat, typeAheadSearchTerm_);
  ButtonWithImageSpace::Setup setup;
  setup.title = title;
  setup.textColor = paletteBrightText();
  setup.mouseOverTextColor = paletteBrightText();
  setup.font = NSFont::systemFont(13);
  setup.toolTip = help;
  setup.maxRows = 1;
  setup.imageSpacing = 11;
  setup.horizontalBorder = 17;
  setup.backgroundColor = paletteAllOnes();
  setup.mouseOverBackgroundColor = paletteHoverBackgroundColor();
  setup.centered = false;
  setup.trailing = false;
  setup.imageHugsTitle = true;
  if (const auto icon = NSImage::imageNamed("search_icon"))
    setup.image = resized(icon, NSSize{14, 14});
  setup.imageColor = paletteUnselectedButton();
  setup.mouseOverImageColor = paletteBrightText();
  button.setup(setup);
  button.setAccessibilityLabel(help);
}

void SearchBoxViewController::hideRecentAndTypeAhead()
{
  linkListKeyViews({});
  setHeight(collapsedHeight);
  if (const auto recent = recentSearchesView())
    recent->setHidden(true);
  if (const auto typeAhead = typeAheadView())
    typeAhead->setHidden(true);
}

void SearchBoxViewController::searchFieldActivated()
{
  if (searchText().empty())
    showRecentSearches();
  DispatchQueue::main().async([box = self()] {
    if (box->searchFocusedMethod_)
      box->searchFocusedMethod_();
  });
}

void SearchBoxViewController::clickSearchButton() { showRecentSearches(); }

void SearchBoxViewController::clickCancelButton() { resetAfterSearch(); }

void SearchBoxViewController::resetAfterSearch()
{
  setSearchText("");
  DispatchQueue::main().async([box = self()] {
    if (box->searchCanceledMethod_)
      box->searchCanceledMethod_();
  });
  hideRecentAndTypeAhead();
  if (const auto library = libraryCoordinator_.lock())
    library->selectBook(nullptr, std::nullopt);
}

void SearchBoxViewController::clearSearchField()
{
  setSearchText("");
  if (const auto library = libraryCoordinator_.lock())
    library->selectBook(nullptr, std::nullopt);
}

void SearchBoxViewController::refocusSearchField()
{
  DispatchQueue::main().asyncAfter(1.0, [box = self()] {
    // The reader may have closed meanwhile.
    if (box->isViewLoaded())
      box->makeFirstResponder(box->searchField());
  });
  if (!NSWorkspace::shared().isVoiceOverEnabled())
    showRecentSearches();
}

void SearchBoxViewController::setRecentSearches(const std::vector<std::string>& searches) { recentSearches_ = searches; }

void SearchBoxViewController::showTypeAheadItems(const std::vector<TypeAheadResults>& items)
{
  typeAheadItems_ = items;
  if (dismissedText_ && *dismissedText_ == searchText())
    return;
  showTypeAheadResults();
}

void SearchBoxViewController::dismissList()
{
  hideRecentAndTypeAhead();
  dismissedText_ = searchText();
}
