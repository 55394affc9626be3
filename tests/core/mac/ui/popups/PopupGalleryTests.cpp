// The popup screens as a person sees them, over a stand-in for the library window, in
// the light and the dark appearance; the pictures are kept under the build folder.
#include "ColorTestSupport.h"
#include "ui/CommonScenes.h"
#include "ui/GalleryCapture.h"
#include "ui/ImagePixels.h"

#include "core/mac/ui/UIKitScenes.h"
#include "core/mac/ui/popups/BannerViewController.h"
#include "core/mac/ui/popups/CornerMessageViewController.h"
#include "core/mac/ui/popups/InfoViewController.h"
#include "core/mac/ui/popups/NoArrowTooltipViewController.h"
#include "core/mac/ui/popups/Popovers.h"
#include "core/mac/ui/popups/PopupToastViewController.h"
#include "core/mac/ui/popups/PopupWindows.h"
#include "core/shared/viewmodels/BookViewModel.h"
#include "support/BookViewModelOf.h"
#include "platform/appkit/controls/NSButton.h"
#include "platform/appkit/controls/NSTextField.h"
#include "platform/appkit/graphics/NSAppearance.h"
#include "platform/appkit/graphics/NSFont.h"
#include "platform/appkit/graphics/NSPlatformSettings.h"
#include "platform/appkit/text/NSAttributedString.h"
#include "platform/appkit/views/NSPopover.h"
#include "platform/appkit/views/NSViewController.h"
#include "platform/appkit/views/NSWindowController.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

struct Look {
  NSAppearance::Name appearance;
  const char* suffix;
};

const Look looks[] = {{NSAppearance::Name::aqua, "light"}, {NSAppearance::Name::darkAqua, "dark"}};

// A go-to-page form: a label and a field.
class PageForm : public NSViewController {
public:
  void loadView() override
  {
    auto root = make<NSView>(NSRect{0, 0, 320, 120});
    auto label = NSTextField::labelWithString("Go to page");
    label->setFrame({20, 70, 200, 20});
    root->addSubview(label);
    auto field = make<NSTextField>(NSRect{20, 36, 120, 24});
    root->addSubview(field);
    setView(root);
  }
};

struct PopupGallery : ::testing::Test {
  PopupGallery()
  {
    registerUIKitScenes();
    NSPlatformSettings::shared().setScreens({{{0, 0, 1440, 900}, {0, 0, 1440, 875}, 1}});
  }
  ~PopupGallery() override { NSApp->setAppearance(nullptr); }

  void save(FrameCapture& picture, const std::string& name, const Look& look)
  {
    EXPECT_TRUE(picture.savePNG(galleryPath("popup-" + name + "-" + look.suffix + ".png").c_str()));
  }
};

TEST_F(PopupGallery, TheBannerFramedPopupCornerMessageTooltipAndInfoPopoverOverTheLibraryWindow)
{
  for (const auto& look : looks) {
    SCOPED_TRACE(look.suffix);
    useAppearance(look.appearance);
    auto library = make<NSWindow>(NSRect{100, 100, 1000, 700});
    library->makeKeyAndOrderFront({});
    auto banner = loaded<BannerViewController>("Home");
    banner->view()->setFrame({100, 300, 800, 300});
    library->contentView()->addSubview(banner->view());
    banner->configure("Find your next book", std::string("Thousands of titles in the store"),
                      imageWithPatch({1600, 600}, {0, 0, 1600, 600}, NSColor::colorWithRed(0.1, 0.4, 0.6, 1)),
                      "Visit the Store", "Opens the store");
    auto source = make<NSButton>(NSRect{440, 120, 120, 32});
    source->setTitle("Help");
    library->contentView()->addSubview(source);
    library->layoutIfNeeded();
    auto libraryPicture = settledCapture(*library);
    save(libraryPicture, "banner", look);

    auto form = make<PageForm>();
    auto framed = make<PopupWindows>(PopupWindowStyle::nonModal, form, "Go to Page");
    framed->show();
    auto framedWindow = framed->windowController()->window();
    auto framedPicture = settledCapture(*framedWindow);
    save(framedPicture, "framed", look);
    EXPECT_TRUE(near(framedPicture.pixel(framedPicture.width() - 30, 8), paletteAllOnes()->cgColor()))
        << "the title bar's background";
    bool titleInk = false;
    for (int x = 12; x < 100 && !titleInk; ++x)
      for (int y = 6; y < 24 && !titleInk; ++y)
        titleInk = std::abs(framedPicture.pixel(x, y).red - paletteAllOnes()->cgColor().red) > 0.4;
    EXPECT_TRUE(titleInk) << "the title is written in the title bar";
    framed->close();

    auto corner = loaded<CornerMessageViewController>();
    corner->show("Bookmarked", "This page is bookmarked already.");
    auto cornerWindow = corner->currentPopup()->windowController()->window();
    auto cornerPicture = settledCapture(*cornerWindow);
    save(cornerPicture, "corner-message", look);
    EXPECT_TRUE(near(cornerPicture.pixel(cornerPicture.width() / 2, cornerPicture.height() / 2),
                     paletteDefaultBackground()->cgColor()))
        << "the card";
    corner->currentPopup()->close();

    auto tooltip = loaded<NoArrowTooltipViewController>();
    tooltip->showTooltip("A nudge shows up at the bottom of your screen whenever a question appears.", source);
    auto tooltipPicture = settledCapture(*tooltip->windowController()->window());
    save(tooltipPicture, "tooltip", look);
    tooltip->closeTooltip();

    auto info = loaded<InfoViewController>("Navbar");
    info->setPopupStyle(true);
    info->setText(NSAttributedString("Page numbers follow the print edition of this book.",
                                     {{NSAttributedString::Key::font, NSFont::systemFont(13)},
                                      {NSAttributedString::Key::foregroundColor, paletteBrightText()}}),
                  nullptr);
    auto popover = make<Popovers>(PopoversStyle::transient, info, "Page numbers", source, NSRectEdge::maxY);
    popover->show();
    advanceClock(1);
    auto infoPicture = FrameCapture::of(*popover->popover());
    save(infoPicture, "info-popover", look);
    EXPECT_TRUE(near(infoPicture.pixel(infoPicture.width() / 2, infoPicture.height() - 3),
                     paletteDarkItemBorder()->cgColor()))
        << "the arrow takes the panel's colour";
    popover->close();
    library->close();
  }
}

TEST_F(PopupGallery, AToastInTheTopRightCornerOfTheLibraryWindow)
{
  for (const auto& look : looks) {
    SCOPED_TRACE(look.suffix);
    useAppearance(look.appearance);
    for (const auto& window : NSApp->windows()) // the toast is placed by the first window
      window->close();
    auto library = make<NSWindow>(NSRect{100, 100, 1000, 700});
    library->makeKeyAndOrderFront({});
    auto toast = loaded<PopupToastViewController>("Library");
    const auto none = [](const std::shared_ptr<BookViewModel>&) {};
    toast->showToast("Organic Chemistry has been downloaded.", "Open Book", std::string("Not Now"), 300,
                     bookViewModelOf("9780000000001"), nullptr, none, none);
    advanceClock(2.5); // faded in
    auto window = toast->currentPopup()->windowController()->window();
    EXPECT_EQ(window->frame().maxX(), library->frame().maxX() - 10);
    EXPECT_EQ(window->frame().maxY(), library->frame().maxY() - 10);
    auto picture = settledCapture(*window);
    save(picture, "toast", look);
    EXPECT_TRUE(near(picture.pixel(picture.width() - 6, 6), paletteAllOnes()->cgColor())) << "the notice's corner";
    toast->closePopup();
    library->close();
  }
}

} // namespace
