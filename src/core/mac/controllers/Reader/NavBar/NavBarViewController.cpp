#include "core/mac/controllers/Reader/NavBar/NavBarViewController.h"

NavBarViewController::NavBarViewController() = default;

void NavBarViewController::nextPage(bool) {}

void NavBarViewController::previousPage() {}

void NavBarViewController::updatePageLabels(const PageLabels& pageLabels) { pageLabels_ = pageLabels; }
