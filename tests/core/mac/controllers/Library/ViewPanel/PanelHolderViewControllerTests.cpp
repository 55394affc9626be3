// The declarative library's information panel holder: one hosted information view per
// book with one click and one Escape subscription, closing, focus, announcement and
// the rotor.
#include "core/mac/coordinators/LibraryWindow.h"

#include "core/mac/app/InstantiateControllerOrFail.h"
#include "core/mac/controllers/Home Redesign/Shelfs/BookInfoView.h"
#include "core/mac/controllers/Library/ViewPanel/PanelHolderViewController.h"
#include "core/mac/ui/accessibility/Rotor.h"
#include "core/mac/ui/boxes/BasicBox.h"
#include "core/mac/ui/buttons/BasicButton.h"
#include "core/mac/ui/views/BasicView.h"
#include "core/shared/dependencies/mocks/MockBook.h"
#include "core/shared/viewmodels/BookViewModel.h"
#include "platform/appkit/app/NSHostingController.h"
#include "platform/appkit/app/NSStoryboard.h"
#include "platform/appkit/graphics/NSShadow.h"
#include "platform/appkit/testing/AnnouncementLog.h"
#include "platform/appkit/testing/TestEvents.h"
#include "platform/appkit/views/NSEvent.h"
#include "platform/foundation/MainScheduler.h"
#include "platform/lexivane/books/JQBookMetadata.h"

#include <gtest/gtest.h>

namespace {

constexpr std::uint16_t escapeKey = 53;

void advanceHolder(double seconds) { VirtualScheduler::current().advance(seconds); }

std::shared_ptr<BookViewModel> holderBook(const std::string& title)
{
  JQBookMetadata::Fields fields;
  fields.bookIdentifier = "id-" + title;
  fields.title = title;
  fields.titleNoEdition = title;
  auto model = std::make_shared<BookViewModel>(
      std::make_shared<MockBook>(true, std::make_shared<JQBookMetadata>(std::move(fields))));
  model->downloadState() = DownloadState::bookOnDevice();
  return model;
}

class PanelHolder : public testing::Test {
public:
  PanelHolder()
  {
    const auto storyboard = make<NSStoryboard>("ViewPanel");
    holder = instantiateControllerOrFail<PanelHolderViewController>(*storyboard);
    holder->loadViewIfNeeded();
    holder->populate(shown.library, nullptr, shown.libraryViewModel);
    holder->view()->setFrame({0, 0, 1024, 720});
    shown.main->view()->addSubview(holder->view());
    opener = make<BasicButton>(NSRect{10, 10, 80, 30});
    shown.main->view()->addSubview(opener);
  }

  // As the library shows a book: it records the opener, the holder takes the book.
  void show(const std::shared_ptr<BookViewModel>& model)
  {
    shown.library->toggleBookDetails(model, opener, false);
    holder->showBook(model);
    shown.window->layoutIfNeeded();
  }
  std::shared_ptr<NSResponder> focus() const { return shown.window->firstResponder(); }
  std::shared_ptr<BookInfoView> hostedInfo() const
  {
    return std::dynamic_pointer_cast<BookInfoView>(holder->detailsViewHost()->rootView());
  }

  LibraryWindow shown;
  std::shared_ptr<PanelHolderViewController> holder;
  std::shared_ptr<BasicButton> opener;
};

TEST_F(PanelHolder, EachBookReplacesTheHostedViewAndItsTwoSubscriptions)
{
  const auto first = holderBook("Tides");
  const auto second = holderBook("Harbour");
  show(first);
  show(second);
  ASSERT_EQ(holder->panelInfoView()->subviews().size(), 1u);
  EXPECT_EQ(holder->panelInfoView()->subviews().front(), holder->detailsViewHost()->view());
  ASSERT_TRUE(hostedInfo());
  EXPECT_EQ(hostedInfo()->viewModel(), second);
  EXPECT_EQ(holder->subscriptionCount(), 2u) << "one for clicks, one for Escape";
  EXPECT_EQ(holder->detailsViewHost()->view()->frame().size, holder->panelInfoView()->frame().size);

  const auto shadow = holder->panelInfoView()->shadow();
  ASSERT_TRUE(shadow);
  EXPECT_EQ(shadow->shadowOffset(), (NSSize{-4, 0}));
  EXPECT_EQ(shadow->shadowBlurRadius(), 14);
  EXPECT_TRUE(holder->progressView()->isHidden()) << "the indicator never shows";
}

TEST_F(PanelHolder, WithoutTheLibraryModelTheShownViewStays)
{
  show(holderBook("Tides"));
  const auto host = holder->detailsViewHost();
  auto gone = std::make_shared<LibraryViewModel_V2>(Observable<bool>::just(false), Observable<std::shared_ptr<JQLink>>());
  holder->populate(shown.library, nullptr, gone);
  gone.reset();
  show(holderBook("Harbour"));
  EXPECT_EQ(holder->detailsViewHost(), host);
  EXPECT_EQ(holder->subscriptionCount(), 2u);
}

TEST_F(PanelHolder, EscapeAndClicksOutsideTheControlsCloseAndGiveTheFocusBack)
{
  struct Case {
    const char* name;
    std::function<void(PanelHolder&)> act;
  };
  const Case cases[] = {
      {"Escape in the root",
       [](PanelHolder& t) {
         t.holder->theView()->setAcceptsFirst(true);
         t.shown.window->makeFirstResponder(t.holder->theView());
         TestEvents::pressKey(*t.shown.window, escapeKey);
       }},
      {"Escape in the panel",
       [](PanelHolder& t) {
         t.holder->panelInfoView()->setAcceptsFirst(true);
         t.shown.window->makeFirstResponder(t.holder->panelInfoView());
         TestEvents::pressKey(*t.shown.window, escapeKey);
       }},
      {"a click on the close area",
       [](PanelHolder& t) {
         TestEvents::resetClickCounter();
         TestEvents::click(*t.holder->closeViewView(), {300, 300});
         advanceHolder(NSEvent::doubleClickInterval());
       }},
      {"a click on the panel beside its controls",
       [](PanelHolder& t) {
         TestEvents::resetClickCounter();
         TestEvents::click(*t.holder->panelInfoView(), {200, 10});
         advanceHolder(NSEvent::doubleClickInterval());
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    show(holderBook("Tides"));
    holder->panelDidAppear();
    c.act(*this);
    EXPECT_FALSE(shown.library->infoPanelShowing.value());
    EXPECT_EQ(focus(), opener);
    advanceHolder(1.0);
  }
}

TEST_F(PanelHolder, OnceInTheFocusGoesInsideTheLabelIsSetAndTheBookIsAnnouncedASecondLater)
{
  shown.main->rotorHandler->pushItemGroup();
  holder->rotorHandlerDelegate = shown.main->rotorHandler;
  holder->collectRotorItems();
  const auto group = shown.main->rotorHandler->rotorItemsStack().top().value();
  EXPECT_EQ(group->headingItems(), std::vector<std::shared_ptr<NSView>>{holder->outerBox()});
  EXPECT_TRUE(group->buttonItems().empty());
  EXPECT_TRUE(group->textFieldItems().empty());

  AnnouncementLog::clear();
  show(holderBook("Tides"));
  holder->panelDidAppear();
  const auto focused = std::dynamic_pointer_cast<NSView>(focus());
  ASSERT_TRUE(focused);
  EXPECT_TRUE(focused->isDescendant(holder->detailsViewHost()->view().get()));
  EXPECT_EQ(holder->outerBox()->accessibilityLabel(), "Book Information");
  advanceHolder(0.9);
  EXPECT_TRUE(AnnouncementLog::announcements().empty());
  advanceHolder(0.1);
  EXPECT_EQ(AnnouncementLog::announcements(), std::vector<std::string>{"Showing book information for Tides"});
}

} // namespace
