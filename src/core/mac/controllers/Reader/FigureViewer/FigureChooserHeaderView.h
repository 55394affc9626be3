#pragma once

#include "platform/appkit/views/NSView.h"
#include "platform/appkit/views/weak.h"

#include <string>

class NSTextField;

// The header of a chapter's section in the figure chooser, made under the identifier
// "FigureChooserHeaderView" for the section-header kind.
class FigureChooserHeaderView : public NSView {
public:
  static constexpr const char* identifier = "FigureChooserHeaderView";

  explicit FigureChooserHeaderView(NSRect frame = {});

  // Shows the chapter's title.
  virtual void setTitle(const std::string& title);

  std::shared_ptr<NSTextField> sectionTitle() const { return sectionTitle_.get(); }
  void didMake() override;

private:
  weak<NSTextField> sectionTitle_;
};
