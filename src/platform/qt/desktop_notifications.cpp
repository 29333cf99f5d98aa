/*
 * Shows desktop notifications through the D-Bus notification service. The constructor asks for the
 * service's capabilities without blocking; Notify queues requests in waiting_ until the answer
 * arrives, and CapabilitiesKnown then sends them in order. Each notification sent with a click
 * callback keeps it in clicked_ under the id the service returned, until its default action is
 * invoked, the service reports it closed, or CloseAll removes it.
 */
#include "platform/qt/desktop_notifications.h"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QStringList>
#include <QVariantMap>

namespace zeph {
namespace {

const QString kService = QStringLiteral("org.freedesktop.Notifications");
const QString kPath = QStringLiteral("/org/freedesktop/Notifications");
const QString kInterface = QStringLiteral("org.freedesktop.Notifications");
const QString kDefaultAction = QStringLiteral("default");

// Every call goes to the same service, object path and interface.
QDBusMessage Call(const QString& method) { return QDBusMessage::createMethodCall(kService, kPath, kInterface, method); }

}  // namespace

TDesktopNotifications::TDesktopNotifications(QDBusConnection bus, QString app_id)
    : bus_(std::move(bus)), app_id_(std::move(app_id)) {
  // With no bus nothing will answer, so requests go straight to Send, which calls failed.
  if (!bus_.isConnected()) {
    capabilities_known_ = true;
    return;
  }
  // The two service signals reach the slots by their Qt signatures.
  bus_.connect(kService, kPath, kInterface, QStringLiteral("ActionInvoked"), this,
               SLOT(OnActionInvoked(uint, QString)));
  bus_.connect(kService, kPath, kInterface, QStringLiteral("NotificationClosed"), this,
               SLOT(OnNotificationClosed(uint, uint)));
  // A service that reads markup in the body would take a peer's "<" for a
  // tag: such a service gets the text escaped.
  auto* watcher = new QDBusPendingCallWatcher(bus_.asyncCall(Call(QStringLiteral("GetCapabilities"))), this);
  connect(watcher, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher* call) {
    QDBusPendingReply<QStringList> reply = *call;
    call->deleteLater();
    // An error reply or a missing service counts as no markup and still releases the queue.
    CapabilitiesKnown(reply.isValid() && reply.value().contains(QStringLiteral("body-markup")));
  });
}

TDesktopNotifications::~TDesktopNotifications() = default;

void TDesktopNotifications::CapabilitiesKnown(bool body_markup) {
  capabilities_known_ = true;
  body_markup_ = body_markup;
  // The queue is moved out first, so waiting_ ends up empty and requests go out in the order
  // Notify got them.
  std::vector<TRequest> waiting = std::move(waiting_);
  for (TRequest& request : waiting) Send(std::move(request));
}

void TDesktopNotifications::Notify(const QString& title, const QString& text, int milliseconds,
                                   std::function<void()> clicked, std::function<void()> failed) {
  TRequest request{title, text, milliseconds, std::move(clicked), std::move(failed)};
  // Before the capabilities are known the body cannot be escaped correctly, so the request waits.
  if (capabilities_known_) {
    Send(std::move(request));
  } else {
    waiting_.push_back(std::move(request));
  }
}

void TDesktopNotifications::Send(TRequest request) {
  if (!bus_.isConnected()) {
    if (request.failed) request.failed();
    return;
  }
  QVariantMap hints;
  // desktop-entry ties the notification to the application's desktop entry.
  hints.insert(QStringLiteral("desktop-entry"), app_id_);
  hints.insert(QStringLiteral("category"), QStringLiteral("im.received"));
  QDBusMessage message = Call(QStringLiteral("Notify"));
  // Arguments in the service's order: application name, 0 for a new notification, icon, summary,
  // body, action key and label pairs, hints and timeout; the body is escaped only for a markup
  // service, so "<" becomes "&lt;".
  message << QStringLiteral("Zephlora") << uint(0) << app_id_ << request.title
          << (body_markup_ ? request.text.toHtmlEscaped() : request.text)
          << QStringList{kDefaultAction, QString::fromUtf8("表示")} << hints << request.milliseconds;
  // The watcher is a child of this object and deletes itself when the reply arrives.
  auto* watcher = new QDBusPendingCallWatcher(bus_.asyncCall(message), this);
  connect(watcher, &QDBusPendingCallWatcher::finished, this,
          [this, clicked = std::move(request.clicked), failed = std::move(request.failed)](
              QDBusPendingCallWatcher* call) {
            QDBusPendingReply<uint> reply = *call;
            call->deleteLater();
            // A failed call reports through failed; a success without a click callback stores
            // nothing, so CloseAll will not close it.
            if (!reply.isValid()) {
              if (failed) failed();
            } else if (clicked) {
              // The service's id is the key that ActionInvoked and NotificationClosed use later.
              clicked_[reply.value()] = clicked;
            }
          });
}

// Queued requests are dropped without calling failed, and only notifications with a stored click
// callback are asked to close; the replies are not awaited.
void TDesktopNotifications::CloseAll() {
  waiting_.clear();
  for (const auto& [id, clicked] : clicked_) {
    QDBusMessage message = Call(QStringLiteral("CloseNotification"));
    message << id;
    bus_.asyncCall(message);
  }
  clicked_.clear();
}

void TDesktopNotifications::OnActionInvoked(uint id, const QString& action) {
  auto it = clicked_.find(id);
  // Unknown ids and any action but the default one are ignored, and the entry stays.
  if (it == clicked_.end() || action != kDefaultAction) return;
  // The callback is taken out and its entry erased before it runs, so it can call Notify or
  // CloseAll safely.
  std::function<void()> clicked = std::move(it->second);
  clicked_.erase(it);
  clicked();
}

// Any close, whatever the reason, drops the callback; an unknown id does nothing.
void TDesktopNotifications::OnNotificationClosed(uint id, uint reason) { clicked_.erase(id); }

}  // namespace zeph
