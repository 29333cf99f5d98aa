#include "platform/qt/single_instance.h"

#include <QCryptographicHash>
#include <QLocalServer>
#include <QLocalSocket>

namespace zeph {
namespace {

constexpr const char* kActivateMessage = "Zephlora2Activate";
constexpr const char* kLinkMessage = "Zephlora2Link ";
constexpr int kConnectWaitMs = 1000;
// Lines of a later copy: a request and a few links, never more.
constexpr qint64 kMaxReceivedBytes = 64 * 1024;

// Local socket names become file names; keep them to safe characters.
QString SocketName(const std::string& instance_name) {
  QByteArray digest = QCryptographicHash::hash(QByteArray::fromStdString(instance_name), QCryptographicHash::Md5);
  return QStringLiteral("zephlora-") + QString::fromLatin1(digest.toHex());
}

}  // namespace

std::string InstanceName(const std::string& user_name, const std::string& application_folder) {
  QByteArray folder = QString::fromStdString(application_folder).toLower().toUtf8();
  QByteArray digest = QCryptographicHash::hash(folder, QCryptographicHash::Md5).toHex();
  return "Zephlora2MainWindow " + user_name + " " + digest.toStdString();
}

TSingleInstance::TSingleInstance(std::string instance_name) : name_(std::move(instance_name)) {}

TSingleInstance::~TSingleInstance() = default;

bool TSingleInstance::Acquire() {
  if (HandOver({})) return false;
  Listen();
  return true;
}

bool TSingleInstance::HandOverLinks(const std::vector<std::string>& links) {
  std::vector<std::string> lines;
  for (const std::string& link : links) lines.push_back(kLinkMessage + link);
  return HandOver(lines);
}

bool TSingleInstance::HandOver(const std::vector<std::string>& lines) {
  QLocalSocket other;
  other.connectToServer(SocketName(name_));
  if (!other.waitForConnected(kConnectWaitMs)) return false;
  // The links first: the copy comes forward showing what they opened.
  for (const std::string& line : lines) other.write(QByteArray::fromStdString(line + "\n"));
  other.write(QByteArray(kActivateMessage) + "\n");
  other.waitForBytesWritten(kConnectWaitMs);
  other.disconnectFromServer();
  return true;
}

void TSingleInstance::Listen() {
  if (server_) return;
  QString name = SocketName(name_);
  QLocalSocket other;
  other.connectToServer(name);
  if (other.waitForConnected(kConnectWaitMs)) return;
  // Nobody answers: a socket file left by a crashed copy is stale.
  QLocalServer::removeServer(name);
  server_ = std::make_unique<QLocalServer>();
  server_->setSocketOptions(QLocalServer::UserAccessOption);
  if (!server_->listen(name)) return;  // no guard, but never refuse to start
  connect(server_.get(), &QLocalServer::newConnection, this, [this] {
    while (QLocalSocket* peer = server_->nextPendingConnection()) {
      auto read_lines = [this, peer] {
        while (peer->canReadLine()) Receive(peer->readLine().trimmed());
        if (peer->bytesAvailable() > kMaxReceivedBytes) peer->abort();
      };
      connect(peer, &QLocalSocket::readyRead, this, read_lines);
      // An older copy writes its request without an end of line.
      connect(peer, &QLocalSocket::disconnected, this, [this, peer, read_lines] {
        read_lines();
        Receive(peer->readAll().trimmed());
        peer->deleteLater();
      });
    }
  });
}

void TSingleInstance::Receive(const QByteArray& line) {
  if (line == kActivateMessage) {
    if (on_activate) on_activate();
  } else if (line.startsWith(kLinkMessage)) {
    if (on_link) on_link(line.mid(static_cast<int>(std::string_view(kLinkMessage).size())).toStdString());
  }
}

}  // namespace zeph
