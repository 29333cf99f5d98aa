#pragma once

#include <QDBusConnection>
#include <QObject>
#include <QString>
#include <functional>
#include <map>
#include <vector>

namespace zeph {

// Notifications through the desktop's notification service
// (org.freedesktop.Notifications on the session bus). Every call is
// asynchronous: a service that is slow or absent never holds up the
// program, and its absence shows in `failed`, where the caller falls back
// to the tray balloon.
class TDesktopNotifications final : public QObject {
  Q_OBJECT
 public:
  explicit TDesktopNotifications(QDBusConnection bus = QDBusConnection::sessionBus(),
                                 QString app_id = QStringLiteral("org.zephlora.Zephlora"));
  ~TDesktopNotifications() override;

  // Shows a notification for `milliseconds`; `clicked` runs when the user
  // activates it, `failed` (at once or later) when no service took it. The
  // texts are plain text, peers' text among them: no markup of theirs is
  // honoured.
  void Notify(const QString& title, const QString& text, int milliseconds, std::function<void()> clicked,
              std::function<void()> failed);
  // Takes back every notification still shown.
  void CloseAll();

 private slots:
  void OnActionInvoked(uint id, const QString& action);
  void OnNotificationClosed(uint id, uint reason);

 private:
  struct TRequest {
    QString title;
    QString text;
    int milliseconds;
    std::function<void()> clicked;
    std::function<void()> failed;
  };
  void Send(TRequest request);
  void CapabilitiesKnown(bool body_markup);

  QDBusConnection bus_;
  QString app_id_;
  // Until the service has said whether it reads markup, requests wait.
  bool capabilities_known_ = false;
  bool body_markup_ = false;
  std::vector<TRequest> waiting_;
  std::map<uint, std::function<void()>> clicked_;
};

}  // namespace zeph
