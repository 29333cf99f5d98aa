// Desktop notifications over a private D-Bus session bus with a stand-in
// notification service: what reaches the service, clicks coming back, and
// the fallback when no service answers.
#include "platform/qt/desktop_notifications.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDBusArgument>
#include <QDBusMetaType>
#include <QDBusMessage>
#include <QDBusVirtualObject>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QStringList>
#include <QVariantMap>
#include <functional>

#include "support/child_process.h"
#include "support/prerequisite.h"
#include "support/temp_dir.h"

namespace zeph {
namespace {

const QString kService = QStringLiteral("org.freedesktop.Notifications");
const QString kPath = QStringLiteral("/org/freedesktop/Notifications");

// Runs the Qt event loop in 20 ms slices until done holds or the timeout passes, because D-Bus
// replies and signals arrive only as processed events. The final check decides the result.
bool WaitFor(const std::function<bool()>& done, int timeout_ms = 5000) {
  QElapsedTimer clock;
  clock.start();
  while (!done() && clock.elapsed() < timeout_ms) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  return done();
}

// The desktop's side: answers GetCapabilities and Notify, records what it
// was asked to show.
class TFakeNotificationService final : public QDBusVirtualObject {
 public:
  QStringList capabilities{QStringLiteral("body"), QStringLiteral("actions")};
  std::vector<QList<QVariant>> shown;

  // Handles only GetCapabilities and Notify. Any other member returns false, meaning the message
  // was not handled.
  bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override {
    if (message.member() == QStringLiteral("GetCapabilities")) {
      connection.send(message.createReply(QVariant(capabilities)));
    } else if (message.member() == QStringLiteral("Notify")) {
      shown.push_back(message.arguments());
      // The reply is the notification's id, counted from 1 in the order received, and the click
      // and close signals below refer to it.
      connection.send(message.createReply(QVariant::fromValue(uint(shown.size()))));
    } else {
      return false;
    }
    return true;
  }
  QString introspect(const QString&) const override { return {}; }
};

class DesktopNotificationsTest : public testing::Test {
 protected:
  test::TTempDir dir_;
  test::TChildProcess daemon_;
  QString address_;
  TFakeNotificationService service_;

  // Starts a private dbus-daemon on a socket in the temporary folder and waits for the socket file
  // to appear, so no test touches the user's session bus.
  void SetUp() override {
    std::string socket = dir_.File("bus");
    if (!QFileInfo::exists(QStringLiteral("/usr/bin/dbus-daemon"))) ZEPH_SKIP_OR_FAIL("no dbus-daemon");
    ASSERT_TRUE(daemon_.Start({"/usr/bin/dbus-daemon", "--session", "--nofork", "--address=unix:path=" + socket},
                              dir_.File("dbus.log")));
    ASSERT_TRUE(WaitFor([&] { return QFileInfo::exists(QString::fromStdString(socket)); })) << daemon_.Output();
    address_ = QStringLiteral("unix:path=") + QString::fromStdString(socket);
  }
  void TearDown() override {
    // Qt keeps named connections under their names. Dropping both makes the next test connect
    // afresh to its own daemon.
    QDBusConnection::disconnectFromBus(QStringLiteral("desktop"));
    QDBusConnection::disconnectFromBus(QStringLiteral("program"));
  }

  // The stand-in service on the bus, as a desktop would run it.
  QDBusConnection StartService() {
    QDBusConnection desktop = QDBusConnection::connectToBus(address_, QStringLiteral("desktop"));
    EXPECT_TRUE(desktop.registerVirtualObject(kPath, &service_));
    EXPECT_TRUE(desktop.registerService(kService));
    return desktop;
  }
  QDBusConnection ProgramBus() { return QDBusConnection::connectToBus(address_, QStringLiteral("program")); }
};

TEST_F(DesktopNotificationsTest, ANotificationShowsAndItsClickComesBack) {
  QDBusConnection desktop = StartService();
  // The program uses a separate connection from the desktop's, so its messages cross the bus as
  // they would with a real desktop.
  TDesktopNotifications notifications(ProgramBus());
  int clicked_first = 0, clicked_second = 0, failed = 0;
  notifications.Notify(QStringLiteral("<#c> bob"), QString::fromUtf8("ラーメン <b>&"), 5000, [&] { ++clicked_first; },
                       [&] { ++failed; });
  notifications.Notify(QStringLiteral("alice"), QStringLiteral("hi"), 5000, [&] { ++clicked_second; }, [&] { ++failed; });
  ASSERT_TRUE(WaitFor([&] { return service_.shown.size() == 2; }));

  // app name, replaces id, icon, summary, body, actions, hints, timeout
  const QList<QVariant>& first = service_.shown[0];
  ASSERT_EQ(first.size(), 8);
  EXPECT_EQ(first[2].toString(), QStringLiteral("org.zephlora.Zephlora"));
  EXPECT_EQ(first[3].toString(), QStringLiteral("<#c> bob"));
  EXPECT_EQ(first[4].toString(), QString::fromUtf8("ラーメン <b>&"));  // a service without markup gets it as it is
  // The "default" action lets a click on the notification come back as ActionInvoked.
  EXPECT_TRUE(first[5].toStringList().contains(QStringLiteral("default")));
  QVariantMap hints = qdbus_cast<QVariantMap>(first[6].value<QDBusArgument>());
  EXPECT_EQ(hints.value(QStringLiteral("desktop-entry")).toString(), QStringLiteral("org.zephlora.Zephlora"));

  // The second is clicked, then the first is closed unclicked.
  QDBusMessage click = QDBusMessage::createSignal(kPath, kService, QStringLiteral("ActionInvoked"));
  // Id 2 is the second notification, so only clicked_second should count this.
  click << uint(2) << QStringLiteral("default");
  desktop.send(click);
  QDBusMessage closed = QDBusMessage::createSignal(kPath, kService, QStringLiteral("NotificationClosed"));
  // Closes notification 1 before its late click arrives.
  closed << uint(1) << uint(2);
  desktop.send(closed);
  QDBusMessage late_click = QDBusMessage::createSignal(kPath, kService, QStringLiteral("ActionInvoked"));
  late_click << uint(1) << QStringLiteral("default");
  // A click for notification 1 after it closed must be ignored.
  desktop.send(late_click);
  ASSERT_TRUE(WaitFor([&] { return clicked_second == 1; }));
  // Waits a further 200 ms with a condition that never holds, giving any stray callback for the
  // first notification time to arrive.
  WaitFor([] { return false; }, 200);
  EXPECT_EQ(clicked_first, 0);
  EXPECT_EQ(clicked_second, 1);
  EXPECT_EQ(failed, 0);
}

// Peer text is never markup: a service that reads markup gets it escaped.
TEST_F(DesktopNotificationsTest, AMarkupReadingServiceGetsTheTextEscaped) {
  service_.capabilities << QStringLiteral("body-markup");
  QDBusConnection desktop = StartService();
  TDesktopNotifications notifications(ProgramBus());
  // Empty callbacks are accepted when the caller needs neither the click nor the failure.
  notifications.Notify(QStringLiteral("bob"), QStringLiteral("<a href=\"x\">x</a> & y"), 5000, {}, {});
  ASSERT_TRUE(WaitFor([&] { return service_.shown.size() == 1; }));
  // Each of <, >, " and & becomes its entity, so the service shows the text and does not read it
  // as markup.
  EXPECT_EQ(service_.shown[0][4].toString(), QStringLiteral("&lt;a href=&quot;x&quot;&gt;x&lt;/a&gt; &amp; y"));
}

TEST_F(DesktopNotificationsTest, WithoutAServiceTheCallerFallsBack) {
  int failed = 0;
  TDesktopNotifications on_an_empty_bus(ProgramBus());
  // With no service on the bus, the failure arrives later through the event loop and runs the
  // callback once.
  on_an_empty_bus.Notify(QStringLiteral("bob"), QStringLiteral("hi"), 5000, {}, [&] { ++failed; });
  EXPECT_TRUE(WaitFor([&] { return failed == 1; }));

  // A connection that was never made reports the failure inside Notify itself, without waiting for
  // events.
  TDesktopNotifications without_a_bus(QDBusConnection(QStringLiteral("never connected")));
  without_a_bus.Notify(QStringLiteral("bob"), QStringLiteral("hi"), 5000, {}, [&] { ++failed; });
  EXPECT_EQ(failed, 2);  // at once
}

}  // namespace
}  // namespace zeph
