#pragma once

#include "platform/appkit/text/NSAttributedString.h"

#include <memory>
#include <vector>

class NSLayoutManager;

// Text that its layout managers lay out; every edit makes them lay it out afresh.
class NSTextStorage : public NSMutableAttributedString {
public:
  NSTextStorage() = default;
  explicit NSTextStorage(const NSAttributedString& attributedString) : NSMutableAttributedString(attributedString) {}
  NSTextStorage(const NSTextStorage&) = delete;
  NSTextStorage& operator=(const NSTextStorage&) = delete;
  ~NSTextStorage() override;

  // The storage keeps its layout managers.
  void addLayoutManager(std::shared_ptr<NSLayoutManager> layoutManager);
  const std::vector<std::shared_ptr<NSLayoutManager>>& layoutManagers() const { return layoutManagers_; }

protected:
  void didEdit() override;

private:
  std::vector<std::shared_ptr<NSLayoutManager>> layoutManagers_;
};
