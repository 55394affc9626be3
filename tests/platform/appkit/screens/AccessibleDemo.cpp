// A window of the kit's controls on the desktop it is given, driven by lines on its
// standard input, for the tests that read it as a screen reader does. Prints "ready"
// once the window is on screen, and "done" after each line it has carried out:
//   key NAME KEY    focuses the control named NAME and presses KEY (space, return,
//                   escape, up, down, left, right or one character) on it
//   focus NAME      makes the control its window's first responder
//   announce TEXT   announces TEXT in the window
//   sheet           presents a question sheet on the window
//   alert           runs an alert (modal: later lines run while it shows)
//   quit            terminates the application, which exits with 0
// Closing its window quits it too.
#include "platform/appkit/accessibility/NSAccessibility.h"
#include "platform/appkit/app/NSAlert.h"
#include "platform/appkit/app/NSApplication.h"
#include "platform/appkit/app/NSApplicationDelegate.h"
#include "platform/appkit/controls/NSButton.h"
#include "platform/appkit/controls/NSOutlineView.h"
#include "platform/appkit/controls/NSPopUpButton.h"
#include "platform/appkit/controls/NSProgressIndicator.h"
#include "platform/appkit/controls/NSScrollView.h"
#include "platform/appkit/controls/NSSearchField.h"
#include "platform/appkit/controls/NSSlider.h"
#include "platform/appkit/controls/NSTableCellView.h"
#include "platform/appkit/controls/NSTableColumn.h"
#include "platform/appkit/controls/NSTableView.h"
#include "platform/appkit/controls/NSTextField.h"
#include "platform/appkit/graphics/NSPlatformSettings.h"
#include "platform/appkit/views/NSView.h"
#include "platform/appkit/views/NSViewController.h"
#include "platform/appkit/views/NSWindow.h"
#include "platform/appkit/views/detail/WindowHost.h"
#include "platform/appkit/views/make.h"

#include <QApplication>
#include <QKeyEvent>
#include <QSocketNotifier>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <cstdio>
#include <iostream>
#include <map>
#include <string>
#include <unistd.h>

namespace {

class Books : public NSTableViewDataSource, public NSTableViewDelegate, public NSObject {
public:
  long numberOfRows(NSTableView&) override { return long(titles.size()); }
  std::shared_ptr<NSView> tableView(NSTableView&, NSTableColumn*, long row) override
  {
    auto cell = make<NSTableCellView>();
    auto label = NSTextField::labelWithString(titles[std::size_t(row)]);
    label->setFrameOrigin({4, 2});
    cell->addSubview(label);
    cell->setTextField(label);
    return cell;
  }
  std::vector<std::string> titles{"Middlemarch", "Persuasion", "Villette"};
};

class Entry : public NSObject {
public:
  explicit Entry(std::string title, std::vector<std::shared_ptr<Entry>> children = {})
      : title(std::move(title)), children(std::move(children))
  {
  }
  std::string title;
  std::vector<std::shared_ptr<Entry>> children;
};

class Contents : public NSOutlineViewDataSource, public NSOutlineViewDelegate, public NSObject {
public:
  long outlineViewNumberOfChildrenOfItem(NSOutlineView&, const NSOutlineItem& item) override
  {
    return long(of(item).size());
  }
  NSOutlineItem outlineViewChild(NSOutlineView&, long index, const NSOutlineItem& item) override
  {
    return of(item)[std::size_t(index)];
  }
  bool outlineViewIsItemExpandable(NSOutlineView&, const NSOutlineItem& item) override { return !of(item).empty(); }
  std::shared_ptr<NSView> outlineView(NSOutlineView&, NSTableColumn*, const NSOutlineItem& item) override
  {
    auto cell = make<NSTableCellView>();
    auto label = NSTextField::labelWithString(std::dynamic_pointer_cast<Entry>(item)->title);
    label->setFrameOrigin({4, 2});
    cell->addSubview(label);
    cell->setTextField(label);
    return cell;
  }
  const std::vector<std::shared_ptr<Entry>>& of(const NSOutlineItem& item) const
  {
    auto entry = std::dynamic_pointer_cast<Entry>(item);
    return entry ? entry->children : roots;
  }
  std::vector<std::shared_ptr<Entry>> roots{
      std::make_shared<Entry>("Book One", std::vector<std::shared_ptr<Entry>>{std::make_shared<Entry>("Chapter 1"),
                                                                              std::make_shared<Entry>("Chapter 2")}),
      std::make_shared<Entry>("Book Two")};
};

class Question : public NSViewController {
public:
  void loadView() override
  {
    setTitle("Remove this book?");
    auto view = make<NSView>(NSRect{0, 0, 320, 110});
    auto heading = NSTextField::labelWithString("Remove this book?");
    heading->setFrameOrigin({20, 80});
    view->addSubview(heading);
    auto message = NSTextField::labelWithString("Its highlights and notes stay in your library.");
    message->setFrameOrigin({20, 56});
    view->addSubview(message);
    auto remove = make<NSButton>(NSRect{220, 12, 80, 24});
    remove->setTitle("Remove");
    remove->setKeyEquivalent("\r");
    view->addSubview(remove);
    setView(view);
  }
};

class QuitWithLastWindow : public NSObject, public NSApplicationDelegate {
public:
  bool applicationShouldTerminateAfterLastWindowClosed(NSApplication&) override { return true; }
};

struct Controls {
  std::shared_ptr<NSWindow> window;
  std::map<std::string, std::shared_ptr<NSView>> named;
  std::shared_ptr<Books> books = make<Books>();
  std::shared_ptr<Contents> contents = make<Contents>();
};

// Places a view by its top-left corner in a window 600 points high.
template <typename View>
std::shared_ptr<View> place(Controls& controls, const std::string& name, std::shared_ptr<View> view, NSRect topDown)
{
  view->setFrame(NSRect{topDown.minX(), 600 - topDown.minY() - topDown.height(), topDown.width(), topDown.height()});
  controls.window->contentView()->addSubview(view);
  controls.named[name] = view;
  return view;
}

Controls makeControls()
{
  Controls c;
  c.window = make<NSWindow>(NSRect{40, 40, 600, 600});
  c.window->setTitle("Controls");

  auto heading = place(c, "heading", NSTextField::labelWithString("Library"), {20, 10, 200, 24});
  heading->setAccessibilityRole("heading level 1");

  auto open = place(c, "open", make<NSButton>(), {20, 40, 100, 24});
  open->setTitle("Open");
  open->setAccessibilityHelp("Opens the selected book");

  auto covers = place(c, "covers", make<NSButton>(), {140, 40, 140, 24});
  covers->setButtonType(NSButtonType::switch_);
  covers->setTitle("Show covers");

  auto list = place(c, "list", make<NSButton>(), {300, 40, 80, 24});
  list->setButtonType(NSButtonType::radio);
  list->setTitle("List");
  list->setState(NSControlStateValue::on);
  auto grid = place(c, "grid", make<NSButton>(), {390, 40, 80, 24});
  grid->setButtonType(NSButtonType::radio);
  grid->setTitle("Grid");

  auto details = place(c, "details", make<NSButton>(), {480, 40, 100, 24});
  details->setButtonType(NSButtonType::pushOnPushOff);
  details->setTitle("Details");
  details->setAccessibilityRole(NSAccessibilityDisclosureTriangleRole);
  details->setState(NSControlStateValue::on);

  auto font = place(c, "font", make<NSPopUpButton>(), {20, 76, 160, 24});
  font->addItems({"Georgia", "Palatino", "Verdana"});
  font->selectItem(1);
  font->setAccessibilityLabel("Font");

  auto title = place(c, "title", make<NSTextField>(), {20, 112, 240, 22});
  title->setStringValue("Middlemarch");
  title->setPlaceholderString("Book title");
  title->setAccessibilityLabel("Title");

  auto search = place(c, "search", make<NSSearchField>(), {280, 112, 240, 22});
  search->setPlaceholderString("Title or author");
  search->setAccessibilityLabel("Search");

  auto size = place(c, "size", make<NSSlider>(), {20, 146, 240, 24});
  size->setMinValue(10);
  size->setMaxValue(30);
  size->setDoubleValue(16);
  size->setAccessibilityLabel("Text size");

  auto download = place(c, "download", make<NSProgressIndicator>(), {280, 150, 240, 16});
  download->setIndeterminate(false);
  download->setMinValue(0);
  download->setMaxValue(100);
  download->setDoubleValue(40);
  download->setAccessibilityLabel("Download");

  auto table = place(c, "books", make<NSTableView>(), {20, 190, 260, 100});
  table->addTableColumn(std::make_shared<NSTableColumn>("title"));
  table->setAccessibilityLabel("Books");
  table->setDataSource(c.books);
  table->setDelegate(c.books);
  table->reloadData();

  auto outline = place(c, "contents", make<NSOutlineView>(), {300, 190, 260, 120});
  outline->addTableColumn(std::make_shared<NSTableColumn>("title"));
  outline->setAccessibilityLabel("Contents");
  outline->setDataSource(c.contents);
  outline->setDelegate(c.contents);
  outline->reloadData();
  return c;
}

void press(const std::string& key)
{
  static const std::map<std::string, std::pair<int, QString>> keys{
      {"space", {Qt::Key_Space, " "}}, {"return", {Qt::Key_Return, "\r"}}, {"escape", {Qt::Key_Escape, "\x1b"}},
      {"up", {Qt::Key_Up, ""}},        {"down", {Qt::Key_Down, ""}},        {"left", {Qt::Key_Left, ""}},
      {"right", {Qt::Key_Right, ""}},
  };
  auto found = keys.find(key);
  const int code = found != keys.end() ? found->second.first : QChar(key.front()).toUpper().unicode();
  const QString text = found != keys.end() ? found->second.second : QString::fromStdString(key);
  QWidget* target = QApplication::focusWidget();
  if (!target)
    return;
  QKeyEvent down(QEvent::KeyPress, code, Qt::NoModifier, text);
  QApplication::sendEvent(target, &down);
  QKeyEvent up(QEvent::KeyRelease, code, Qt::NoModifier, text);
  QApplication::sendEvent(target, &up);
}

void carryOut(Controls& controls, const std::string& line)
{
  const auto space = line.find(' ');
  const std::string verb = line.substr(0, space);
  const std::string rest = space == std::string::npos ? "" : line.substr(space + 1);
  if (verb == "key" || verb == "focus") {
    const std::string name = rest.substr(0, rest.find(' '));
    if (auto found = controls.named.find(name); found != controls.named.end())
      controls.window->makeFirstResponder(found->second);
    if (verb == "key")
      press(rest.substr(rest.find(' ') + 1));
  } else if (verb == "announce") {
    const long high = long(NSAccessibilityPriorityLevel::high);
    NSAccessibilityPostNotificationWithUserInfo(controls.window, NSAccessibilityAnnouncementRequestedNotification,
                                                {{NSAccessibilityAnnouncementKey, rest}, {NSAccessibilityPriorityKey, high}});
  } else if (verb == "sheet") {
    if (auto controller = controls.window->contentViewController())
      controller->presentAsSheet(make<Question>());
  } else if (verb == "alert") {
    std::printf("done\n");
    std::fflush(stdout);
    auto alert = make<NSAlert>();
    alert->setMessageText("The book could not be opened");
    alert->setInformativeText("The file is damaged.");
    alert->runModal();
    return;
  } else if (verb == "quit") {
    NSApp->terminate(std::any());
  }
  std::printf("done\n");
  std::fflush(stdout);
}

} // namespace

int main(int argc, char** argv)
{
  NSApplication::startLive(argc, argv);
  NSPlatformSettings::shared().setSystemFontFamily("DejaVu Sans");
  NSPlatformSettings::shared().setFullKeyboardAccessEnabled(true);
  auto delegate = make<QuitWithLastWindow>();
  NSApp->setDelegate(delegate);

  Controls controls = makeControls();
  auto root = make<NSViewController>();
  root->setView(controls.window->contentView());
  controls.window->setContentViewController(root);
  controls.window->makeKeyAndOrderFront({});
  NSApp->activate(true);

  QTimer ready;
  QObject::connect(&ready, &QTimer::timeout, [&] {
    QWindow* handle = controls.window->host().windowHandle();
    if (handle && handle->isExposed()) {
      ready.stop();
      std::printf("ready\n");
      std::fflush(stdout);
    }
  });
  ready.start(20);

  // Lines are carried out one per turn of the loop, so that a modal run started by one
  // still reads the next.
  std::string pending;
  QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
  QObject::connect(&input, &QSocketNotifier::activated, [&] {
    char buffer[512];
    const ssize_t count = ::read(STDIN_FILENO, buffer, sizeof buffer);
    if (count <= 0) {
      input.setEnabled(false);
      return;
    }
    pending.append(buffer, std::size_t(count));
    for (auto end = pending.find('\n'); end != std::string::npos; end = pending.find('\n')) {
      const std::string line = pending.substr(0, end);
      pending.erase(0, end + 1);
      QTimer::singleShot(0, [&controls, line] { carryOut(controls, line); });
    }
  });
  return NSApp->run();
}
