#include "platform/appkit/testing/ShownTexts.h"

#include "platform/appkit/views/NSView.h"
#include "platform/appkit/views/NSWindow.h"
#include "platform/appkit/views/detail/ViewWidget.h"
#include "platform/appkit/views/detail/WindowHost.h"

#include <QTextDocumentFragment>
#include <QWidget>
#include <QWindow>

namespace ShownTexts {

std::string desktopTitle(const NSWindow& window)
{
  QWidget* top = static_cast<QWidget&>(window.host()).window();
  if (top->windowHandle())
    return top->windowHandle()->title().toStdString();
  // Not yet on the desktop: a window of the same title shows what it would be given.
  QWidget probe;
  probe.setWindowTitle(top->windowTitle());
  probe.winId();
  return probe.windowHandle()->title().toStdString();
}

std::string drawnToolTip(const NSView& view)
{
  const QString tip = view.widget().toolTip();
  if (Qt::mightBeRichText(tip))
    return QTextDocumentFragment::fromHtml(tip).toPlainText().toStdString();
  return tip.toStdString();
}

} // namespace ShownTexts
