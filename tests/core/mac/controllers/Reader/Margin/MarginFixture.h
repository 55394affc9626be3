#pragma once

#include "core/mac/controllers/Reader/Book/ReaderPanelScenes.h"
#include "core/mac/controllers/Reader/Margin/GutterTextViewController.h"
#include "core/mac/controllers/Reader/Margin/GutterViewController.h"
#include "core/mac/coordinators/Reader/HighlightersCoordinator.h"
#include "core/mac/ui/buttons/BasicButton.h"
#include "core/shared/viewmodels/BookViewModel.h"
#include "core/shared/viewmodels/HighlightItem.h"
#include "platform/appkit/app/NSStoryboard.h"
#include "platform/appkit/graphics/NSPlatformSettings.h"
#include "platform/appkit/testing/AnnouncementLog.h"
#include "platform/appkit/views/NSWindow.h"
#include "platform/appkit/views/make.h"
#include "platform/foundation/MainScheduler.h"
#include "platform/lexivane/LibraryFixture.h"
#include "platform/lexivane/base/JQObserverConnection.h"
#include "platform/lexivane/books/JQHighlightCollection.h"
#include "platform/lexivane/books/JQHighlighter.h"
#include "platform/lexivane/viewer/JQCallbackForContentPointsOfInterest.h"
#include "platform/lexivane/viewer/JQContentPointOfInterestSet.h"

#include "platform/appkit/graphics/NSImage.h"
#include "platform/appkit/testing/FrameCapture.h"

#include <QImage>

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

// The pixels of an image, its top row first.
inline FrameCapture pixelsOf(const NSImage& image)
{
  const auto bytes = image.tiffRepresentation();
  return FrameCapture::ofImage(QImage::fromData(bytes.data(), static_cast<int>(bytes.size())));
}

// The viewer's points of interest as a test drives them: it holds the margin's callback
// and notes what the margin asks of the page.
class ScriptedPoints : public JQContentPointOfInterestSet {
public:
  std::shared_ptr<JQObserverConnection>
  observeChanges(const std::shared_ptr<JQCallbackForContentPointsOfInterest>& observer) override
  {
    callback = observer;
    return std::make_shared<JQObserverConnection>([] {});
  }
  void setAskwynEnrichmentCollection(const std::shared_ptr<const JQAskwynEnrichmentCollection>&) override {}
  void setAskwynEnrichmentStatusCollection(const std::shared_ptr<JQAskwynEnrichmentStatusCollection>&) override {}
  void setScrollHeight(double height) override { scrollHeights.push_back(height); }
  void setScrollPos(double y) override
  {
    scrollPositions.push_back(y);
    if (scrolledTo)
      std::exchange(scrolledTo, nullptr)(y);
  }

  std::shared_ptr<JQCallbackForContentPointsOfInterest> callback;
  // Once: what the page reports, at once, when the margin scrolls it.
  std::function<void(double)> scrolledTo;
  std::vector<double> scrollHeights;
  std::vector<double> scrollPositions;
};

// Deleting a highlight is noted, not done.
class RecordingHighlighters : public HighlightersCoordinator {
public:
  RecordingHighlighters() : HighlightersCoordinator(nullptr, nullptr, nullptr, "978-1") {}
  void deleteHighlight(const std::shared_ptr<HighlightItem>& item, bool confirmIfNote) override
  {
    deleted.push_back(std::to_string(item->id) + (confirmIfNote ? " asking" : ""));
  }
  std::vector<std::string> deleted;
};

// The margin of the demo book "978-1" in a window of its own, collapsed, following
// scripted points of interest. Notes are given as id → text; y in content points.
class MarginTest : public LibraryTest {
protected:
  struct Note {
    std::int32_t id;
    CGFloat y;
    std::string text;
    std::int32_t page = 0;
    bool shared = false;
  };

  void SetUp() override
  {
    LibraryTest::SetUp();
    registerReaderPanelScenes();
    AnnouncementLog::clear();
    signInAndRefresh();
    book = std::make_shared<BookViewModel>(bookNamed("978-1"));
    ASSERT_TRUE(book->book());
    margin = std::dynamic_pointer_cast<GutterViewController>(
        make<NSStoryboard>("Gutter")->instantiateController("GutterViewController"));
    ASSERT_TRUE(margin);
    margin->loadViewIfNeeded();
    window = make<NSWindow>(NSRect{0, 0, 434, 700});
    margin->view()->setFrame({0, 0, 434, 700});
    window->setContentView(margin->view());
    window->makeKeyAndOrderFront({});
    window->layoutIfNeeded();
    margin->populate(nullptr, book, nullptr, highlighters);
    margin->observePointsOfInterest(points);
    margin->viewDidAppear();
  }

  std::shared_ptr<JQHighlightCollection> collectionOf(const std::vector<Note>& notes)
  {
    std::vector<JQHighlightCollection::Record> records;
    for (const auto& note : notes) {
      JQHighlightCollection::Record record;
      record.id = note.id;
      record.text = "the tide";
      if (!note.text.empty())
        record.note = note.text;
      record.hexColor = "#f4ed75";
      record.darkHexColor = "#837900";
      record.modified = Date(1'797'500'000);
      record.subscribed = note.shared;
      record.publishedBy = note.shared ? "Sam Lee" : "";
      record.highlighter = std::make_shared<JQHighlighter>(
          JQHighlighter::Fields{.guid = note.shared ? "theirs" : "mine", .label = "Ideas", .subscribed = note.shared},
          std::weak_ptr<HighlighterStore>());
      records.push_back(record);
    }
    return std::make_shared<JQHighlightCollection>("978-1", records, std::weak_ptr<AnnotationStore>());
  }

  static std::vector<JQContentPoiNote> pointsOf(const std::vector<Note>& notes)
  {
    std::vector<JQContentPoiNote> result;
    for (const auto& note : notes)
      if (!note.text.empty())
        result.emplace_back(note.y, JQHighlightToken(note.id), "#f4ed75", "#837900", note.shared, note.page);
    return result;
  }

  // The framework's report: the content's height, then its notes and pages.
  void report(const std::vector<Note>& notes, const std::vector<JQContentPoiPageBoundary>& pages = {},
              CGFloat height = 2000)
  {
    collection = collectionOf(notes);
    points->callback->heightChanged(height);
    points->callback->reloaded(pointsOf(notes), collection, {}, nullptr, pages);
  }

  std::shared_ptr<BasicButton> buttonOf(std::int32_t id) const
  {
    const auto found = margin->buttonMap().find({id, GutterViewController::PoiType::note});
    return found == margin->buttonMap().end() ? nullptr : found->second.button;
  }
  std::shared_ptr<GutterTextViewController> cardOf(std::int32_t id) const
  {
    const auto found = margin->buttonMap().find({id, GutterViewController::PoiType::note});
    return found == margin->buttonMap().end() ? nullptr
                                               : std::dynamic_pointer_cast<GutterTextViewController>(found->second.cardVC);
  }
  CGFloat buttonY(std::int32_t id) const { return buttonOf(id)->frame().minY(); }

  void expand(CGFloat width = 300)
  {
    margin->setExpanded(true, width);
    margin->finishExpandCollapse(true);
  }
  void collapse()
  {
    margin->setExpanded(false, 300);
    margin->finishExpandCollapse(false);
  }
  static void advance(double seconds) { VirtualScheduler::current().advance(seconds); }

  std::shared_ptr<BookViewModel> book;
  std::shared_ptr<GutterViewController> margin;
  std::shared_ptr<NSWindow> window;
  std::shared_ptr<ScriptedPoints> points = std::make_shared<ScriptedPoints>();
  std::shared_ptr<RecordingHighlighters> highlighters = std::make_shared<RecordingHighlighters>();
  std::shared_ptr<JQHighlightCollection> collection;
};
