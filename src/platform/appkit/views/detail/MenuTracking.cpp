#include "platform/appkit/views/detail/MenuTracking.h"

#include "platform/appkit/graphics/NSPlatformSettings.h"
#include "platform/appkit/graphics/detail/Geometry.h"
#include "platform/appkit/views/NSMenu.h"
#include "platform/appkit/views/NSView.h"
#include "platform/appkit/views/detail/MenuPresentation.h"
#include "platform/appkit/views/detail/ViewWidget.h"
#include "platform/foundation/TestHooks.h"

#include <QAction>
#include <QMenu>
#include <QPointer>

#include <vector>

namespace detail::MenuTracking {

namespace {

Source& installedSource()
{
  static Source source;
  return source;
}

int& depth()
{
  static int value = 0;
  return value;
}

struct Depth {
  Depth() { ++depth(); }
  ~Depth() { --depth(); }
};

// Fills a desktop menu from the kit's menu each time it is about to show, after the
// menu validated its items. Chosen items are found again through `shown`.
class LiveMenu {
public:
  explicit LiveMenu(std::vector<std::shared_ptr<NSMenuItem>>& shown) : shown_(shown) {}

  void attach(QMenu& qmenu, const std::shared_ptr<NSMenu>& menu)
  {
    std::weak_ptr<NSMenu> weakMenu = menu;
    QObject::connect(&qmenu, &QMenu::aboutToShow, &qmenu, [this, &qmenu, weakMenu] {
      if (auto model = weakMenu.lock())
        fill(qmenu, *model);
    });
  }

private:
  void fill(QMenu& qmenu, NSMenu& menu)
  {
    for (QAction* action : qmenu.actions())
      if (QMenu* sub = action->menu())
        sub->deleteLater();
    qmenu.clear();
    menu.update();
    qmenu.setToolTipsVisible(true);
    for (const auto& item : menu.items()) {
      if (item->isSeparatorItem()) {
        qmenu.addSeparator()->setVisible(!item->isHidden());
        continue;
      }
      const QString text = MenuPresentation::itemText(*item);
      QAction* action;
      if (auto submenu = item->submenu()) {
        auto* sub = new QMenu(text, &qmenu);
        attach(*sub, submenu);
        action = qmenu.addMenu(sub);
      } else {
        action = qmenu.addAction(text);
        action->setData(QVariant::fromValue(qulonglong(shown_.size())));
        shown_.push_back(item);
      }
      MenuPresentation::present(*action, *item);
    }
  }

  std::vector<std::shared_ptr<NSMenuItem>>& shown_;
};

QPoint globalPosition(const Request& request)
{
  if (request.view) {
    const NSView& view = *request.view;
    const QPointF local = Geometry::widgetPoint(request.location, view.bounds(), view.isFlipped());
    return view.widget().mapToGlobal(local.toPoint());
  }
  return Geometry::qtScreenRect({request.location, NSZeroSize}, NSPlatformSettings::shared().primaryScreenHeight())
      .topLeft()
      .toPoint();
}

std::shared_ptr<NSMenuItem> runLive(const Request& request)
{
  auto menu = std::static_pointer_cast<NSMenu>(request.menu.shared_from_this());
  std::vector<std::shared_ptr<NSMenuItem>> shown;
  LiveMenu live(shown);
  QMenu qmenu(request.view ? request.view->widget().window() : nullptr);
  qmenu.setWindowFlags(Qt::Popup);
  live.attach(qmenu, menu);
  QAction* chosen = qmenu.exec(globalPosition(request));
  if (!chosen || !chosen->data().isValid())
    return nullptr;
  const auto index = chosen->data().toULongLong();
  return index < shown.size() ? shown[index] : nullptr;
}

} // namespace

std::shared_ptr<NSMenuItem> run(const Request& request)
{
  Depth inside;
  if (runContext() == RunContext::live)
    return runLive(request);
  request.menu.update();
  auto& source = installedSource();
  auto answer = source ? source(request) : std::nullopt;
  return answer ? (*answer)(request.menu) : nullptr;
}

bool isTracking() { return depth() > 0; }

void installAnswers(Source source) { installedSource() = std::move(source); }

} // namespace detail::MenuTracking
