#pragma once

class NSView;
class QImage;
class QPainter;

namespace detail {

class ViewWidget;

// The Gaussian blur a layer's background filters ask for ("CIGaussianBlur", with
// its input radius): what lies behind the view in its window is painted blurred
// before the view paints itself. Only this filter is applied; other background
// filters are carried and ignored.
class BackdropBlur {
public:
  // The blur radius the view's layer asks for; 0 for none.
  static double radius(const NSView& view);
  // Paints the blurred backdrop of the widget's view.
  static void paint(QPainter& painter, ViewWidget& widget, double radius);
  // While a backdrop is being rendered, the blurred view and its subviews stay out of it.
  static bool isExcluded(const NSView& view);
  // A Gaussian blur of that standard deviation in pixels, as three box blurs.
  static void blur(QImage& image, double sigma);
};

} // namespace detail
