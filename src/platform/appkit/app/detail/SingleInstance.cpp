#include "platform/appkit/app/detail/SingleInstance.h"

#include "platform/foundation/Bundle.h"
#include "platform/foundation/MainScheduler.h"
#include "platform/foundation/URL.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QPointer>
#include <QStandardPaths>

#include <cstdio>
#include <cstdlib>
#include <optional>

#include <sys/socket.h>
#include <unistd.h>

namespace detail {

namespace {

constexpr int connectTimeoutMs = 2000;
constexpr int answerTimeoutMs = 10000;
constexpr int lockTimeoutMs = 5000;
// A client that has not sent its whole message by then is dropped.
constexpr double clientTimeLimit = 5.0;
constexpr int maximumEntries = 4096;

} // namespace

std::string SingleInstance::encode(const LaunchArguments& documents)
{
  QJsonArray files;
  for (const auto& file : documents.files)
    files.append(QString::fromStdString(file));
  QJsonArray urls;
  for (const auto& url : documents.urls)
    urls.append(QString::fromStdString(url));
  QJsonObject message{{"files", files}, {"urls", urls}};
  return (QJsonDocument(message).toJson(QJsonDocument::Compact) + '\n').toStdString();
}

std::optional<LaunchArguments> SingleInstance::decode(std::string_view line)
{
  QJsonParseError error;
  const QJsonDocument document =
      QJsonDocument::fromJson(QByteArray(line.data(), static_cast<qsizetype>(line.size())), &error);
  if (error.error != QJsonParseError::NoError || !document.isObject())
    return std::nullopt;
  const QJsonObject object = document.object();
  if (!object.value("files").isArray() || !object.value("urls").isArray())
    return std::nullopt;
  const QJsonArray files = object.value("files").toArray();
  const QJsonArray urls = object.value("urls").toArray();
  if (files.size() + urls.size() > maximumEntries)
    return std::nullopt;
  LaunchArguments documents;
  for (const auto& value : files) {
    if (!value.isString())
      return std::nullopt;
    const std::string file = value.toString().toStdString();
    if (file.rfind("unmount:", 0) != 0 && !QDir::isAbsolutePath(QString::fromStdString(file)))
      return std::nullopt;
    documents.files.push_back(file);
  }
  for (const auto& value : urls) {
    if (!value.isString())
      return std::nullopt;
    auto url = URL::parse(value.toString().toStdString());
    if (!url)
      return std::nullopt;
    documents.urls.push_back(url->absoluteString());
  }
  return documents;
}

namespace {

// Only processes of this user may talk to the instance, and only its own instance
// may be talked to.
bool sameUser(qintptr descriptor)
{
  ucred credentials{};
  socklen_t length = sizeof credentials;
  if (getsockopt(int(descriptor), SOL_SOCKET, SO_PEERCRED, &credentials, &length) != 0)
    return false;
  return credentials.uid == geteuid();
}

} // namespace

struct SingleInstance::Server {
  QLocalServer server;
  Receiver receiver;
};

SingleInstance::SingleInstance() = default;

SingleInstance::~SingleInstance()
{
  if (server_)
    server_->server.close();
}

std::string SingleInstance::socketPath(const std::string& identifier)
{
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  QString folder = runtime && *runtime && QDir::isAbsolutePath(QString::fromLocal8Bit(runtime))
                       ? QString::fromLocal8Bit(runtime)
                       : QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
  QString name = QString::fromStdString(identifier);
  name.replace('/', '_');
  return QDir(folder).filePath(name + ".instance").toStdString();
}

SingleInstance::Forwarded SingleInstance::forward(const std::string& socketPath, const LaunchArguments& documents)
{
  QLocalSocket socket;
  socket.connectToServer(QString::fromStdString(socketPath));
  if (!socket.waitForConnected(connectTimeoutMs) || !sameUser(socket.socketDescriptor()))
    return Forwarded::noInstance;
  socket.write(QByteArray::fromStdString(encode(documents)));
  if (!socket.waitForBytesWritten(connectTimeoutMs))
    return Forwarded::noAnswer;
  QByteArray answer;
  const QDeadlineTimer deadline(answerTimeoutMs);
  while (!answer.contains('\n') && answer.size() < 64) {
    if (!socket.waitForReadyRead(int(deadline.remainingTime())))
      break;
    answer += socket.readAll();
  }
  return answer.startsWith("ok\n") ? Forwarded::delivered : Forwarded::noAnswer;
}

bool SingleInstance::listen(const std::string& socketPath, Receiver receiver)
{
  server_ = std::make_unique<Server>();
  server_->receiver = std::move(receiver);
  QLocalServer& server = server_->server;
  server.setSocketOptions(QLocalServer::UserAccessOption);
  const QString path = QString::fromStdString(socketPath);
  if (!server.listen(path)) {
    // Nobody answered there (the caller asked first): a socket left by a dead instance.
    QLocalServer::removeServer(path);
    if (!server.listen(path)) {
      std::fprintf(stderr, "Cannot listen for later starts at %s: %s\n", socketPath.c_str(),
                   server.errorString().toLocal8Bit().constData());
      server_.reset();
      return false;
    }
  }
  // A clean end takes the socket away; after a crash the next start replaces it.
  QObject::connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, &server,
                   [&server] { server.close(); });
  Server* state = server_.get();
  QObject::connect(&server, &QLocalServer::newConnection, &server, [state] {
    while (QLocalSocket* socket = state->server.nextPendingConnection()) {
      QObject::connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
      if (!sameUser(socket->socketDescriptor())) {
        std::fprintf(stderr, "A process of another user tried to hand documents over; refused\n");
        socket->abort();
        socket->deleteLater();
        continue;
      }
      QPointer<QLocalSocket> guard(socket);
      MainScheduler::main().schedule(clientTimeLimit, [guard] {
        if (guard && guard->state() == QLocalSocket::ConnectedState && !guard->property("answered").toBool())
          guard->abort();
      });
      auto buffer = std::make_shared<QByteArray>();
      QObject::connect(socket, &QLocalSocket::readyRead, socket, [socket, buffer, state] {
        if (socket->property("answered").toBool())
          return;
        *buffer += socket->readAll();
        const auto end = buffer->indexOf('\n');
        if (end < 0 && buffer->size() <= maximumMessage)
          return;
        socket->setProperty("answered", true);
        std::optional<LaunchArguments> documents;
        if (end >= 0 && end <= maximumMessage)
          documents = decode(std::string_view(buffer->constData(), static_cast<std::size_t>(end)));
        socket->write(documents ? "ok\n" : "error\n");
        socket->flush();
        socket->disconnectFromServer();
        if (!documents) {
          std::fprintf(stderr, "A later start sent a message that is not a list of documents; ignored\n");
          return;
        }
        state->receiver(documents->handedOver(Bundle::main().urlSchemes()));
      });
    }
  });
  return true;
}

bool SingleInstance::handOver(const std::string& identifier, const LaunchArguments& documents, SingleInstance& self,
                              Receiver receiver, int& exitCode)
{
  const std::string path = socketPath(identifier);
  // Two starts at the same moment: one listens, the other hands over.
  QLockFile lock(QString::fromStdString(path) + ".lock");
  const bool locked = lock.tryLock(lockTimeoutMs);
  switch (forward(path, documents)) {
  case Forwarded::delivered:
    exitCode = 0;
    return true;
  case Forwarded::noAnswer:
    std::fprintf(stderr, "The running instance did not answer; start it again later.\n");
    exitCode = 1;
    return true;
  case Forwarded::noInstance:
    break;
  }
  if (locked)
    self.listen(path, std::move(receiver));
  return false;
}

} // namespace detail
