// A figure's menu and viewer in runs of the whole application, over the demo book of
// tides with its vector and raster figures.
#include "WindowAndTabManager/OpenReader.h"

#include "core/mac/controllers/Reader/FigureViewer/FigureDescriptionViewController.h"
#include "core/mac/controllers/Reader/FigureViewer/FigureViewViewController.h"
#include "core/mac/controllers/Reader/FigureViewer/FigureViewerViewController.h"
#include "core/mac/coordinators/Reader/BookPanelsCoordinator.h"
#include "core/mac/coordinators/Reader/FigureContextMenuCoordinator.h"
#include "core/mac/coordinators/Reader/FlashcardsCoordinator.h"
#include "core/mac/ui/buttons/ButtonWithImageSpace.h"
#include "core/mac/ui/controllers/NoScrollStackViewController.h"
#include "core/mac/ui/controllers/SingleButtonViewController.h"
#include "core/mac/ui/buttons/BasicButton.h"
#include "core/mac/ui/buttons/TintedImageButton.h"
#include "core/mac/ui/images/DragSourceImageView.h"
#include "core/mac/ui/text/BasicTextField.h"
#include "core/mac/ui/popups/Popovers.h"
#include "core/mac/ui/popups/PopupWindows.h"
#include "platform/appkit/graphics/NSImage.h"
#include "platform/appkit/testing/TestEvents.h"
#include "platform/appkit/views/NSEvent.h"
#include "platform/appkit/views/NSWindow.h"
#include "platform/appkit/views/NSWindowController.h"
#include "platform/foundation/TaskHandle.h"
#include "platform/lexivane/base/JQImage.h"
#include "platform/lexivane/books/Book.h"
#include "platform/lexivane/books/FigureCollection.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

struct Figure {
  JQBookLocation location;
  std::string path;
  std::string altText;
  std::string captionTitle;
  std::string captionBody;
};

std::vector<Figure> figuresOf(const std::shared_ptr<Book>& book)
{
  auto loading = spawn([](std::shared_ptr<Book> book) { return book->getFigures({}); }, book);
  ApplicationRun::advance(0.1);
  const auto collection = loading.result();
  std::vector<Figure> figures;
  for (const auto& token : collection->tokens())
    figures.push_back({*collection->bookLocation(token), collection->imageDataPath(token),
                       collection->altText(token), collection->captionTitle(token), collection->captionBody(token)});
  return figures;
}

std::vector<std::shared_ptr<FigureViewerViewController>> viewers()
{
  std::vector<std::shared_ptr<FigureViewerViewController>> found;
  for (const auto& window : NSApp->windows())
    if (auto viewer = std::dynamic_pointer_cast<FigureViewerViewController>(window->contentViewController());
        viewer && window->isVisible())
      found.push_back(viewer);
  return found;
}

struct FigureReader : OpenReader {
  std::shared_ptr<FigureContextMenuCoordinator> menu() const
  {
    return coordinator->bookPanelsCoordinator->flashcardsCoordinator->figureContextMenuCoordinator();
  }
  void askForMenu(const Figure& figure)
  {
    delegate->imageSelected(figure.location, figure.path, figure.altText, place());
    ApplicationRun::advance(0);
  }
  void viewImage()
  {
    auto row = std::dynamic_pointer_cast<SingleButtonViewController>(menu()->noScrollStackViewController()->itemVCs()[0]);
    row->theButton()->performClick({});
    ApplicationRun::advance(0.5);
  }
};

} // namespace

TEST(FigureRun, ViewImageOpensTheFigureInAViewerThatStepsAndGoesBackToTheBook)
{
  FigureReader reader;
  const auto figures = figuresOf(reader.viewer->book());
  ASSERT_GE(figures.size(), 3u);
  reader.askForMenu(figures[0]);
  ASSERT_TRUE(reader.menu()->currentPopup());
  auto popup = reader.menu()->currentPopup()->windowController()->window();
  EXPECT_TRUE(popup->isVisible());
  EXPECT_EQ(reader.menu()->currentPopup()->title(), "Figure menu");
  reader.viewImage();
  EXPECT_FALSE(popup->isVisible()) << "the menu closes first";
  auto open = viewers();
  ASSERT_EQ(open.size(), 1u);
  auto viewer = open[0];
  auto window = viewer->view()->window();
  EXPECT_TRUE(window->titlebarAppearsTransparent()) << "a window of its own, as preferred";
  EXPECT_FALSE(viewer->titleLabel()->isHidden());
  EXPECT_EQ(viewer->figureIndex, 0u);
  const auto image = viewer->figureViewVC()->imageView()->image();
  ASSERT_TRUE(image);
  EXPECT_NE(image, NSImage::imageNamed("missing_image"));
  const auto& first = figures[0];
  EXPECT_EQ(window->title(), !first.captionTitle.empty()  ? first.captionTitle
                             : !first.captionBody.empty() ? first.captionBody
                                                          : "Alt Text: [" + first.altText + "]");

  viewer->showNextFigure();
  ApplicationRun::advance(0.5);
  EXPECT_EQ(viewer->figureIndex, 1u);
  EXPECT_EQ(viewer->imagePath, figures[1].path);

  viewer->viewInBook();
  ApplicationRun::advance(0.5);
  EXPECT_TRUE(reader.viewer->view()->window()->isKeyWindow()) << "the reader comes forward";
  EXPECT_TRUE(window->isVisible()) << "the viewer stays";

  window->makeKeyAndOrderFront({});
  if (viewer->currentPopup()) // the keyboard help takes Escape first
    viewer->helpButton()->performClick({});
  ApplicationRun::advance(0.1);
  ASSERT_TRUE(window->makeFirstResponder(viewer->figureViewVC()->previousFigure()));
  TestEvents::pressKey(*window, NSKeyCode::escape);
  ApplicationRun::advance(0.5);
  EXPECT_TRUE(viewers().empty()) << "Escape closes the viewer";
}

TEST(FigureRun, TheKeyboardHelpOpensByItselfOnceAndViewersOpenAsTabsWhenPreferred)
{
  FigureReader reader;
  const auto figures = figuresOf(reader.viewer->book());
  ASSERT_FALSE(figures.empty());
  reader.askForMenu(figures[0]);
  reader.viewImage();
  ASSERT_EQ(viewers().size(), 1u);
  EXPECT_TRUE(viewers()[0]->currentPopup()) << "the help, the first time";
  viewers()[0]->view()->window()->performClose({});
  ApplicationRun::advance(0.5);

  ApplicationRun::manager()->openFigureViewerInNewWindow = false;
  reader.askForMenu(figures[1]);
  reader.viewImage();
  ASSERT_EQ(viewers().size(), 1u);
  auto viewer = viewers()[0];
  EXPECT_FALSE(viewer->currentPopup()) << "never again";
  EXPECT_EQ(viewer->view()->window()->tabGroup(), ApplicationRun::mainWindow()->tabGroup());
  EXPECT_TRUE(viewer->titleLabel()->isHidden()) << "a tab shows its title in the tab";
}
