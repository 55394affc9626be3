#include "core/mac/coordinators/Reader/HighlightersCoordinator.h"

#include "core/mac/app/InstantiateControllerOrFail.h"
#include "core/mac/controllers/Reader/AddHighlighterViewController.h"
#include "core/mac/controllers/Reader/ManageHighlightersViewController.h"
#include "core/mac/controllers/Reader/RemoveHighlighterViewController.h"
#include "core/mac/ui/NSColorFromHex.h"
#include "core/mac/ui/accessibility/Announce.h"
#include "core/mac/ui/popups/PopupWindows.h"
#include "platform/appkit/views/NSPopover.h"
#include "platform/appkit/views/NSView.h"
#include "platform/appkit/views/NSViewController.h"
#include "platform/appkit/views/make.h"
#include "core/mac/ui/dialogs/QuestionHandler.h"
#include "core/shared/dependencies/UserServiceClient.h"
#include "core/shared/viewmodels/HighlightItem.h"
#include "core/shared/viewmodels/HighlighterListViewModel.h"
#include "core/shared/viewmodels/ReaderViewModel.h"
#include "platform/dependencies/Dependency.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/Localization.h"
#include "platform/foundation/MainThread.h"
#include "platform/foundation/CharacterSet.h"
#include "platform/lexivane/books/Book.h"
#include "platform/lexivane/books/JQHighlighter.h"
#include "platform/lexivane/viewer/ViewerBookViewController.h"

#include <array>

namespace {

struct ColorRow {
  const char* defaultName;
  const char* word;
  const char* light;
  const char* dark;
};

// Indexed by the framework's colour value; the hex texts are used as written.
constexpr std::array<ColorRow, HighlightersCoordinator::colorCount> colorTable = {{
    {"Peachy Pink", "Pink", "#ffa0ea", "#ce3eae"},
    {"Mellow Yellow", "Yellow", "#f4ed75", "#837900"},
    {"Groovy Green", "Green", "#a1ec80", "#338D0C"},
    {"Baby Blue", "Blue", "#80e1fd", "#1A83A1"},
    {"Playful Purple", "Purple", "#aca6ff", "#635add"},
    {"Rad Red", "Red", "#ff7979", "#bc2626"},
    {"Outrageous Orange", "Orange", "#ffc766", "#A96802"},
    {"Tenacious Teal", "Teal", "#47e6b4", "#05835A"},
    {"Brave Blue", "Dark Blue", "#8ac6ff", "#2372bc"},
    {"Handsome Hazel", "Brown", "#e5be8b", "#9a713c"},
}};

const ColorRow* rowOf(JQHighlighterColorEnum color)
{
  const int value = static_cast<int>(color);
  return value >= 0 && value < HighlightersCoordinator::colorCount ? &colorTable[std::size_t(value)] : nullptr;
}

// The colours of value 0 and of every value outside the table are the pink pair.
const ColorRow& colorRowOf(JQHighlighterColorEnum color)
{
  const int value = static_cast<int>(color);
  return value >= 1 && value < HighlightersCoordinator::colorCount ? colorTable[std::size_t(value)] : colorTable[0];
}

} // namespace

HighlightersCoordinator::HighlightersCoordinator(const std::shared_ptr<ViewerBookViewController>& viewer,
                                                 const std::shared_ptr<ReaderViewModel>& readerViewModel,
                                                 const std::shared_ptr<HighlighterListViewModel>& highlighterListViewModel,
                                                 std::string isbn)
    : lexivaneBookVC_(viewer), readerViewModel_(readerViewModel), highlighterListViewModel_(highlighterListViewModel),
      isbn_(std::move(isbn)), userService_(std::make_unique<Dependency<UserServiceClient>>(__FILE__, __LINE__))
{
}

HighlightersCoordinator::~HighlightersCoordinator() = default;

void HighlightersCoordinator::start()
{
  assertMainThread("HighlightersCoordinator::start");
  if (const auto reader = readerViewModel_.lock())
    reader->bindFastHighlighting(fastHighlightingIsOn_.asDriver(false));
  fastHighlightingIsOn_.onNext(isFastHighlightingOn());
}

bool HighlightersCoordinator::highlightsAllowed() const
{
  const auto viewer = lexivaneBookVC_.lock();
  if (!viewer)
    return false;
  const auto book = viewer->book();
  return !(book && book->isSideLoaded());
}

bool HighlightersCoordinator::isFastHighlightingOn() const
{
  const auto reader = readerViewModel_.lock();
  return reader && reader->storedFastHighlighting();
}

void HighlightersCoordinator::setFastHighlighting(bool on) { fastHighlightingIsOn_.onNext(on); }

void HighlightersCoordinator::toggleFastHighlighting()
{
  if (highlightsAllowed())
    setFastHighlighting(!isFastHighlightingOn());
}

void HighlightersCoordinator::deleteHighlight(const std::shared_ptr<HighlightItem>& item, bool confirmIfNote)
{
  assertMainThread("HighlightersCoordinator::deleteHighlight");
  if (!item)
    return;
  const std::string note = item->noteText();
  // The step keeps the item and the coordinator: it completes after the menu or cell
  // that asked has gone.
  DispatchQueue::main().async([self = shared_from_this(), item, note, confirmIfNote] {
    if (!note.empty() && confirmIfNote) {
      const bool confirmed =
          askQuestion(NSLocalizedString("Delete note & highlight?"),
                      NSLocalizedString("Deleting the highlight will also delete the note. Are you sure you want to "
                                        "continue?"),
                      NSLocalizedString("Delete"), NSLocalizedString("Yes, delete the highlight and the note"),
                      NSLocalizedString("Cancel"), NSLocalizedString("No, do not delete the highlight or the note"));
      if (!confirmed)
        return;
    }
    self->logEvent(AnalyticsEvent::highlight_delete,
                   {{"zpid", self->isbn_},
                    {"sync_id", std::int64_t{item->id}},
                    {"length", std::to_string(String::count(item->selectionText()))}});
    item->deleteHighlight();
  });
}

NSStoryboard& HighlightersCoordinator::highlightersStoryboard()
{
  if (!highlightersStoryboard_)
    highlightersStoryboard_ = make<NSStoryboard>("Highlighters");
  return *highlightersStoryboard_;
}

std::shared_ptr<AddHighlighterViewController> HighlightersCoordinator::addHighlighterViewController()
{
  if (!addHighlighterViewController_) {
    addHighlighterViewController_ = instantiateControllerOrFail<AddHighlighterViewController>(highlightersStoryboard());
    addHighlighterViewController_->loadViewIfNeeded();
    addHighlighterViewController_->populate(shared_from_this());
  }
  return addHighlighterViewController_;
}

std::shared_ptr<RemoveHighlighterViewController> HighlightersCoordinator::removeHighlighterViewController()
{
  if (!removeHighlighterViewController_) {
    removeHighlighterViewController_ =
        instantiateControllerOrFail<RemoveHighlighterViewController>(highlightersStoryboard());
    removeHighlighterViewController_->loadViewIfNeeded();
    removeHighlighterViewController_->populate(shared_from_this());
  }
  return removeHighlighterViewController_;
}

std::shared_ptr<ManageHighlightersViewController> HighlightersCoordinator::manageHighlightersVC()
{
  if (!manageHighlightersVC_) {
    manageHighlightersVC_ = instantiateControllerOrFail<ManageHighlightersViewController>(highlightersStoryboard());
    manageHighlightersVC_->loadViewIfNeeded();
  }
  return manageHighlightersVC_;
}

std::shared_ptr<ManageHighlightersViewController> HighlightersCoordinator::prepareManageHighlightersVC()
{
  const auto list = highlighterListViewModel_.lock();
  if (!list)
    return nullptr;
  const auto tab = manageHighlightersVC();
  tab->populate(shared_from_this(), list);
  return tab;
}

void HighlightersCoordinator::showAddHighlighter(const std::vector<std::shared_ptr<JQHighlighter>>& existingHighlighters,
                                                 const std::shared_ptr<JQHighlighter>& highlighter,
                                                 const std::shared_ptr<NSViewController>& presentingViewController,
                                                 const std::shared_ptr<NSView>& sourceView,
                                                 const std::shared_ptr<PopupWindows>& popup)
{
  assertMainThread("HighlightersCoordinator::showAddHighlighter");
  announce(NSLocalizedString(highlighter ? "Edit highlighter panel active" : "Create highlighter panel active"));
  const auto add = addHighlighterViewController();
  add->configure(highlighter, existingHighlighters);
  if (presentingViewController && sourceView) {
    const auto anchor = sourceView->convertFrom(presentingViewController->view()->frame(),
                                                presentingViewController->view()->superview().get());
    presentingViewController->present(add, anchor, sourceView, NSRectEdge::maxY, NSPopoverBehavior::transient);
    return;
  }
  if (popup)
    if (const auto host = popup->viewController())
      host->presentAsSheet(add);
}

void HighlightersCoordinator::showRemoveHighlighter(const std::shared_ptr<JQHighlighter>& highlighter,
                                                    const std::shared_ptr<PopupWindows>& popup)
{
  assertMainThread("HighlightersCoordinator::showRemoveHighlighter");
  announce(NSLocalizedString("Remove highlighter panel active"));
  const auto remove = removeHighlighterViewController();
  remove->configure(highlighter);
  if (popup)
    if (const auto host = popup->viewController())
      host->presentAsSheet(remove);
}

void HighlightersCoordinator::dismissPresented(const std::shared_ptr<NSViewController>& popup)
{
  if (popup)
    if (const auto presenter = popup->presentingViewController())
      presenter->dismiss(popup);
}

void HighlightersCoordinator::closeAddHighlighter() { dismissPresented(addHighlighterViewController_); }

void HighlightersCoordinator::closeRemoveHighlighter() { dismissPresented(removeHighlighterViewController_); }

void HighlightersCoordinator::saveNewHighlighter(JQHighlighterColorEnum color, const std::string& name, bool shared)
{
  assertMainThread("HighlightersCoordinator::saveNewHighlighter");
  closeAddHighlighter();
  logEvent(AnalyticsEvent::highlighter_add, {{"zpid", isbn_},
                                             {"color", defaultHighlighterName(color)},
                                             {"number_of_highlighters", std::int64_t{highlighterCount_}}});
  (*userService_)().createHighlighter(name, color, shared);
}

void HighlightersCoordinator::saveEditedHighlighter(const std::shared_ptr<JQHighlighter>& highlighter,
                                                    JQHighlighterColorEnum color, const std::string& name, bool shared)
{
  assertMainThread("HighlightersCoordinator::saveEditedHighlighter");
  if (!highlighter)
    return;
  highlighter->setColor(color);
  if (highlighter->getLabel() != name) {
    logEvent(AnalyticsEvent::highlighter_edit_name, {{"zpid", isbn_}, {"name", name}});
    highlighter->setLabel(name);
  }
  closeAddHighlighter();
  if (manageHighlightersVC_)
    manageHighlightersVC_->reloadRows();
  if (highlighter->isShared() != shared)
    highlighter->setShared(shared);
}

void HighlightersCoordinator::deleteHighlighter(const std::shared_ptr<JQHighlighter>& highlighter,
                                                const std::shared_ptr<JQHighlighter>& mergeInto)
{
  assertMainThread("HighlightersCoordinator::deleteHighlighter");
  if (!highlighter)
    return;
  closeRemoveHighlighter();
  logEvent(AnalyticsEvent::highlighter_manage_delete);
  if (mergeInto)
    highlighter->mergeInto(mergeInto);
  else
    highlighter->deleteHighlighter();
}

void HighlightersCoordinator::setHighlighterCount(int count) { highlighterCount_ = count; }

std::string HighlightersCoordinator::defaultHighlighterName(JQHighlighterColorEnum color)
{
  const auto* row = rowOf(color);
  return NSLocalizedString(row ? row->defaultName : "Need Clarification");
}

std::string HighlightersCoordinator::colorWord(JQHighlighterColorEnum color)
{
  const auto* row = rowOf(color);
  return NSLocalizedString(row ? row->word : "Pink");
}

std::string HighlightersCoordinator::lightHex(JQHighlighterColorEnum color) { return colorRowOf(color).light; }

std::string HighlightersCoordinator::darkHex(JQHighlighterColorEnum color) { return colorRowOf(color).dark; }

std::shared_ptr<NSColor> HighlightersCoordinator::lightColor(JQHighlighterColorEnum color)
{
  return fromHex(lightHex(color));
}

std::shared_ptr<NSColor> HighlightersCoordinator::darkColor(JQHighlighterColorEnum color)
{
  return fromHex(darkHex(color));
}

std::string HighlightersCoordinator::colorWord(const std::string& hex)
{
  for (const auto& row : colorTable)
    if (hex == row.light)
      return NSLocalizedString(row.word);
  return NSLocalizedString("Yellow");
}
