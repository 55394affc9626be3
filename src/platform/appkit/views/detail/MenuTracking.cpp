#include "platform/appkit/views/detail/MenuTracking.h"

#include "platform/appkit/graphics/NSFont.h"
#include "platform/appkit/graphics/NSPlatformSettings.h"
#include "platform/appkit/graphics/detail/Geometry.h"
#include "platform/appkit/graphics/detail/QtFont.h"
#include "platform/appkit/views/NSMenu.h"
#include "platform/appkit/views/NSView.h"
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

// The shortcut column of a desktop menu: "Ctrl+W" after a tab.
QString keyText(const NSMenuItem& item)
{
  if (item.keyEquivalent().empty())
    return {};
  const auto mask = item.keyEquivalentModifierMask();
  QString text;
  if (mask.contains(NSEventModifierFlags::control))
    text += "Meta+";
  if (mask.contains(NSEventModifierFlags::option))
    text += "Alt+";
  if (mask.contains(NSEventModifierFlags::shift))
    text += "Shift+";
  if (mask.contains(NSEventModifierFlags::command))
    text += "Ctrl+";
  const std::string& key = item.keyEquivalent();
  if (key == "\r")
    text += "Return";
  else if (key == "\x1b")
    text += "Esc";
  else
    text += QString::fromStdString(key).toUpper();
  return text;
}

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
      QString text = QString::fromStdString(item->title());
      text.replace('&', "&&");
      if (const QString keys = keyText(*item); !keys.isEmpty())
        text += '\t' + keys;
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
      // Items show their attributed title's font (font names in their own faces).
      if (const auto& attributed = item->attributedTitle(); attributed && attributed->length() > 0) {
        const std::any value = attributed->attribute(NSAttributedString::Key::font, 0);
        if (auto* font = std::any_cast<std::shared_ptr<NSFont>>(&value); font && *font)
          action->setFont(qtFont(**font));
      }
      action->setEnabled(item->isEnabled());
      action->setVisible(!item->isHidden());
      if (item->state() != NSControlStateValue::off) {
        action->setCheckable(true);
        action->setChecked(true);
      }
      if (item->toolTip())
        action->setToolTip(QString::fromStdString(*item->toolTip()));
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
