#pragma once

#include "platform/appkit/graphics/AppKitTypes.h"
#include "platform/lexivane/books/JQHighlightToken.h"

#include <cstdint>
#include <string>

// A highlight with a note, for the margin: where its text starts in the content.
class JQContentPoiNote {
public:
  JQContentPoiNote(CGFloat yLocation, JQHighlightToken highlight, std::string lightColor, std::string darkColor,
                   bool isSubscribed, std::int32_t startingPage)
      : yLocation_(yLocation), highlight_(highlight), lightColor_(std::move(lightColor)),
        darkColor_(std::move(darkColor)), isSubscribed_(isSubscribed), startingPage_(startingPage)
  {
  }

  CGFloat yLocation() const { return yLocation_; }
  JQHighlightToken highlight() const { return highlight_; }
  // Hex texts of the highlighter's colour.
  const std::string& lightColor() const { return lightColor_; }
  const std::string& darkColor() const { return darkColor_; }
  bool isSubscribed() const { return isSubscribed_; }
  // The page index the note starts on.
  std::int32_t startingPage() const { return startingPage_; }

private:
  CGFloat yLocation_;
  JQHighlightToken highlight_;
  std::string lightColor_;
  std::string darkColor_;
  bool isSubscribed_;
  std::int32_t startingPage_;
};
