#pragma once

#include "core/mac/controllers/Reader/Book/BasicSplitView.h"
#include "core/mac/controllers/Reader/Book/ReaderPanelScenes.h"
#include "core/mac/controllers/Reader/Book/ShowPanelViewController.h"
#include "core/mac/controllers/Reader/Book/SplitviewViewController.h"
#include "core/mac/controllers/Reader/Margin/GutterViewController.h"
#include "core/mac/ui/views/BasicView.h"
#include "core/mac/util/BookState.h"
#include "core/shared/dependencies/DateClient.h"
#include "core/shared/dependencies/StorageEntityDependency/AnonymousUserStorageEntityClient.h"
#include "platform/appkit/app/NSApplication.h"
#include "platform/appkit/app/NSStoryboard.h"
#include "platform/appkit/graphics/NSColor.h"
#include "platform/appkit/testing/AnnouncementLog.h"
#include "platform/appkit/views/NSWindow.h"
#include "platform/appkit/views/make.h"
#include "platform/dependencies/DependencyScope.h"
#include "platform/dependencies/DependencyValues.h"
#include "platform/foundation/MainScheduler.h"
#include "platform/lexivane/accounts/Session.h"
#include "platform/lexivane/viewer/ViewerBookViewController.h"
#include "support/lexivane/DemoServiceFixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

// A panel of the reader's side panes, as search or the workbook would be.
class TestPanel : public NSViewController {
public:
  TestPanel() : NSViewController(NSCoder{}) {}
  void loadView() override { setView(make<BasicView>(NSRect{0, 0, 200, 300})); }
};

// The index panel's content, noting what it is told.
class TestIndexPanel : public ShowPanelViewController {
public:
  TestIndexPanel() : ShowPanelViewController(NSCoder{}) {}
  void loadView() override { setView(make<BasicView>(NSRect{0, 0, 200, 300})); }
  void panelShown(bool visible) override { shown.push_back(visible); }
  std::vector<bool> shown;
};

// The host records the viewer notices it would pass on.
class RecordingHost : public SplitviewViewController {
public:
  using SplitviewViewController::SplitviewViewController;
  void beginAnimatedResize() override
  {
    notices.push_back("begin");
    SplitviewViewController::beginAnimatedResize();
  }
  void endAnimatedResizeSoon() override
  {
    notices.push_back("end soon");
    SplitviewViewController::endAnimatedResizeSoon();
  }
  std::vector<std::string> notices;
};

// The split view host in a window over a demo book's state, with test panels and a
// test margin; every width in points.
class SplitViewTest : public testing::Test {
protected:
  void SetUp() override
  {
    session->applicationStartup();
    registerReaderPanelScenes();
    AnnouncementLog::clear();
  }

  static DependencyValues live()
  {
    auto values = DependencyValues::current();
    setAnonymousUserStore(values, DependencyKey<AnonymousUserStorageEntityClient>::liveValue());
    setDate(values, {.now = [] { return Date(1'000); }});
    return values;
  }

  // A new host for the book, configured at the given size in its own window.
  std::shared_ptr<RecordingHost> openHost(CGFloat width = 1200, CGFloat height = 800, bool rightToLeft = false,
                                          const std::shared_ptr<ViewerBookViewController>& viewer = nullptr)
  {
    auto host = make<RecordingHost>(NSCoder{});
    host->loadViewIfNeeded();
    window = make<NSWindow>(NSRect{0, 0, width, height});
    host->view()->setFrame({0, 0, width, height});
    if (rightToLeft)
      host->splitView()->setUserInterfaceLayoutDirection(NSUserInterfaceLayoutDirection::rightToLeft);
    window->setContentView(host->view());
    window->makeKeyAndOrderFront({});
    window->makeMain();
    host->configure(nullptr, viewer, bookState, NSColor::black(), NSColor::white(), width, height);
    return host;
  }

  std::shared_ptr<GutterViewController> attachMargin(const std::shared_ptr<SplitviewViewController>& host)
  {
    auto margin = make<GutterViewController>(NSCoder{});
    margin->attachToSplitView(host);
    return margin;
  }

  static CGFloat leftWidth(const BasicSplitView& split) { return split.panes().leftPanelOuterView->frame().width(); }
  static CGFloat rightWidth(const BasicSplitView& split)
  {
    return split.panes().rightPanelOuterView->frame().width();
  }
  static void advance(double seconds) { VirtualScheduler::current().advance(seconds); }

  DemoServiceFixture framework;
  std::shared_ptr<Session> session = framework.createSession();
  DependencyScope scope{live()};
  std::shared_ptr<BookState> bookState = std::make_shared<BookState>("978-0-split");
  std::shared_ptr<NSWindow> window;
};
