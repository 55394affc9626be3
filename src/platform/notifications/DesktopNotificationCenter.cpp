// The live notification centre: the desktop notification service on the session bus,
// reached with asynchronous calls only.
#include "platform/notifications/UNUserNotificationCenter.h"

#include "platform/foundation/Bundle.h"
#include "platform/foundation/MainThread.h"
#include "platform/foundation/TestHooks.h"
#include "platform/notifications/NotificationBody.h"
#include "platform/notifications/RecordingNotificationCenter.h"

#include <QApplication>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusInterface>
#include <QDBusMetaType>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QGuiApplication>
#include <QImage>

#include <map>

namespace {

const char* const service = "org.freedesktop.Notifications";
const char* const path = "/org/freedesktop/Notifications";

// The "image-data" hint: raw RGBA rows, so the desktop needs no file.
struct NotificationImage {
  int width = 0;
  int height = 0;
  int rowStride = 0;
  bool hasAlpha = true;
  int bitsPerSample = 8;
  int channels = 4;
  QByteArray data;
};

} // namespace

Q_DECLARE_METATYPE(NotificationImage)

QDBusArgument& operator<<(QDBusArgument& argument, const NotificationImage& image)
{
  argument.beginStructure();
  argument << image.width << image.height << image.rowStride << image.hasAlpha << image.bitsPerSample << image.channels
           << image.data;
  argument.endStructure();
  return argument;
}

const QDBusArgument& operator>>(const QDBusArgument& argument, NotificationImage& image)
{
  argument.beginStructure();
  argument >> image.width >> image.height >> image.rowStride >> image.hasAlpha >> image.bitsPerSample >> image.channels >>
      image.data;
  argument.endStructure();
  return argument;
}

class DesktopNotificationCenter : public QObject, public UNUserNotificationCenter {
  Q_OBJECT
public:
  DesktopNotificationCenter()
  {
    qDBusRegisterMetaType<NotificationImage>();
    auto bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
      return;
    bus.connect(service, path, service, QStringLiteral("ActionInvoked"), this, SLOT(actionInvoked(uint, QString)));
    bus.connect(service, path, service, QStringLiteral("NotificationClosed"), this, SLOT(notificationClosed(uint, uint)));
  }

  Task<bool> requestAuthorization(unsigned) override
  {
    assertMainThread("UNUserNotificationCenter::requestAuthorization");
    struct Capabilities {
      bool answered = false;
      QStringList names;
      bool await_ready() const { return false; }
      void await_suspend(std::coroutine_handle<> coroutine)
      {
        TaskContinuation continuation(coroutine);
        auto bus = QDBusConnection::sessionBus();
        if (!bus.isConnected()) {
          continuation.resume();
          return;
        }
        QDBusMessage call = QDBusMessage::createMethodCall(service, path, service, QStringLiteral("GetCapabilities"));
        auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(call, 5000));
        QObject::connect(watcher, &QDBusPendingCallWatcher::finished, watcher, [this, continuation](QDBusPendingCallWatcher* w) {
          QDBusPendingReply<QStringList> reply = *w;
          answered = !reply.isError();
          if (answered)
            names = reply.value();
          w->deleteLater();
          continuation.resume();
        });
      }
      bool await_resume() const { return answered; }
    };
    Capabilities capabilities;
    const bool granted = co_await capabilities;
    authorized_ = granted;
    bodyMarkup_ = capabilities.names.contains(QStringLiteral("body-markup"));
    co_return granted;
  }

protected:
  bool isFrontmost() const override { return QGuiApplication::applicationState() == Qt::ApplicationActive; }
  void playSound() override { QApplication::beep(); }

  void post(const UNNotificationRequest& request, const std::optional<Data>& picture) override
  {
    auto bus = QDBusConnection::sessionBus();
    if (!authorized_ || !bus.isConnected())
      return;
    QStringList actions;
    if (const auto* found = category(request.content.categoryIdentifier); found && !found->actions.empty()) {
      actions << QStringLiteral("default") << QString();
      for (const auto& action : found->actions)
        actions << QString::fromStdString(action.identifier) << QString::fromStdString(action.title);
    }
    QVariantMap hints;
    if (!request.content.categoryIdentifier.empty())
      hints.insert(QStringLiteral("category"), QString::fromStdString(request.content.categoryIdentifier));
    if (request.content.sound)
      hints.insert(QStringLiteral("sound-name"), QStringLiteral("message-new-instant"));
    if (picture) {
      QImage image = QImage::fromData(picture->data(), static_cast<int>(picture->size()), "PNG")
                         .convertToFormat(QImage::Format_RGBA8888);
      if (!image.isNull()) {
        NotificationImage hint;
        hint.width = image.width();
        hint.height = image.height();
        hint.rowStride = static_cast<int>(image.bytesPerLine());
        hint.data = QByteArray(reinterpret_cast<const char*>(image.constBits()), static_cast<qsizetype>(image.sizeInBytes()));
        hints.insert(QStringLiteral("image-data"), QVariant::fromValue(hint));
      }
    }
    QDBusMessage call = QDBusMessage::createMethodCall(service, path, service, QStringLiteral("Notify"));
    const std::string body = desktopNotificationBody(request.content.body, bodyMarkup_);
    call << QString::fromStdString(Bundle::main().bundleName()) << 0u << QString()
         << QString::fromStdString(request.content.title) << QString::fromStdString(body) << actions << hints << -1;
    auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(call), this);
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, request](QDBusPendingCallWatcher* w) {
      QDBusPendingReply<uint> reply = *w;
      w->deleteLater();
      if (!reply.isError())
        shown_.insert_or_assign(reply.value(), request);
    });
  }

private Q_SLOTS:
  void actionInvoked(uint id, const QString& key)
  {
    const auto found = shown_.find(id);
    if (found == shown_.end())
      return;
    respond(found->second, key == QLatin1String("default") ? UNNotificationDefaultActionIdentifier : key.toStdString());
  }
  void notificationClosed(uint id, uint) { shown_.erase(id); }

private:
  bool authorized_ = false;
  // Whether the service reads markup in bodies.
  bool bodyMarkup_ = false;
  std::map<uint, UNNotificationRequest> shown_;
};

UNUserNotificationCenter& UNUserNotificationCenter::current()
{
  if (runContext() == RunContext::test)
    return RecordingNotificationCenter::shared();
  static DesktopNotificationCenter* center = new DesktopNotificationCenter();
  return *center;
}

#include "DesktopNotificationCenter.moc"
