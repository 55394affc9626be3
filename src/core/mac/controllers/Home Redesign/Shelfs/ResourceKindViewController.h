#pragma once

#include "core/mac/ui/buttons/BasicButton.h"
#include "core/shared/viewmodels/ResourceKind.h"
#include "platform/appkit/views/NSViewController.h"
#include "platform/appkit/views/weak.h"
#include "platform/reactive/PassthroughSubject.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

class BasicView;
class NSLayoutConstraint;

// A resource-kind chip: an outlined label that takes no focus and does nothing when
// pressed.
class ResourceButton : public BasicButton {
public:
  using BasicButton::BasicButton;

  std::optional<ResourceKind> resourceKind;
};

// The localised name of a kind, as its chip shows it.
std::string resourceKindTitle(ResourceKind kind);

// The row of at most two resource-kind chips of a title, in the kinds' order. A host
// keeps one and calls configureButtons for every title it shows.
class ResourceKindViewController : public NSViewController {
public:
  explicit ResourceKindViewController(const NSCoder& coder) : NSViewController(coder) {}

  void loadView() override;
  void viewDidLoad() override;

  // Puts the row into the container (once per container), shows one chip per kind for
  // one or two kinds and hides the row otherwise. Only when both constraints are
  // given do they receive the row's width and height.
  virtual void configureButtons(const std::shared_ptr<BasicView>& container, const std::vector<ResourceKind>& kinds,
                                const std::shared_ptr<NSLayoutConstraint>& widthConstraint,
                                const std::shared_ptr<NSLayoutConstraint>& heightConstraint);

  std::shared_ptr<BasicView> theView() const { return theView_; }
  std::shared_ptr<ResourceButton> button1() const { return button1_.get(); }
  std::shared_ptr<ResourceButton> button2() const { return button2_.get(); }
  std::shared_ptr<NSLayoutConstraint> button1WidthConstraint() const { return button1WidthConstraint_.get(); }
  std::shared_ptr<NSLayoutConstraint> button1HeightConstraint() const { return button1HeightConstraint_.get(); }
  std::shared_ptr<NSLayoutConstraint> button2WidthConstraint() const { return button2WidthConstraint_.get(); }
  // Nothing is sent on it; hosts may merge it with their own focus events.
  const PassthroughSubject<bool>& focusChange() const { return focusChange_; }

private:
  void configure(ResourceButton& button, NSLayoutConstraint& widthConstraint, ResourceKind kind);

  std::shared_ptr<BasicView> theView_;
  weak<ResourceButton> button1_;
  weak<NSLayoutConstraint> button1WidthConstraint_;
  weak<NSLayoutConstraint> button1HeightConstraint_;
  weak<ResourceButton> button2_;
  weak<NSLayoutConstraint> button2WidthConstraint_;
  PassthroughSubject<bool> focusChange_;
};
