#pragma once

#include "platform/appkit/app/DeclarativeView.h"
#include "platform/appkit/graphics/AppKitTypes.h"
#include "platform/reactive/PassthroughSubject.h"

#include <memory>
#include <optional>
#include <string>

// The declarative empty shelf: a header, a graphic, a title, a description, on My
// Library (no group name) the account hint, and its buttons, which only publish their
// presses on the host's subjects.
class NullLibraryView : public DeclarativeView {
public:
  static constexpr CGFloat graphicWidth = 297;

  NullLibraryView(PassthroughSubject<void> topPressed, PassthroughSubject<void> bottomPressed,
                  std::optional<std::string> groupName)
      : topPressed(std::move(topPressed)), bottomPressed(std::move(bottomPressed)), groupName(std::move(groupName))
  {
  }

  std::shared_ptr<NSView> makeView(HostingContext& context) override;

  const PassthroughSubject<void> topPressed;
  const PassthroughSubject<void> bottomPressed;
  const std::optional<std::string> groupName;
};
