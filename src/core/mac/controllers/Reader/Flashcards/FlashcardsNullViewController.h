#pragma once

#include "core/mac/ui/controllers/IllustratedHintsViewController.h"

#include <memory>

// What the flashcards tab shows while the book has no decks: a heading saying what
// flashcards are for and three ways to make a card, each an icon and a sentence.
class FlashcardsNullViewController : public IllustratedHintsViewController {
public:
  explicit FlashcardsNullViewController(const NSCoder& coder) : IllustratedHintsViewController(coder, 3) {}

  void viewDidLoad() override;

  std::shared_ptr<NSImageView> copyImageView() const { return hintImageView(0); }
  std::shared_ptr<NSTextField> copyTextField() const { return hintTextField(0); }
  std::shared_ptr<NSImageView> hoverImageView() const { return hintImageView(1); }
  std::shared_ptr<NSTextField> hoverTextField() const { return hintTextField(1); }
  std::shared_ptr<NSImageView> selectImageView() const { return hintImageView(2); }
  std::shared_ptr<NSTextField> selectTextField() const { return hintTextField(2); }
};
