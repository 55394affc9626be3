#include "core/mac/coordinators/Reader/BookToolbarCoordinator.h"

#include "core/shared/viewmodels/ReaderPreferencesTab.h"
#include "core/mac/coordinators/Library/LibraryCoordinator.h"
#include "core/mac/coordinators/Reader/BookPanelsCoordinator.h"
#include "core/mac/coordinators/Reader/HelpAndOnboardingCoordinator.h"
#include "core/mac/coordinators/Reader/MoreOptionsMenuCoordinator.h"
#include "core/mac/coordinators/Reader/PreferencesCoordinator.h"
#include "core/mac/coordinators/Reader/PrintCoordinator.h"
#include "core/mac/coordinators/Reader/ReadAloudCoordinator.h"
#include "core/mac/coordinators/Reader/ReaderCoordinator.h"
#include "core/mac/ui/PaletteColors.h"
#include "core/mac/ui/buttons/TintedImageButton.h"
#include "core/mac/ui/popups/PopupWindows.h"
#include "platform/appkit/accessibility/NSAccessibilityConstants.h"
#include "platform/appkit/graphics/NSImage.h"
#include "platform/appkit/views/NSLayoutConstraint.h"
#include "platform/appkit/views/NSWindow.h"
#include "platform/foundation/Localization.h"
#include "platform/foundation/MainThread.h"
#include "platform/foundation/StringFormat.h"
#include "platform/reactive/operators/Skip.h"

#include <string>

namespace {

std::string contentsTitle() { return NSLocalizedString("toc_title"); }

void setNormalLooks(TintedImageButton& button, const char* imageName)
{
  const auto image = NSImage::imageNamed(imageName);
  button.setUsingBaseImage(false);
  button.setBaseImage({image, paletteBrightText(), true});
  button.setAltImage({image, paletteBrightText()});
}

void setTexts(TintedImageButton& button, const std::string& toolTip, const std::string& label)
{
  button.setToolTip(toolTip);
  button.setAccessibilityLabel(label);
  button.setAccessibilityHelp(std::nullopt);
}

} // namespace

BookToolbarCoordinator::BookToolbarCoordinator(Buttons buttons,
                                               const std::shared_ptr<PreferencesCoordinator>& preferencesCoordinator,
                                               const std::shared_ptr<MoreOptionsMenuCoordinator>& moreOptionsMenuCoordinator,
                                               bool showAccountEnabled,
                                               const std::shared_ptr<LibraryCoordinator>& libraryCoordinator,
                                               const std::shared_ptr<ReaderCoordinator>& readerCoordinator)
    : buttons_(std::move(buttons)), preferencesCoordinator_(preferencesCoordinator),
      moreOptionsMenuCoordinator_(moreOptionsMenuCoordinator), libraryCoordinator_(libraryCoordinator),
      readerCoordinator_(readerCoordinator), showAccountEnabled_(showAccountEnabled)
{
}

void BookToolbarCoordinator::populate(const std::shared_ptr<BookPanelsCoordinator>& bookPanelsCoordinator,
                                      const std::shared_ptr<PrintCoordinator>& printCoordinator,
                                      const std::shared_ptr<ReadAloudCoordinator>& readAloudCoordinator)
{
  assertMainThread("BookToolbarCoordinator.populate");
  bookPanelsCoordinator_ = bookPanelsCoordinator;
  printCoordinator_ = printCoordinator;
  readAloudCoordinator_ = readAloudCoordinator;
  if (const auto menu = moreOptionsMenuCoordinator_.lock())
    menu->printCoordinator = printCoordinator;
  setUpButtons();
  bindPanelStates();
}

void BookToolbarCoordinator::bindPanelStates()
{
  const auto panels = bookPanelsCoordinator_.lock();
  if (!panels)
    return;
  subscriptions_.push_back(panels->tocVisible.publisher().sink(
      weakSelf(), [](BookToolbarCoordinator& self, const std::optional<bool>& visible) {
        if (visible)
          self.tocVisible_ = *visible;
      }));
  // The value current now is the one set-up already showed (hidden).
  subscriptions_.push_back(panels->hasAskwyn.publisher().dropFirst().sink(
      weakSelf(), [](BookToolbarCoordinator& self, bool hasAskwyn) {
        self.hasAskwyn_ = hasAskwyn;
        self.setUpStudyQuestionButton();
      }));
}

void BookToolbarCoordinator::setMenuOffset(double constant)
{
  if (const auto constraint = buttons_.menuButtonHorizontalConstraint.lock())
    constraint->setConstant(constant);
}

void BookToolbarCoordinator::setUpStudyQuestionButton()
{
  const auto button = buttons_.askwynButton.lock();
  if (!button || !hasAskwyn_) {
    if (button)
      button->setHidden(true);
    setMenuOffset(menuOffsetWithoutStudyQuestions);
    return;
  }
  const auto title = NSLocalizedString("Askwyn");
  setTexts(*button, title, title);
  setNormalLooks(*button, "askwyn-icon");
  studyQuestionClicks_ = button->pressed().sink(weakSelf(), [](BookToolbarCoordinator& self) {
    if (const auto panels = self.bookPanelsCoordinator_.lock())
      panels->toggleAskwynPanel();
  });
  button->setHidden(false);
  setMenuOffset(menuOffsetWithStudyQuestions);
  button->trackCircleOnMouseOver();
}

void BookToolbarCoordinator::setUpButtons()
{
  assertMainThread("BookToolbarCoordinator.setUpButtons");
  const auto contents = buttons_.toggleTOCButton.lock();
  const auto search = buttons_.searchButton.lock();
  const auto preferences = buttons_.readerPreferencesButton.lock();
  const auto workbook = buttons_.workbookButton.lock();
  const auto askwyn = buttons_.askwynButton.lock();
  const auto menu = buttons_.menuButton.lock();
  if (!contents || !search || !preferences || !workbook || !askwyn || !menu)
    return;

  contents->setAccessibilityRole(NSAccessibilityDisclosureTriangleRole);
  contents->setAccessibilityLabel(contentsTitle());
  contents->setAccessibilityHelp(std::nullopt);
  updateTOCButton(tocVisible_);
  const auto contentsImage = NSImage::imageNamed("contents");
  contents->setBaseImage({contentsImage, paletteThemeColor6A(), false});
  contents->setAltImage({contentsImage, paletteBrightText()});
  contents->trackCircleOnMouseOver();
  subscriptions_.push_back(contents->pressed().sink(weakSelf(), [](BookToolbarCoordinator& self) {
    if (const auto panels = self.bookPanelsCoordinator_.lock())
      panels->toggleTOCPanel(!self.tocVisible_, true);
  }));

  const auto searchTitle = NSLocalizedString("Search Book");
  setTexts(*search, searchTitle, String::format(NSLocalizedString("Open %@ Panel"), searchTitle));
  setNormalLooks(*search, "IconsLV Refreshsearch");
  search->trackCircleOnMouseOver();
  subscriptions_.push_back(search->pressed().sink(weakSelf(), [](BookToolbarCoordinator& self) {
    if (const auto panels = self.bookPanelsCoordinator_.lock())
      panels->toggleSearchPanel();
  }));

  setTexts(*preferences, "Reader Preferences", NSLocalizedString("Reader Preferences"));
  setNormalLooks(*preferences, "IconsLV RefreshAA");
  preferences->trackCircleOnMouseOver();
  subscriptions_.push_back(preferences->pressed().sink(
      weakSelf(), [](BookToolbarCoordinator& self) { self.showReaderPreferences(); }));

  setTexts(*workbook, NSLocalizedString("Highlights, Notes, Bookmarks, & Flashcards"),
           String::format(NSLocalizedString("Open %@ Panel"), NSLocalizedString("Workbook")));
  setNormalLooks(*workbook, "workbook");
  workbook->trackCircleOnMouseOver();
  subscriptions_.push_back(workbook->pressed().sink(weakSelf(), [](BookToolbarCoordinator& self) {
    if (const auto panels = self.bookPanelsCoordinator_.lock())
      panels->toggleWorkbookPanel();
  }));

  askwyn->setHidden(true);
  setMenuOffset(menuOffsetWithoutStudyQuestions);

  menu->setAccessibilityRole(NSAccessibilityMenuButtonRole);
  const auto moreOptions = NSLocalizedString("More Options");
  setTexts(*menu, moreOptions, moreOptions);
  setNormalLooks(*menu, "3-dot_menu");
  menu->trackCircleOnMouseOver();
  subscriptions_.push_back(
      menu->pressed().sink(weakSelf(), [](BookToolbarCoordinator& self) { self.showMoreOptionsMenu(); }));

  bindMoreOptionsMenu();
}

void BookToolbarCoordinator::bindMoreOptionsMenu()
{
  const auto menu = moreOptionsMenuCoordinator_.lock();
  if (!menu)
    return;
  subscriptions_.push_back(menu->showMyAccount.sink(weakSelf(), [](BookToolbarCoordinator& self) {
    if (const auto library = self.libraryCoordinator_.lock())
      library->showMyAccount();
  }));
  subscriptions_.push_back(menu->showBookHelp.sink(weakSelf(), [](BookToolbarCoordinator& self) {
    const auto reader = self.readerCoordinator_.lock();
    if (reader && reader->helpAndOnboardingCoordinator)
      reader->helpAndOnboardingCoordinator->showHelp();
  }));
  subscriptions_.push_back(menu->showPrintPage.sink(weakSelf(), [](BookToolbarCoordinator& self) {
    if (const auto print = self.printCoordinator_.lock())
      print->showPrintPage();
  }));
  subscriptions_.push_back(menu->showReadAloud.sink(weakSelf(), [](BookToolbarCoordinator& self) {
    if (const auto readAloud = self.readAloudCoordinator_.lock())
      readAloud->showReadAloud();
  }));
}

void BookToolbarCoordinator::updateTOCButton(bool visible)
{
  const auto button = buttons_.toggleTOCButton.lock();
  if (!button)
    return;
  button->setUsingBaseImage(visible);
  button->setAccessibilityValue(visible ? 1 : 0);
  button->setToolTip(String::format(NSLocalizedString(visible ? "Close %@ Panel" : "Open %@ Panel"), contentsTitle()));
  button->setAccessibilityLabel(contentsTitle());
  button->setAccessibilityHelp(std::nullopt);
}

void BookToolbarCoordinator::setSearchButtonActive(bool active)
{
  if (const auto button = buttons_.searchButton.lock())
    button->setUsingBaseImage(active);
}

void BookToolbarCoordinator::setWorkbookButtonActive(bool active)
{
  if (const auto button = buttons_.workbookButton.lock())
    button->setUsingBaseImage(active);
}

void BookToolbarCoordinator::setStudyQuestionButtonActive(bool active)
{
  if (const auto button = buttons_.askwynButton.lock())
    button->setUsingBaseImage(active);
}

void BookToolbarCoordinator::resetPanelButtons()
{
  for (const auto& weakButton : {buttons_.searchButton, buttons_.workbookButton, buttons_.askwynButton})
    if (const auto button = weakButton.lock())
      button->setUsingBaseImage(false);
}

void BookToolbarCoordinator::resetPopupButtons()
{
  for (const auto& weakButton : {buttons_.readerPreferencesButton, buttons_.menuButton})
    if (const auto button = weakButton.lock())
      button->setUsingBaseImage(false);
}

void BookToolbarCoordinator::showReaderPreferences()
{
  if (const auto button = buttons_.readerPreferencesButton.lock())
    button->setUsingBaseImage(true);
  if (const auto preferences = preferencesCoordinator_.lock())
    preferences->showReaderPreferences(ReaderPreferencesTab::display);
}

void BookToolbarCoordinator::showMoreOptionsMenu()
{
  const auto button = buttons_.menuButton.lock();
  if (!button)
    return;
  button->setUsingBaseImage(true);
  const auto origin =
      popupOriginUnder(*button, {MoreOptionsMenuCoordinator::menuWidth, MoreOptionsMenuCoordinator::menuHeight});
  if (!origin)
    return;
  if (const auto menu = moreOptionsMenuCoordinator_.lock())
    menu->showMenu(shared_from_this(), showAccountEnabled_, origin->x, origin->y);
}
