#pragma once

#include <functional>

// The scale of fixed-layout pages: what is shown at once (a page or a spread of two) is
// drawn at `scale` times its size in points, 0.5 to 4.0. Fitting to the width or the
// height picks the scale that makes it fill the view that way, and holds while the view
// or the page changes size, until a scale is set explicitly. Main thread only.
class FixedLayoutScale {
public:
  static constexpr double minScale = 0.5;
  static constexpr double maxScale = 4.0;

  struct Size {
    double width = 0;
    double height = 0;
  };
  enum class Fit { none, width, height };

  // Told of the scale and whether the content then fits the view entirely, after each
  // explicit change (a scale, a fit) and whenever either changes with the view or the
  // content.
  using ScaleDidChange = std::function<void(double scale, bool isZoomedOut)>;

  static double clamp(double scale);
  // The scale at which `content` fills `view` across (width) or down (height),
  // clamped; 1 for an empty view or content, or Fit::none.
  static double fitScale(Fit fit, Size view, Size content);

  void setScaleDidChange(ScaleDidChange scaleDidChange);

  // The room the pages are shown in, and the size at scale 1 of what is shown at once.
  void setViewSize(Size view);
  void setContentSize(Size content);
  Size viewSize() const { return view_; }
  Size contentSize() const { return content_; }

  double scale() const { return scale_; }
  // Clamps, and ends a fit (also when the value is the current scale).
  void setScale(double scale);
  void fitToWidth();
  void fitToHeight();
  Fit fit() const { return fit_; }
  bool isFitToWidth() const { return fit_ == Fit::width; }
  bool isFitToHeight() const { return fit_ == Fit::height; }
  // The content at the current scale fits the view entirely.
  bool isZoomedOut() const;

private:
  void refit();
  void report(bool always);

  ScaleDidChange scaleDidChange_;
  Size view_;
  Size content_;
  double scale_ = 1.0;
  Fit fit_ = Fit::none;
  double reportedScale_ = -1;
  bool reportedZoomedOut_ = false;
};
