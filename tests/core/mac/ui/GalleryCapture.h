#pragma once

#include "ui/KitWindow.h"

#include "core/mac/ui/PaletteColors.h"
#include "platform/appkit/app/NSApplication.h"
#include "platform/appkit/graphics/NSAppearance.h"
#include "platform/appkit/graphics/NSColor.h"
#include "platform/appkit/layers/CALayer.h"
#include "platform/appkit/testing/FrameCapture.h"
#include "platform/foundation/MainScheduler.h"

#include <filesystem>
#include <string>

// Where a gallery writes a picture: the test output folder, made when missing.
inline std::string galleryPath(const std::string& file)
{
  std::filesystem::create_directories(LEXISHELF_TEST_OUTPUT_DIR);
  return std::string(LEXISHELF_TEST_OUTPUT_DIR) + "/" + file;
}

// Switches the application to the appearance and lets the change settle.
inline void useAppearance(const NSAppearance::Name& appearance)
{
  NSApp->setAppearance(NSAppearance::named(appearance));
  VirtualScheduler::current().runUntilIdle();
}

// The window as a person sees it: views re-resolve their layer colours as they draw,
// and what that changed shows at the window's next display.
inline FrameCapture settledCapture(NSWindow& window)
{
  FrameCapture::of(window);
  return FrameCapture::of(window);
}

// The kit window's content on the default background, captured once settled.
inline FrameCapture captureOnDefaultBackground(KitWindow& kit)
{
  kit.content->layer()->setBackgroundColor(paletteDefaultBackground()->cgColor());
  return settledCapture(*kit.window);
}
