#pragma once

#include "core/mac/ui/accessibility/RotorItemProtocol.h"
#include "platform/appkit/controls/NSCollectionView.h"

// The library's collection view, as the accessibility rotors file it among the
// landmarks: labelled by its accessibility label, without an element of its own.
class JQCollectionView : public NSCollectionView, public RotorItemProtocol {
public:
  using NSCollectionView::NSCollectionView;

  std::string rotorItemLabel() const override;
  std::shared_ptr<NSObject> rotorItemElement() const override { return nullptr; }
};
