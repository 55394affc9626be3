#include "core/mac/ui/views/LayoutConstraintHelpers.h"

#include "platform/appkit/views/NSLayoutConstraint.h"
#include "platform/appkit/views/NSView.h"
#include "platform/foundation/MainThread.h"

#include <algorithm>
#include <cstdio>
#include <initializer_list>
#include <string>
#include <vector>

namespace {

void printLine(const std::string& line)
{
  std::printf("%s\n", line.c_str());
  std::fflush(stdout);
}

bool holds(const NSView& container, const std::shared_ptr<NSView>& view)
{
  const auto& subviews = container.subviews();
  return std::any_of(subviews.begin(), subviews.end(),
                     [&](const std::shared_ptr<NSView>& subview) { return subview->isEqual(view.get()); });
}

void pinEqual(const char* name, const std::shared_ptr<NSView>& subView, const std::shared_ptr<NSView>& mainView,
              std::initializer_list<NSLayoutAttribute> attributes)
{
  assertMainThread(name);
  if (!mainViewContainsSubView(subView, mainView)) {
    printLine(std::string(name) + " - mainView doesn't contain subView");
    return;
  }
  std::vector<std::shared_ptr<NSLayoutConstraint>> constraints;
  for (auto attribute : attributes)
    constraints.push_back(std::make_shared<NSLayoutConstraint>(subView, attribute, NSLayoutRelation::equal, mainView,
                                                               attribute, 1.0, 0.0));
  subView->setTranslatesAutoresizingMaskIntoConstraints(false);
  for (const auto& constraint : constraints)
    mainView->addConstraint(constraint);
}

void pinToSuperview(const char* name, const std::shared_ptr<NSView>& toView, std::initializer_list<const char*> formats)
{
  assertMainThread(name);
  if (!toView->superview()) {
    printLine(std::string(name) + " - toView doesn't have a superview");
    return;
  }
  const NSLayoutConstraint::Views views{{"toView", toView}};
  for (const char* format : formats)
    NSLayoutConstraint::activate(NSLayoutConstraint::constraints(
        format, NSLayoutFormatOptions{NSLayoutFormatOptions::alignAllTop}, {}, views));
}

} // namespace

bool mainViewContainsSubView(const std::shared_ptr<NSView>& subView, const std::shared_ptr<NSView>& mainView)
{
  if (holds(*mainView, subView))
    return true;
  if (mainView->subviews().empty())
    return false;
  return holds(*mainView->subviews().front(), subView);
}

void addFullViewConstraints(const std::shared_ptr<NSView>& subView, const std::shared_ptr<NSView>& mainView)
{
  pinEqual("addFullViewConstraints", subView, mainView,
           {NSLayoutAttribute::leading, NSLayoutAttribute::trailing, NSLayoutAttribute::top, NSLayoutAttribute::bottom});
}

void addTopConstraint(const std::shared_ptr<NSView>& subView, const std::shared_ptr<NSView>& mainView)
{
  pinEqual("addTopConstraint", subView, mainView, {NSLayoutAttribute::top});
}

void addWidthHeightConstraints(const std::shared_ptr<NSView>& subView, const std::shared_ptr<NSView>& mainView)
{
  pinEqual("addWidthHeightConstraints", subView, mainView, {NSLayoutAttribute::width, NSLayoutAttribute::height});
}

void addWidthConstraints(const std::shared_ptr<NSView>& subView, const std::shared_ptr<NSView>& mainView)
{
  pinEqual("addWidthConstraints", subView, mainView, {NSLayoutAttribute::width});
}

void addFullWidthHeightConstraints(const std::shared_ptr<NSView>& toView)
{
  pinToSuperview("addFullWidthHeightConstraints", toView, {"H:|[toView(>=100)]|", "V:|[toView(>=100)]|"});
}

void addFullHorizontalConstraints(const std::shared_ptr<NSView>& toView)
{
  pinToSuperview("addFullHorizontalConstraints", toView, {"H:|[toView(>=100)]|"});
}

void addHorizontalConstraintsAt38(const std::shared_ptr<NSView>& toView)
{
  pinToSuperview("addHorizontalConstraintsAt38", toView, {"H:|[toView(>=38)]|"});
}
