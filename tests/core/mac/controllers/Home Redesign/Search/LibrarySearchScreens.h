#pragma once

#include "core/mac/app/InstantiateControllerOrFail.h"
#include "core/mac/controllers/Home Redesign/Search/LibrarySearchScenes.h"
#include "core/mac/controllers/Reader/ReaderScenes.h"
#include "core/mac/ui/UIKitScenes.h"
#include "platform/appkit/app/NSStoryboard.h"
#include "platform/appkit/graphics/NSFont.h"
#include "platform/appkit/text/NSAttributedString.h"
#include "platform/appkit/views/make.h"

#include <any>
#include <memory>
#include <string>

// A screen of the "LibrarySearch" storyboard, its view loaded.
template <class T>
std::shared_ptr<T> librarySearchScreen()
{
  registerUIKitScenes();
  registerReaderScenes();
  registerLibrarySearchScenes();
  auto made = instantiateControllerOrFail<T>(*make<NSStoryboard>("LibrarySearch"));
  made->loadViewIfNeeded();
  return made;
}

// The font at a byte of an attributed text.
inline std::shared_ptr<NSFont> fontAt(const NSAttributedString& text, std::size_t at)
{
  const auto value = text.attribute(NSAttributedString::Key::font, at);
  const auto* font = std::any_cast<std::shared_ptr<NSFont>>(&value);
  return font ? *font : nullptr;
}

inline bool isBold(const std::shared_ptr<NSFont>& font) { return font && font->cssWeight() >= 700; }
