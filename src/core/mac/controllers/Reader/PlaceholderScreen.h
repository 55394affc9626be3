#pragma once

#include <memory>

class BasicView;
class NSTextField;

// The view of a reader-side screen whose content is not built yet: the page colour
// with a title and one line below it, centred; the screen fills in the texts.
struct PlaceholderScreen {
  std::shared_ptr<BasicView> root;
  std::shared_ptr<NSTextField> title;
  std::shared_ptr<NSTextField> detail;
};

PlaceholderScreen makePlaceholderScreen(double width, double height);
