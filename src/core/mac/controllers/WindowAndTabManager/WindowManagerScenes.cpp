#include "core/mac/controllers/WindowAndTabManager/WindowManagerScenes.h"

#include "core/mac/controllers/LaunchViewController.h"
#include "core/mac/controllers/LoadingViewController.h"
#include "core/mac/controllers/Reader/Book/BasicSplitView.h"
#include "core/mac/controllers/Reader/Book/BookViewController.h"
#include "core/mac/controllers/Reader/FigureViewer/FigureViewerScenes.h"
#include "core/mac/controllers/Reader/Flashcards/FlashcardReviewViewController.h"
#include "core/mac/controllers/WindowAndTabManager/MyWindow.h"
#include "platform/appkit/app/NSStoryboard.h"
#include "platform/appkit/views/NSScreen.h"
#include "platform/appkit/views/NSWindowController.h"
#include "platform/appkit/views/make.h"

#include <algorithm>

namespace {

// A plain window controller around a document window that shows the given content.
template <class Content>
std::shared_ptr<NSObject> documentWindowController(NSRect frame)
{
  auto window = make<MyWindow>(frame);
  window->setContentViewController(make<Content>(NSCoder{}));
  return make<NSWindowController>(window);
}

// A reader in a window of its own opens wide enough for both side panels at their
// narrowest and a whole page of print between them, as far as the screen allows, and
// centred on it: a window of the content's own size left the page one or two words wide
// once the panels were open.
std::shared_ptr<NSObject> readerWindowController()
{
  constexpr CGFloat pageOfPrint = 800;
  constexpr CGFloat dividers = 2 * 3;
  constexpr NSSize wanted{2 * BasicSplitView::minPanelWidth + dividers + pageOfPrint, 860};
  auto controller = documentWindowController<BookViewController>({0, 0, wanted.width, wanted.height});
  auto window = std::static_pointer_cast<NSWindowController>(controller)->window();
  NSSize size = wanted;
  if (auto screen = NSScreen::main()) {
    const NSRect visible = screen->visibleFrame();
    const NSRect frame = window->frame();
    // The frame may hold a title bar above the content.
    const CGFloat chrome = frame.height() - window->contentRect(frame).height();
    size = {std::min(size.width, visible.width()), std::min(size.height, visible.height() - chrome)};
  }
  window->setContentSize(size);
  window->center();
  return controller;
}

} // namespace

void registerWindowManagerScenes()
{
  NSStoryboard::registerScene("Main", "LaunchViewController", [] { return make<LaunchViewController>(NSCoder{}); });
  NSStoryboard::registerScene("Library", "LoadingViewController",
                              [] { return make<LoadingViewController>(NSCoder{}); });
  NSStoryboard::registerScene("Book", "Book Window Controller",
                              [] { return readerWindowController(); });
  NSStoryboard::registerScene("Flashcards", "Flashcard Review Window Controller", [] {
    return documentWindowController<FlashcardReviewViewController>({0, 0, 800, 600});
  });
  registerFigureViewerScenes();
}
