#include "platform/appkit/views/detail/TabBarAccessibility.h"

#include "platform/appkit/views/NSWindow.h"
#include "platform/appkit/views/detail/TabFrame.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QPointer>

#include <any>
#include <vector>

namespace detail {

namespace {

class TabElement final : public QAccessibleInterface, public QAccessibleActionInterface {
public:
  TabElement(TabBar* bar, int index) : bar_(bar), index_(index) {}

  bool isValid() const override { return bar_ && std::size_t(index_) < bar_->tabCount(); }
  QObject* object() const override { return nullptr; }
  QWindow* window() const override { return bar_ ? bar_->window()->windowHandle() : nullptr; }
  QAccessibleInterface* childAt(int, int) const override { return nullptr; }
  QAccessibleInterface* parent() const override { return QAccessible::queryAccessibleInterface(bar_.data()); }
  QAccessibleInterface* child(int) const override { return nullptr; }
  int childCount() const override { return 0; }
  int indexOfChild(const QAccessibleInterface*) const override { return -1; }
  QString text(QAccessible::Text kind) const override
  {
    if (kind != QAccessible::Name || !isValid())
      return {};
    const auto window = bar_->tabWindow(std::size_t(index_));
    return window ? QString::fromStdString(window->title()) : QString();
  }
  void setText(QAccessible::Text, const QString&) override {}
  QRect rect() const override
  {
    if (!isValid())
      return {};
    const QRect tab = bar_->tabRect(std::size_t(index_));
    return {bar_->mapToGlobal(tab.topLeft()), tab.size()};
  }
  QAccessible::Role role() const override { return QAccessible::PageTab; }
  QAccessible::State state() const override
  {
    QAccessible::State state;
    state.selectable = true;
    state.selected = isValid() && bar_->isSelectedTab(std::size_t(index_));
    state.invisible = !bar_ || !bar_->isVisible();
    return state;
  }
  void* interface_cast(QAccessible::InterfaceType type) override
  {
    return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this) : nullptr;
  }

  QStringList actionNames() const override { return {pressAction()}; }
  void doAction(const QString& action) override
  {
    if (action != pressAction() || !isValid())
      return;
    if (const auto window = bar_->tabWindow(std::size_t(index_)))
      window->makeKeyAndOrderFront(std::any());
  }
  QStringList keyBindingsForAction(const QString&) const override { return {}; }

private:
  QPointer<TabBar> bar_;
  int index_;
};

class TabBarElement final : public QAccessibleWidget {
public:
  // The tabs' elements belong to Qt's registry, which deletes them at the end; one
  // whose bar went answers as invalid.
  explicit TabBarElement(TabBar* bar) : QAccessibleWidget(bar, QAccessible::PageTabList, QStringLiteral("Tabs")) {}

  int childCount() const override { return int(bar().tabCount()); }

  QAccessibleInterface* child(int index) const override
  {
    if (index < 0 || index >= childCount())
      return nullptr;
    while (int(tabs_.size()) <= index)
      tabs_.push_back(QAccessible::registerAccessibleInterface(new TabElement(&bar(), int(tabs_.size()))));
    return QAccessible::accessibleInterface(tabs_[std::size_t(index)]);
  }

  int indexOfChild(const QAccessibleInterface* child) const override
  {
    for (std::size_t i = 0; i < tabs_.size(); ++i)
      if (QAccessible::accessibleInterface(tabs_[i]) == child)
        return int(i) < childCount() ? int(i) : -1;
    return -1;
  }

  QAccessibleInterface* childAt(int x, int y) const override
  {
    const auto at = bar().tabAt(bar().mapFromGlobal(QPoint(x, y)));
    return at ? child(int(*at)) : nullptr;
  }

private:
  TabBar& bar() const { return *static_cast<TabBar*>(widget()); }

  mutable std::vector<QAccessible::Id> tabs_;
};

QAccessibleInterface* factory(const QString&, QObject* object)
{
  if (auto* bar = TabBar::of(object))
    return new TabBarElement(bar);
  return nullptr;
}

} // namespace

void installTabBarAccessibility()
{
  static const bool installed = [] {
    QAccessible::installFactory(&factory);
    return true;
  }();
  (void)installed;
}

} // namespace detail
