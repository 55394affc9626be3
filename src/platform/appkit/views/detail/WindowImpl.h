#pragma once

#include "platform/appkit/views/NSWindow.h"

#include <array>
#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// The window's state, shared with the tab group and the tab frame that hold windows.
struct NSWindow::Impl {
  std::unique_ptr<detail::WindowHost> host;
  std::unique_ptr<detail::DragDestination> dragDestination;
  std::shared_ptr<NSView> frameView;
  std::unique_ptr<detail::LayoutEngine> layoutEngine;
  std::shared_ptr<NSView> contentView;
  std::shared_ptr<NSViewController> contentViewController;
  std::weak_ptr<NSWindowController> windowController;
  std::weak_ptr<NSWindowDelegate> delegate;
  std::string title;
  std::shared_ptr<NSAppearance> appearance;
  NSWindowStyleMask styleMask;
  NSWindowTitleVisibility titleVisibility = NSWindowTitleVisibility::visible;
  bool titlebarTransparent = false;
  std::shared_ptr<NSColor> backgroundColor;
  bool opaque = true;
  bool hasShadow = true;
  CGFloat alphaValue = 1;
  NSWindowLevel level = NSWindowLevel::normal;
  NSWindowCollectionBehavior collectionBehavior;
  NSWindowSharingType sharingType = NSWindowSharingType::readOnly;
  bool excludedFromWindowsMenu = false;
  bool movableByBackground = false;
  bool movable = true;
  NSSize minSize;
  NSSize maxSize;
  bool preventsTermination = true;
  NSRect contentRect; // screen coordinates
  NSEdgeInsets decorations; // the desktop's, around the host that holds the window
  bool decorationsKnown = false; // measured on screen, or taken from a window that was
  std::string tabbingIdentifier;
  NSWindowTabbingMode tabbingMode = NSWindowTabbingMode::automatic;
  std::shared_ptr<NSWindowTabGroup> tabGroup;
  std::array<std::shared_ptr<NSButton>, 3> standardButtons;
  bool miniaturized = false;
  bool zoomed = false;
  // When the window last asked the desktop for activation.
  std::optional<std::chrono::steady_clock::time_point> activationAsked;
  NSRect unzoomedFrame;
  NSRect frameBeforeFullScreen;
  NSEdgeInsets decorationsBeforeFullScreen;
  bool visible = false;
  bool closed = false;
  bool servesAnotherWindow = false;
  std::weak_ptr<NSWindow> parent;
  std::vector<std::weak_ptr<NSWindow>> children;
  std::weak_ptr<NSResponder> firstResponder;
  bool firstResponderIsWindow = true;
  std::weak_ptr<NSView> initialFirstResponder;
  std::weak_ptr<NSView> mouseDownView;
  // A press that left the focus where it was: the ring goes once the button is up.
  bool pressKeptFocus = false;
  bool autorecalculatesKeyViewLoop = false;
  NSSelectionDirection selectionDirection = NSSelectionDirection::directSelection;
  std::vector<std::weak_ptr<NSView>> keyViewLoop;
  bool loopBuilt = false;
  NSPoint pointer;
  bool pointerInside = false;
  std::vector<std::weak_ptr<NSTrackingArea>> insideAreas;
  bool needsLayoutPass = true;
  std::weak_ptr<NSScreen> lastScreen;
  std::uint64_t liveResizeGeneration = 0;
};
