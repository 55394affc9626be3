#include "core/mac/controllers/WindowAndTabManager/WindowManagerScenes.h"

#include "core/mac/controllers/LaunchViewController.h"
#include "core/mac/controllers/LoadingViewController.h"
#include "core/mac/controllers/Reader/Book/BookViewController.h"
#include "core/mac/controllers/Reader/FigureViewer/FigureViewerScenes.h"
#include "core/mac/controllers/Reader/Flashcards/FlashcardReviewViewController.h"
#include "core/mac/controllers/WindowAndTabManager/MyWindow.h"
#include "platform/appkit/app/NSStoryboard.h"
#include "platform/appkit/views/NSWindowController.h"
#include "platform/appkit/views/make.h"

namespace {

// A plain window controller around a document window that shows the given content.
template <class Content>
std::shared_ptr<NSObject> documentWindowController(NSRect frame)
{
  auto window = make<MyWindow>(frame);
  window->setContentViewController(make<Content>(NSCoder{}));
  return make<NSWindowController>(window);
}

} // namespace

void registerWindowManagerScenes()
{
  NSStoryboard::registerScene("Main", "LaunchViewController", [] { return make<LaunchViewController>(NSCoder{}); });
  NSStoryboard::registerScene("Library", "LoadingViewController",
                              [] { return make<LoadingViewController>(NSCoder{}); });
  NSStoryboard::registerScene("Book", "Book Window Controller",
                              [] { return documentWindowController<BookViewController>({0, 0, 1024, 720}); });
  NSStoryboard::registerScene("Flashcards", "Flashcard Review Window Controller", [] {
    return documentWindowController<FlashcardReviewViewController>({0, 0, 800, 600});
  });
  registerFigureViewerScenes();
}
