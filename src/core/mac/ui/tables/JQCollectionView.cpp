#include "core/mac/ui/tables/JQCollectionView.h"

std::string JQCollectionView::rotorItemLabel() const { return accessibilityLabel().value_or(""); }
