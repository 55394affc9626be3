#include "KitTestSupport.h"

#include "platform/appkit/testing/TestDrag.h"
#include "platform/appkit/testing/TestEvents.h"
#include "platform/appkit/views/NSDraggingInfo.h"
#include "platform/appkit/views/NSDraggingSession.h"
#include "platform/appkit/views/NSPasteboard.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

// This file's own names, apart from those of the sources a unity build merges with it.
namespace drag_source_tests {

namespace {

using Log = std::vector<std::string>;

// 3.110's drag-out: a book view that starts dragging its title once the mouse moves.
class BookView : public NSView, public NSDraggingSource {
public:
  BookView(NSRect frame, Log& log) : NSView(frame), log_(log) {}
  void mouseDragged(const NSEvent& event) override
  {
    if (session_)
      return;
    NSDraggingItem item(NSPasteboardWriting(std::string("Middlemarch")));
    item.setDraggingFrame(bounds());
    session_ = beginDraggingSession({item}, event, std::dynamic_pointer_cast<NSDraggingSource>(shared_from_this()));
  }
  NSDragOperation draggingSession(NSDraggingSession&, NSDraggingContext context) override
  {
    log_.push_back(context == NSDraggingContext::withinApplication ? "mask within" : "mask outside");
    return context == NSDraggingContext::withinApplication ? NSDragOperation::copy : NSDragOperation::every;
  }
  void draggingSession(NSDraggingSession&, NSPoint) override { log_.push_back("began"); }
  void draggingSession(NSDraggingSession&, NSPoint, NSDragOperation operation) override
  {
    log_.push_back("ended " + std::to_string(unsigned(operation)));
  }

private:
  Log& log_;
  std::shared_ptr<NSDraggingSession> session_;
};

class Shelf : public NSView {
public:
  Shelf(NSRect frame, Log& log) : NSView(frame), log_(log) {}
  NSDragOperation draggingEntered(NSDraggingInfo& info) override
  {
    return info.draggingSourceOperationMask() == NSDragOperation::copy ? NSDragOperation::copy : NSDragOperation::none;
  }
  bool performDragOperation(NSDraggingInfo& info) override
  {
    log_.push_back("dropped " + info.draggingPasteboard()->string(NSPasteboardType::string).value_or("?"));
    return true;
  }

private:
  Log& log_;
};

struct DragSourceFixture : ::testing::Test {
  void SetUp() override
  {
    window->makeKeyAndOrderFront({});
    window->contentView()->addSubview(book);
    window->contentView()->addSubview(shelf);
    shelf->registerForDraggedTypes({NSPasteboardType::string});
    TestEvents::drag(*book, {10, 10}, {40, 40}, 2);
  }

  Log log;
  std::shared_ptr<NSWindow> window = makeTestWindow({400, 300});
  std::shared_ptr<BookView> book = make<BookView>(NSRect{10, 10, 80, 100}, log);
  std::shared_ptr<Shelf> shelf = make<Shelf>(NSRect{200, 10, 150, 100}, log);
};

TEST_F(DragSourceFixture, ADragWithinTheApplicationCarriesTheItemsAndTellsTheSourceTheOutcome)
{
  auto session = TestDrag::lastSession();
  ASSERT_NE(session, nullptr) << "the drag began once, not at every move";
  EXPECT_EQ(session->sourceView(), book);
  EXPECT_EQ(session->draggingItems().size(), 1u);
  EXPECT_EQ(session->draggingPasteboard()->string(NSPasteboardType::string), "Middlemarch");

  TestDrag drag(*window, session);
  EXPECT_EQ(drag.moveTo(*shelf, {20, 20}), NSDragOperation::copy) << "the source's mask within the application";
  EXPECT_TRUE(drag.drop());
  EXPECT_TRUE(session->hasEnded());
  EXPECT_EQ(session->source(), nullptr) << "the source is let go";
  // Asked for its mask, told of the beginning once and of the end once.
  EXPECT_EQ(std::count(log.begin(), log.end(), "began"), 1);
  EXPECT_EQ(log.back(), "ended " + std::to_string(unsigned(NSDragOperation::copy)));
  EXPECT_NE(std::find(log.begin(), log.end(), "dropped Middlemarch"), log.end());
  EXPECT_NE(std::find(log.begin(), log.end(), "mask within"), log.end());
}

TEST_F(DragSourceFixture, ADragEndingElsewhereTellsTheSourceWhatTheOtherProgramDid)
{
  auto session = TestDrag::lastSession();
  ASSERT_NE(session, nullptr);
  TestDrag drag(*window, session);
  drag.moveTo(*book, {20, 20});
  drag.endOutside(NSDragOperation::move);
  EXPECT_EQ(log.back(), "ended " + std::to_string(unsigned(NSDragOperation::move)));
  // Ending again changes nothing: the source hears of the end once.
  const auto heard = log.size();
  session->end({0, 0}, NSDragOperation::copy);
  EXPECT_EQ(log.size(), heard);
}

TEST_F(DragSourceFixture, ADropRefusedOrMissedEndsWithNoOperation)
{
  auto session = TestDrag::lastSession();
  ASSERT_NE(session, nullptr);
  TestDrag drag(*window, session);
  drag.moveTo(*book, {20, 20}); // the book takes no drops
  EXPECT_FALSE(drag.drop());
  EXPECT_EQ(log.back(), "ended 0");
}

TEST(DesktopPasteboard, WritesThroughToTheDesktopsClipboardAndSeesOtherWriters)
{
  // Two pasteboards over the one clipboard stand for this program and another.
  auto ours = makeDesktopPasteboard();
  auto theirs = makeDesktopPasteboard();
  ours->clearContents();
  ASSERT_TRUE(ours->setString("Chapter 1", NSPasteboardType::string));
  EXPECT_EQ(theirs->string(NSPasteboardType::string), "Chapter 1");
  const long before = ours->changeCount();
  theirs->clearContents();
  theirs->writeURLs({"https://example.org/book.epub"});
  EXPECT_GT(ours->changeCount(), before) << "a change made elsewhere counts";
  EXPECT_EQ(ours->readURLs(false), (std::vector<std::string>{"https://example.org/book.epub"}));
}

} // namespace

}  // namespace drag_source_tests
