#include "KitTestSupport.h"

#include "platform/appkit/app/NSAlert.h"
#include "platform/appkit/controls/NSButton.h"
#include "platform/appkit/views/NSEvent.h"
#include "platform/appkit/views/NSLayoutAnchor.h"
#include "platform/appkit/views/NSLayoutConstraint.h"
#include "platform/appkit/views/NSModalSession.h"
#include "platform/appkit/testing/ModalScripts.h"
#include "platform/foundation/FatalError.h"
#include "platform/foundation/MainScheduler.h"
#include "platform/foundation/NotificationCenter.h"

#include <gtest/gtest.h>

namespace {

// A dialog that answers Cancel on Escape, on a later turn as controls do.
class Dialog : public NSWindow {
public:
  using NSWindow::NSWindow;
  void keyDown(const NSEvent& event) override
  {
    if (event.keyCode() == NSKeyCode::escape)
      MainScheduler::main().post([] { NSModalSession::stopModal(NSModalResponseCancel); });
  }
};

TEST(ModalSession, ScriptedAnswersRunInOrderAndAreRecorded)
{
  auto dialog = make<Dialog>(NSRect{0, 0, 200, 100});
  ModalScripts::answer(NSModalResponseOK);
  ModalScripts::pressEscape();
  EXPECT_EQ(NSModalSession::runModal(dialog, {"Delete Book?", {"It goes for good."}, {"Delete", "Cancel"}}),
            NSModalResponseOK);
  EXPECT_EQ(NSModalSession::runModal(dialog, {"Second", {}, {}}), NSModalResponseCancel);
  ASSERT_EQ(ModalScripts::records().size(), 2u);
  EXPECT_EQ(ModalScripts::records()[0].title, "Delete Book?");
  EXPECT_EQ(ModalScripts::records()[0].buttons, (std::vector<std::string>{"Delete", "Cancel"}));
  EXPECT_EQ(NSModalSession::modalWindow(), nullptr);
}

TEST(ModalSession, MainQueueWorkAndTimersRunInsideAndStopEndsTheInnermost)
{
  auto outer = make<Dialog>(NSRect{0, 0, 200, 100});
  auto inner = make<Dialog>(NSRect{0, 0, 100, 50});
  std::vector<std::string> order;
  ModalScripts::push([&](NSWindow&) {
    MainScheduler::main().schedule(1.0, [&] {
      order.push_back("timer in outer");
      ModalScripts::answer(7);
      order.push_back("inner answered " + std::to_string(NSModalSession::runModal(inner, {"Inner", {}, {}})));
      order.push_back(NSModalSession::modalWindow() == outer ? "outer again" : "wrong window");
      NSModalSession::stopModal();
    });
  });
  EXPECT_EQ(NSModalSession::runModal(outer, {"Outer", {}, {}}), NSModalResponseStop);
  EXPECT_EQ(order, (std::vector<std::string>{"timer in outer", "inner answered 7", "outer again"}));
}

TEST(ModalSession, MissingScriptOrUnstoppedSessionFails)
{
  auto dialog = make<Dialog>(NSRect{0, 0, 200, 100});
  EXPECT_THROW(NSModalSession::runModal(dialog, {"Nobody Answers", {}, {}}), FatalErrorRaised);
  ModalScripts::push([](NSWindow&) {});
  try {
    NSModalSession::runModal(dialog, {"Still Open", {}, {}});
    FAIL() << "a session left running must fail";
  } catch (const FatalErrorRaised& error) {
    EXPECT_NE(error.message.find("Still Open"), std::string::npos);
  }
}

TEST(ModalSession, ClosingTheWindowStopsItsSession)
{
  auto dialog = make<Dialog>(NSRect{0, 0, 200, 100});
  ModalScripts::closeWindow();
  EXPECT_EQ(NSModalSession::runModal(dialog, {"Close Me", {}, {}}), NSModalResponseStop);
}

// Notes each session end the stand-in tells: the window, and which session is modal
// once it is told.
struct EndsHeard {
  struct End {
    const void* window;
    const void* modalThen;
  };
  EndsHeard()
      : token(NotificationCenter::defaultCenter().addObserver(
            std::string(NSModalSession::didEndNotification), {}, [this](const Notification& note) {
              ends.push_back({note.objectIdentity, NSModalSession::modalWindow().get()});
            }))
  {
  }
  ~EndsHeard() { NotificationCenter::defaultCenter().removeObserver(token); }
  std::vector<End> ends;
  NotificationCenter::Token token;
};

TEST(ModalSession, ItsEndIsToldHoweverItEnds)
{
  struct Case {
    const char* how;
    std::function<void(NSWindow&)> end;
    NSModalResponse response;
  };
  const Case cases[] = {
      {"stopModal", [](NSWindow&) { NSModalSession::stopModal(); }, NSModalResponseStop},
      {"stopModal with a code", [](NSWindow&) { NSModalSession::stopModal(NSModalResponseOK); }, NSModalResponseOK},
      {"abortModal", [](NSWindow&) { NSModalSession::abortModal(); }, NSModalResponseAbort},
      {"the window closed", [](NSWindow& window) { window.close(); }, NSModalResponseStop},
      // As an alert ends: stopped from a turn of the main queue, its window left open.
      {"stopped later, the window kept",
       [](NSWindow&) { MainScheduler::main().post([] { NSModalSession::stopModal(NSAlertFirstButtonReturn); }); },
       NSAlertFirstButtonReturn},
  };
  for (const auto& c : cases) {
    auto dialog = make<Dialog>(NSRect{0, 0, 200, 100});
    EndsHeard heard;
    ModalScripts::push([&](NSWindow& window) {
      c.end(window);
      EXPECT_TRUE(heard.ends.empty()) << c.how << ": told before the session is over";
    });
    EXPECT_EQ(NSModalSession::runModal(dialog, {c.how, {}, {}}), c.response) << c.how;
    ASSERT_EQ(heard.ends.size(), 1u) << c.how;
    EXPECT_EQ(heard.ends[0].window, dialog.get()) << c.how;
    EXPECT_EQ(heard.ends[0].modalThen, nullptr) << c.how << ": the session had gone when it was told";
  }
}

TEST(ModalSession, AnInnerSessionsEndIsNotTheOuters)
{
  auto outer = make<Dialog>(NSRect{0, 0, 200, 100});
  auto inner = make<Dialog>(NSRect{0, 0, 100, 50});
  EndsHeard heard;
  std::vector<std::string> seen;
  ModalScripts::push([&](NSWindow&) {
    ModalScripts::push([&](NSWindow&) {
      // The outer window closes while the inner session runs: the outer session is over
      // only once the inner one has returned to it.
      outer->close();
      NSModalSession::stopModal(NSModalResponseOK);
    });
    NSModalSession::runModal(inner, {"Inner", {}, {}});
    seen.push_back(heard.ends.size() == 1 && heard.ends[0].window == inner.get() ? "inner told" : "wrong end");
  });
  EXPECT_EQ(NSModalSession::runModal(outer, {"Outer", {}, {}}), NSModalResponseStop);
  EXPECT_EQ(seen, (std::vector<std::string>{"inner told"}));
  ASSERT_EQ(heard.ends.size(), 2u);
  EXPECT_EQ(heard.ends[0].modalThen, outer.get()) << "the outer session was modal again as the inner end was told";
  EXPECT_EQ(heard.ends[1].window, outer.get());
  EXPECT_EQ(heard.ends[1].modalThen, nullptr);
}

// A button placed only by constraints sits where they put it by the time the script
// looks for it, as on screen.
TEST(ModalSession, AScriptFindsTheWindowLaidOut)
{
  auto dialog = make<Dialog>(NSRect{0, 0, 200, 100});
  auto button = make<NSButton>(NSRect{});
  button->setTitle("Done");
  button->setTranslatesAutoresizingMaskIntoConstraints(false);
  dialog->contentView()->addSubview(button);
  NSLayoutConstraint::activate({button->widthAnchor().constraintEqualToConstant(80),
                                button->heightAnchor().constraintEqualToConstant(30),
                                button->leadingAnchor().constraintEqualTo(dialog->contentView()->leadingAnchor(), 100),
                                button->topAnchor().constraintEqualTo(dialog->contentView()->topAnchor(), 20)});
  NSRect seen;
  ModalScripts::push([&](NSWindow&) {
    seen = button->frame();
    NSModalSession::stopModal();
  });
  NSModalSession::runModal(dialog, {"Laid Out", {}, {}});
  EXPECT_EQ(seen, (NSRect{100, 50, 80, 30}));
}

} // namespace

// While a session runs only its window and the windows it holds take key status: a
// window behind it that the desktop activates, or that the code asks to be key, stays
// as it is, and the session's window keeps the keyboard.
TEST(ModalSession, OnlyTheSessionsWindowsBecomeKeyWhileItRuns)
{
  auto document = make<NSWindow>(NSRect{0, 0, 400, 300}, NSWindowStyleMask::titled);
  auto dialog = make<Dialog>(NSRect{0, 0, 200, 100}, NSWindowStyleMask::titled);
  auto sheet = make<NSWindow>(NSRect{0, 0, 100, 50}, NSWindowStyleMask::titled);
  document->makeKeyAndOrderFront({});
  std::vector<std::string> seen;
  ModalScripts::push([&](NSWindow&) {
    document->hostActivated();
    seen.push_back(dialog->isKeyWindow() ? "dialog key" : "dialog lost the keyboard");
    document->makeKeyWindow();
    seen.push_back(document->isKeyWindow() ? "document became key" : "document refused");
    dialog->addChildWindow(sheet, NSWindowOrderingMode::above);
    sheet->makeKeyWindow();
    seen.push_back(sheet->isKeyWindow() ? "sheet key" : "sheet refused");
    NSModalSession::stopModal();
  });
  NSModalSession::runModal(dialog, {"Question", {}, {}});
  EXPECT_EQ(seen, (std::vector<std::string>{"dialog key", "document refused", "sheet key"}));
  document->makeKeyWindow();
  EXPECT_TRUE(document->isKeyWindow()) << "after the session any window may be key again";
}
