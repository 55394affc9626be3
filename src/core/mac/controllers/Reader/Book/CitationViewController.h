#pragma once

#include "platform/appkit/views/NSViewController.h"
#include "platform/appkit/views/weak.h"
#include "platform/lexivane/content/JQAttributionFormatEnum.h"
#include "platform/lexivane/base/JQBookLocation.h"

#include <map>
#include <memory>
#include <optional>
#include <string>

class BookViewModel;
class NSTextField;

// The citation popup's content: the book's attribution of a place in one of the
// four citation formats. Its owner sets the book and the application's title
// before use.
class CitationViewController : public NSViewController {
public:
  explicit CitationViewController(const NSCoder& coder) : NSViewController(coder) {}

  void loadView() override;
  // Asks the book for the place's attribution in every format and shows the
  // selected one.
  virtual void populate(const std::optional<JQBookLocation>& location);
  // Shows the attribution of another format.
  void select(JQAttributionFormatEnum format);

  std::weak_ptr<BookViewModel> bookViewModel;
  std::string appTitleAndVersion;

  JQAttributionFormatEnum selectedFormat() const { return selectedFormat_; }
  const std::map<JQAttributionFormatEnum, std::string>& attributions() const { return attributions_; }
  std::shared_ptr<NSTextField> citationText() const { return citationText_.get(); }

private:
  JQAttributionFormatEnum selectedFormat_ = JQAttributionFormatEnum::mla;
  std::map<JQAttributionFormatEnum, std::string> attributions_;
  weak<NSTextField> citationText_;
};
