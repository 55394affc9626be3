#include "KitTestSupport.h"

#include "platform/appkit/views/NSEvent.h"
#include "platform/appkit/views/NSEventMonitor.h"
#include "platform/appkit/views/NSModalSession.h"
#include "platform/appkit/views/NSPopover.h"
#include "platform/appkit/views/NSViewController.h"
#include "platform/appkit/views/detail/NativeHostView.h"
#include "platform/appkit/views/detail/ViewWidget.h"
#include "platform/appkit/views/detail/WindowHost.h"
#include "platform/appkit/testing/ModalScripts.h"
#include "platform/appkit/testing/TestEvents.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QWheelEvent>

namespace {

using detail::NativeHostView;

// Records the wheel events the view's scrollWheel sees; forwards them up the chain
// instead of to the native widget when asked, as a web view inside a scroll view does.
class WheelHostView : public NativeHostView {
public:
  using NativeHostView::NativeHostView;
  void scrollWheel(const NSEvent& event) override
  {
    seen.push_back(event.scrollingDeltaY());
    if (forwardUp)
      NSView::scrollWheel(event);
    else
      NativeHostView::scrollWheel(event);
  }
  std::vector<CGFloat> seen;
  bool forwardUp = false;
};

class WheelRecorder : public NSView {
public:
  using NSView::NSView;
  void scrollWheel(const NSEvent& event) override { seen.push_back(event.scrollingDeltaY()); }
  std::vector<CGFloat> seen;
};

class WheelCounter : public QWidget {
public:
  void wheelEvent(QWheelEvent* event) override
  {
    deltas.push_back(event->pixelDelta().y());
    event->accept();
  }
  std::vector<int> deltas;
};

class LineEditInWindow : public ::testing::Test {
protected:
  void SetUp() override
  {
    window = makeTestWindow({300, 200});
    container = make<WheelRecorder>(NSRect{0, 0, 300, 200});
    window->setContentView(container);
    auto edit = std::make_unique<QLineEdit>();
    lineEdit = edit.get();
    host = make<WheelHostView>(NSRect{20, 150, 200, 30}, std::move(edit));
    container->addSubview(host);
    other = make<FocusView>(NSRect{20, 20, 100, 30});
    container->addSubview(other);
    // Qt sends focus events only to the widgets of an active, shown window.
    window->host().show();
    QApplication::setActiveWindow(&window->host());
    window->makeKeyWindow();
  }

  void TearDown() override { window->host().hide(); }

  void sendWheel(QWidget& target, int deltaY)
  {
    const QPointF at(5, 5);
    QWheelEvent wheel(at, target.mapToGlobal(at), QPoint(0, deltaY), QPoint(0, deltaY), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(&target, &wheel);
  }

  std::shared_ptr<NSWindow> window;
  std::shared_ptr<WheelRecorder> container;
  std::shared_ptr<WheelHostView> host;
  std::shared_ptr<FocusView> other;
  QLineEdit* lineEdit = nullptr;
};

TEST_F(LineEditInWindow, TheNativeWidgetFillsTheViewAndFollowsItsFrame)
{
  EXPECT_EQ(lineEdit->size(), QSize(200, 30));
  host->setFrameSize({180, 24});
  EXPECT_EQ(lineEdit->size(), QSize(180, 24));
}

TEST_F(LineEditInWindow, QtFocusingTheNativeWidgetMakesItsViewFirstResponder)
{
  ASSERT_TRUE(window->makeFirstResponder(other));
  lineEdit->setFocus(Qt::MouseFocusReason); // what Qt does on a click
  EXPECT_EQ(window->firstResponder(), host);
  EXPECT_EQ(other->resigned, 1);
  EXPECT_TRUE(lineEdit->hasFocus());
}

TEST_F(LineEditInWindow, FirstResponderChangesMoveQtFocusInAndOut)
{
  ASSERT_TRUE(window->makeFirstResponder(host));
  EXPECT_TRUE(lineEdit->hasFocus());
  ASSERT_TRUE(window->makeFirstResponder(other));
  EXPECT_FALSE(lineEdit->hasFocus());
  EXPECT_EQ(window->firstResponder(), other) << "the native widget's focus-out does not undo the change";
}

TEST_F(LineEditInWindow, FocusLeavingForAWidgetOutsideTheViewHandsFirstResponderToTheWindow)
{
  ASSERT_TRUE(window->makeFirstResponder(host));
  window->host().setFocus(Qt::TabFocusReason);
  EXPECT_EQ(window->firstResponder(), window);
}

TEST_F(LineEditInWindow, FocusTakenByTheMenuBarAPopupOrAnotherWindowLeavesTheFirstResponder)
{
  for (const auto reason : {Qt::MenuBarFocusReason, Qt::PopupFocusReason, Qt::ActiveWindowFocusReason}) {
    ASSERT_TRUE(window->makeFirstResponder(host));
    window->host().setFocus(reason);
    EXPECT_EQ(window->firstResponder(), host) << "reason " << reason;
  }
}

TEST_F(LineEditInWindow, ARefusedChangeGivesQtFocusBackToTheFirstResponder)
{
  ASSERT_TRUE(window->makeFirstResponder(other));
  other->allowResign = false;
  lineEdit->setFocus(Qt::MouseFocusReason);
  EXPECT_EQ(window->firstResponder(), other);
  EXPECT_FALSE(lineEdit->hasFocus());
}

// A press and release as Qt delivers them to the widget of a view, focus on click
// included.
void clickWidget(QWidget& widget)
{
  const QPointF at(5, 5);
  for (const auto type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
    QMouseEvent event(type, at, widget.mapToGlobal(at), Qt::LeftButton,
                      type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(&widget, &event);
  }
}

TEST_F(LineEditInWindow, AClickOnAViewThatTakesNoFocusLeavesTheNativeWidgetTakingTheKeys)
{
  ASSERT_TRUE(window->makeFirstResponder(host));
  other->accepts = false; // a button, say
  clickWidget(other->widget());
  EXPECT_EQ(window->firstResponder(), host);
  EXPECT_TRUE(lineEdit->hasFocus());
  QKeyEvent b(QEvent::KeyPress, Qt::Key_B, Qt::NoModifier, "b");
  QApplication::sendEvent(QApplication::focusWidget(), &b);
  EXPECT_EQ(lineEdit->text(), "b");

  other->accepts = true; // a field
  clickWidget(other->widget());
  EXPECT_EQ(window->firstResponder(), other);
  EXPECT_FALSE(lineEdit->hasFocus());
}

TEST_F(LineEditInWindow, KeysTypeIntoTheNativeWidgetAndTabLeavesItThroughTheKeyViewLoop)
{
  ASSERT_TRUE(window->makeFirstResponder(host));
  QKeyEvent a(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, "a");
  QApplication::sendEvent(lineEdit, &a);
  EXPECT_EQ(lineEdit->text(), "a");

  QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
  QApplication::sendEvent(lineEdit, &tab);
  EXPECT_EQ(window->firstResponder(), other);
}

class TypedInto : public FocusView {
public:
  using FocusView::FocusView;
  void keyDown(const NSEvent& event) override { typed += event.characters(); }
  std::string typed;
};

TEST_F(LineEditInWindow, AModalSessionTakesWhatIsTypedAndPressedAtTheNativeWidget)
{
  lineEdit->setText("tide");
  ASSERT_TRUE(window->makeFirstResponder(host));
  auto alert = makeTestWindow({200, 100});
  auto field = make<TypedInto>(NSRect{10, 10, 100, 30});
  alert->contentView()->addSubview(field);
  ASSERT_TRUE(alert->makeFirstResponder(field));
  ModalScripts::push([&](NSWindow&) {
    // The keyboard still in the page behind the alert: the keys are the alert's.
    QKeyEvent a(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, "a");
    QApplication::sendEvent(lineEdit, &a);
    // A double-click on the page's word selects nothing.
    const QPointF at(8, 8);
    for (const auto type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease, QEvent::MouseButtonDblClick,
                            QEvent::MouseButtonRelease}) {
      QMouseEvent event(type, at, lineEdit->mapToGlobal(at), Qt::LeftButton,
                        type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
      QApplication::sendEvent(lineEdit, &event);
    }
    NSModalSession::stopModal();
  });
  NSModalSession::runModal(alert, {"Alert"});
  EXPECT_EQ(field->typed, "a");
  EXPECT_EQ(lineEdit->text(), "tide");
  EXPECT_FALSE(lineEdit->hasSelectedText());

  // The session over, the page takes its keys again.
  QKeyEvent s(QEvent::KeyPress, Qt::Key_S, Qt::NoModifier, "s");
  QApplication::sendEvent(lineEdit, &s);
  EXPECT_EQ(lineEdit->text(), "tides");
}

TEST_F(LineEditInWindow, ThePressesTheNativeWidgetTakesAreSeenByTheApplicationsMonitors)
{
  std::vector<std::string> seen;
  const auto monitor = NSEventMonitor::addLocalMonitor([&](const NSEvent& event) {
    seen.push_back(std::to_string(int(event.type())) + " @" + std::to_string(int(event.locationInWindow().x)) + "," +
                   std::to_string(int(event.locationInWindow().y)) + " x" + std::to_string(event.clickCount()));
  });
  // A press at (8, 8) in the field, whose view stands at (20, 150) in a window 200 high:
  // the middle of that pixel, 171.5 up from the window's foot.
  const QPointF at(8, 8);
  for (const auto type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease, QEvent::MouseButtonDblClick}) {
    QMouseEvent event(type, at, lineEdit->mapToGlobal(at), Qt::LeftButton,
                      type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(lineEdit, &event);
  }
  const std::string down = std::to_string(int(NSEventType::leftMouseDown));
  EXPECT_EQ(seen, (std::vector<std::string>{down + " @28,171 x1", down + " @28,171 x2"}));
  EXPECT_TRUE(lineEdit->hasSelectedText() || lineEdit->hasFocus()) << "the field still takes its presses";
}

// A controller whose view is given.
class Holding : public NSViewController {
public:
  explicit Holding(std::shared_ptr<NSView> view) : view_(std::move(view)) {}
  void loadView() override { setView(view_); }

private:
  std::shared_ptr<NSView> view_;
};

// A press at (8, 8) of a widget, as Qt delivers one the desktop sent there (stamped with
// its own time), and its release.
void pressInside(QWidget& widget)
{
  static quint64 stamp = 1000;
  const QPointF at(8, 8);
  for (const auto type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
    QMouseEvent event(type, at, widget.mapToGlobal(at), Qt::LeftButton,
                      type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
    event.setTimestamp(stamp += 500);
    QApplication::sendEvent(&widget, &event);
  }
}

TEST_F(LineEditInWindow, APressTheNativeWidgetTakesClosesThePopoversAPressElsewhereWould)
{
  struct Case {
    NSPopoverBehavior behavior;
    bool closes;
  };
  for (const auto& c : {Case{NSPopoverBehavior::transient, true}, Case{NSPopoverBehavior::semitransient, true},
                        Case{NSPopoverBehavior::applicationDefined, false}}) {
    SCOPED_TRACE(int(c.behavior));
    lineEdit->setText("tides and pools");
    lineEdit->setCursorPosition(15);
    auto popover = make<NSPopover>();
    popover->setAnimates(false);
    popover->setBehavior(c.behavior);
    popover->setContentViewController(make<Holding>(make<NSView>(NSRect{0, 0, 120, 60})));
    popover->show(NSZeroRect, other, NSRectEdge::maxY);
    ASSERT_TRUE(popover->isShown());
    pressInside(*lineEdit);
    EXPECT_EQ(popover->isShown(), !c.closes);
    EXPECT_LE(lineEdit->cursorPosition(), 1) << "the field still takes the press";
    popover->close();
  }
}

TEST(NativeWidgetInEmbeddedWindow, APressInTheEmbeddedWindowClosesATransientPopover)
{
  // As a web view draws: the frame widget names a window of its own, placed over it,
  // that holds the widget taking the presses.
  auto window = makeTestWindow({300, 200});
  auto anchor = make<NSView>(NSRect{20, 20, 100, 30});
  window->contentView()->addSubview(anchor);
  auto frame = std::make_unique<QWidget>();
  auto surface = std::make_unique<QWidget>();
  auto* field = new QLineEdit(surface.get());
  field->setText("tides and pools");
  field->setCursorPosition(15);
  surface->setProperty("embeddingWidget", QVariant::fromValue<QObject*>(frame.get()));
  frame->setProperty("embeddedWindow", QVariant::fromValue<QObject*>(surface.get()));
  window->contentView()->addSubview(make<NativeHostView>(NSRect{20, 100, 200, 40}, std::move(frame)));
  window->makeKeyAndOrderFront({});
  auto popover = make<NSPopover>();
  popover->setAnimates(false);
  popover->setBehavior(NSPopoverBehavior::transient);
  popover->setContentViewController(make<Holding>(make<NSView>(NSRect{0, 0, 120, 60})));
  popover->show(NSZeroRect, anchor, NSRectEdge::maxY);
  ASSERT_TRUE(popover->isShown());
  pressInside(*field);
  EXPECT_FALSE(popover->isShown());
  EXPECT_LE(field->cursorPosition(), 1) << "the field still takes the press";
}

TEST(NativeWidgetInPopover, APressInsideAPopoversOwnNativeWidgetLeavesItOpen)
{
  auto window = makeTestWindow({300, 200});
  auto anchor = make<NSView>(NSRect{20, 20, 100, 30});
  window->contentView()->addSubview(anchor);
  window->makeKeyAndOrderFront({});
  auto edit = std::make_unique<QLineEdit>();
  QLineEdit* field = edit.get();
  auto content = make<NSView>(NSRect{0, 0, 200, 60});
  content->addSubview(make<NativeHostView>(NSRect{10, 10, 180, 30}, std::move(edit)));
  auto popover = make<NSPopover>();
  popover->setAnimates(false);
  popover->setBehavior(NSPopoverBehavior::transient);
  popover->setContentViewController(make<Holding>(content));
  popover->show(NSZeroRect, anchor, NSRectEdge::maxY);
  ASSERT_TRUE(popover->isShown());
  pressInside(*field);
  EXPECT_TRUE(popover->isShown());
  popover->close();
}

// Writes down the presses, drags and releases it takes.
class PressRecorder : public QWidget {
public:
  void mousePressEvent(QMouseEvent*) override { seen.push_back("press"); }
  void mouseMoveEvent(QMouseEvent*) override { seen.push_back("drag"); }
  void mouseReleaseEvent(QMouseEvent*) override { seen.push_back("release"); }
  std::vector<std::string> seen;
};

TEST_F(LineEditInWindow, ASheetHoldsBackThePressesOfTheNativeWidgetsOfItsWindowAndTheirDrags)
{
  auto recorder = std::make_unique<PressRecorder>();
  PressRecorder* page = recorder.get();
  container->addSubview(make<NativeHostView>(NSRect{150, 20, 100, 60}, std::move(recorder)));
  window->makeKeyAndOrderFront({});
  auto presenter = make<Holding>(container);
  presenter->loadViewIfNeeded();
  auto sheet = make<Holding>(make<NSView>(NSRect{0, 0, 120, 60}));
  const auto drag = [&] {
    static quint64 stamp = 5000;
    const QPointF from(8, 8), to(40, 8);
    for (const auto type : {QEvent::MouseButtonPress, QEvent::MouseMove, QEvent::MouseButtonRelease}) {
      const QPointF at = type == QEvent::MouseButtonPress ? from : to;
      QMouseEvent event(type, at, page->mapToGlobal(at), type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
                        type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
      event.setTimestamp(stamp += 500);
      QApplication::sendEvent(page, &event);
    }
  };
  presenter->presentAsSheet(sheet);
  ASSERT_NE(sheet->view()->window(), nullptr);
  ASSERT_TRUE(sheet->view()->window()->isVisible());
  drag();
  EXPECT_EQ(page->seen, std::vector<std::string>{}) << "the page behind the sheet took the drag";
  presenter->dismiss(sheet);
  drag();
  EXPECT_EQ(page->seen, (std::vector<std::string>{"press", "drag", "release"}))
      << "the sheet gone, the page takes its presses again";
}

TEST_F(LineEditInWindow, WheelEventsPassThroughScrollWheelFirst)
{
  auto counter = std::make_unique<WheelCounter>();
  auto* scrolling = counter.get();
  auto scroller = make<WheelHostView>(NSRect{150, 20, 100, 100}, std::move(counter));
  container->addSubview(scroller);
  struct Case {
    const char* name;
    WheelHostView* view;
    QWidget* widget;
    bool forwardUp;
    std::vector<int> widgetSees;
    std::vector<CGFloat> containerSees;
  };
  const Case cases[] = {
      {"a scrolling widget takes it", scroller.get(), scrolling, false, {30}, {}},
      {"an override hands it up the chain", scroller.get(), scrolling, true, {}, {30}},
      {"what the widget leaves goes up the chain", host.get(), lineEdit, false, {}, {30}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    c.view->seen.clear();
    c.view->forwardUp = c.forwardUp;
    scrolling->deltas.clear();
    container->seen.clear();
    sendWheel(*c.widget, 30);
    EXPECT_EQ(c.view->seen, std::vector<CGFloat>{30});
    EXPECT_EQ(scrolling->deltas, c.widgetSees);
    EXPECT_EQ(container->seen, c.containerSees);
  }
}

TEST_F(LineEditInWindow, ScrollEventsMadeByCodeReachTheNativeWidget)
{
  auto counter = std::make_unique<WheelCounter>();
  auto* widget = counter.get();
  auto view = make<NativeHostView>(NSRect{150, 20, 100, 100}, std::move(counter));
  container->addSubview(view);
  TestEvents::scroll(*view, {50, 50}, NSEventPhase::began, 0, 12);
  EXPECT_EQ(widget->deltas, std::vector<int>{12});
  EXPECT_TRUE(container->seen.empty()) << "the native widget took it";
}

} // namespace
