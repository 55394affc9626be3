#pragma once

#include "platform/appkit/graphics/AppKitTypes.h"

#include <memory>

class BasicButton;
class BasicView;
class NSAttributedString;
class NSImageView;
class NSLayoutConstraint;
class NSScrollView;
class NSTextField;
class NSView;

// The pieces the Highlights & Notes empty screens are built of, each pinned to the
// screen's content column so that its text is measured at the width it is shown.
namespace emptyscreen {

// The root, a scroll view filling it and the flipped content view, whose height
// constraint the screen sets at each layout.
struct Frame {
  std::shared_ptr<BasicView> root;
  std::shared_ptr<NSScrollView> scroll;
  std::shared_ptr<BasicView> inner;
  std::shared_ptr<NSLayoutConstraint> innerHeight;
};
Frame makeFrame();

// A wrapping text field at `leading` from the content's left and `trailing` from its
// right, `gap` below `above` (the content's top when none), with its height constraint.
std::shared_ptr<NSLayoutConstraint> place(NSView& inner, const std::shared_ptr<NSView>& view,
                                          const std::shared_ptr<NSView>& above, CGFloat gap, CGFloat leading,
                                          CGFloat trailing, CGFloat height);
// A step of a guide: a 25-point picture before a text measured at width − 93.
std::shared_ptr<NSLayoutConstraint> placeStep(NSView& inner, const std::shared_ptr<NSImageView>& image,
                                              const std::shared_ptr<NSTextField>& text,
                                              const std::shared_ptr<NSView>& above);

// The bordered Study Tip box: its picture on a coloured backing, its heading and its
// text button, both measured at width − 130.
struct StudyTip {
  std::shared_ptr<BasicView> box;
  std::shared_ptr<BasicView> imageBackground;
  std::shared_ptr<NSImageView> image;
  std::shared_ptr<NSTextField> header;
  std::shared_ptr<NSLayoutConstraint> headerHeight;
  std::shared_ptr<BasicButton> button;
  std::shared_ptr<NSLayoutConstraint> buttonHeight;
};
StudyTip placeStudyTip(NSView& inner, const std::shared_ptr<NSView>& above);

// The measured height of a field's text, or of a button's title, at the width.
CGFloat measure(const NSTextField& field, CGFloat width);
CGFloat measure(const BasicButton& button, CGFloat width);
void setConstant(NSLayoutConstraint& constraint, CGFloat value);

} // namespace emptyscreen
