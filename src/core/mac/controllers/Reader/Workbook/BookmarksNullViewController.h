#pragma once

#include "core/mac/ui/controllers/IllustratedHintsViewController.h"

#include <memory>

// What the bookmarks tab shows while the book has no bookmarks: a heading, one line of
// instructions and four illustrated hints of what bookmarks are good for.
class BookmarksNullViewController : public IllustratedHintsViewController {
public:
  explicit BookmarksNullViewController(const NSCoder& coder) : IllustratedHintsViewController(coder, 4) {}

  void viewDidLoad() override;

  std::shared_ptr<NSImageView> visitedImageView() const { return hintImageView(0); }
  std::shared_ptr<NSTextField> visitedTextField() const { return hintTextField(0); }
  std::shared_ptr<NSImageView> termsImageView() const { return hintImageView(1); }
  std::shared_ptr<NSTextField> termsTextField() const { return hintTextField(1); }
  std::shared_ptr<NSImageView> questionsImageView() const { return hintImageView(2); }
  std::shared_ptr<NSTextField> questionsTextField() const { return hintTextField(2); }
  std::shared_ptr<NSImageView> whateverImageView() const { return hintImageView(3); }
  std::shared_ptr<NSTextField> whateverTextField() const { return hintTextField(3); }
};
