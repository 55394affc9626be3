#pragma once

#include <memory>

class CGContext;
class NSGraphicsContext;

// NSGraphicsContext(cgContext:flipped:), the platform's graphicsContextWithCGContext:
// flipped:. A context over a Core Graphics context (a bitmap's), so that the kit's
// drawing (text, images, paths) goes into it once it is made current. `flipped` tells the
// kit that y grows downward; the context's transform is left as it is. The context keeps
// the Core Graphics context alive.
std::shared_ptr<NSGraphicsContext> NSGraphicsContextWithCGContext(std::shared_ptr<CGContext> cgContext, bool flipped);
