#pragma once

#include <functional>
#include <memory>

class NSView;
class NSViewController;

// Places the child under the parent and its view into the container, and answers the
// child. Replacing the one view the container shows cross-fades over 2.0 s: the old
// view leaves at once and the new one fades in. Otherwise the container's views make
// way for the child's, which is pinned to the edges (at least 100 x 100 points). The
// previous controller leaves its parent unless it is the child again. Main thread.
std::shared_ptr<NSViewController> embedChildViewController(const std::shared_ptr<NSViewController>& child,
                                                           const std::shared_ptr<NSViewController>& parent,
                                                           const std::shared_ptr<NSView>& container,
                                                           const std::shared_ptr<NSViewController>& previous,
                                                           const std::function<void()>& completion = {});
