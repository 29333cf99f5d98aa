// The server property sheet's TLS page and the dialog about a refused
// certificate.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QWidget>

#include "app/widgets/certificate_dialog.h"
#include "app/widgets/server_tls_page.h"
#include "engine/world.h"
#include "platform/poll_loop.h"
#include "platform/qt/qt_text.h"
#include "support/loopback_peer.h"

namespace zeph {
namespace {

// The same value seeds both the stored fingerprint and the refused certificate, so the tests can
// check that it passes through the page unchanged and reaches the unit's config only through
// "always trust".
const char kFingerprint[] =
    "3A:F1:0B:2C:9D:4E:5F:60:71:82:93:A4:B5:C6:D7:E8:F9:0A:1B:2C:3D:4E:5F:60:71:82:93:A4:B5:C6:D7:E8";

// Matches the button's visible text exactly, accelerator mark included, after conversion through
// Q; returns null when no child button carries that text.
QPushButton* ButtonNamed(QWidget& parent, const char* text) {
  for (QPushButton* button : parent.findChildren<QPushButton*>())
    if (button->text() == Q(text)) return button;
  return nullptr;
}

TEST(ServerTlsPageTest, TlsMovesTheStandardPortAndTheFieldsAreApplied) {
  // The port box lives outside the page, which only gets a pointer to it; ticking TLS turns 6667
  // into 6697 and unticking turns it back, but any other port is left as the user set it.
  QSpinBox port;
  port.setRange(1, 65535);
  port.setValue(6667);
  TServerConfig config;
  config.tls_fingerprint = kFingerprint;
  TServerTlsPage page(config, &port, "/tmp/profile/config");
  QCheckBox* tls = page.findChild<QCheckBox*>();
  tls->setChecked(true);
  EXPECT_EQ(port.value(), 6697);
  tls->setChecked(false);
  EXPECT_EQ(port.value(), 6667);
  port.setValue(7000);  // the user's own port stays
  tls->setChecked(true);
  EXPECT_EQ(port.value(), 7000);

  QList<QLineEdit*> fields = page.findChildren<QLineEdit*>();
  ASSERT_EQ(fields.size(), 4);  // fingerprint, certificate, account, password
  EXPECT_EQ(fields[0]->text(), QString::fromLatin1(kFingerprint));
  fields[1]->setText("me.pem");
  // The spaces around the account name are trimmed by Apply, as the check for "alice" below shows.
  fields[2]->setText(" alice ");
  fields[3]->setText("pencil");
  EXPECT_EQ(fields[3]->echoMode(), QLineEdit::Password);
  // The combo box index is compared directly with the stored mechanism value, so the list's order
  // must follow the mechanism constants.
  page.findChild<QComboBox*>()->setCurrentIndex(kSaslScramSha256);
  page.Apply(&config);
  EXPECT_TRUE(config.use_tls);
  EXPECT_EQ(config.tls_fingerprint, kFingerprint);
  EXPECT_EQ(config.tls_client_certificate, "me.pem");
  EXPECT_EQ(config.sasl_mechanism, kSaslScramSha256);
  EXPECT_EQ(config.sasl_username, "alice");
  EXPECT_EQ(config.sasl_password, "pencil");

  // The delete button empties the fingerprint field, and Apply then stores an empty fingerprint.
  ButtonNamed(page, "削除")->click();
  page.Apply(&config);
  EXPECT_EQ(config.tls_fingerprint, "");
}

// A world with a single unit aimed at an unused loopback port, so connection attempts reach
// nobody; saving the server tree only bumps a counter.
class CertificateDialogTest : public testing::Test {
 protected:
  CertificateDialogTest() : world_(loop_, prefs_, formats_) {
    // Pre-increment makes the result true on every call, so each save succeeds and saves_ counts
    // the calls.
    world_.save_tree = [this](const TWorldConfig&) { return ++saves_ > 0; };
    TServerConfig config;
    config.name = "bouncer";
    config.hostname = "127.0.0.1";
    config.port = test::FreeLoopbackPort();  // nobody there
    unit_ = world_.AddUnit(config);
    certificate_.fingerprint = kFingerprint;
    certificate_.reason = "self-signed";
  }

  TPollLoop loop_;
  TPreferences prefs_;
  TMessageFormat formats_;
  TWorld world_;
  TUnit* unit_ = nullptr;
  TPeerCertificate certificate_;
  int saves_ = 0;
  // Declared last, so it is destroyed first, taking its child dialogs with it before the world
  // they point at goes away.
  QWidget main_;
};

TEST_F(CertificateDialogTest, ShowsWithoutWaitingAndTrustsOnceOrForGood) {
  ShowCertificateDialog(&main_, world_, unit_->Id(), certificate_);
  // One dialog per unit: a second refusal replaces the first.
  ShowCertificateDialog(&main_, world_, unit_->Id(), certificate_);
  // Flushes pending deferred deletions, so a dialog scheduled for deleteLater is gone before the
  // children are counted.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  QList<TCertificateDialog*> open = main_.findChildren<TCertificateDialog*>();
  ASSERT_EQ(open.size(), 1);
  EXPECT_TRUE(open[0]->isVisible());
  EXPECT_FALSE(open[0]->isModal());
  EXPECT_EQ(open[0]->windowTitle(), Q("証明書を確認できません"));

  // Trusting once starts a connection but neither records the fingerprint nor saves.
  ButtonNamed(*open[0], "今回だけ接続する")->click();
  EXPECT_EQ(unit_->Config().tls_fingerprint, "");
  EXPECT_EQ(saves_, 0);
  EXPECT_EQ(unit_->State(), TUnitState::Connecting);
  unit_->Disconnect(true, false);

  ShowCertificateDialog(&main_, world_, unit_->Id(), certificate_);
  TCertificateDialog* dialog = main_.findChild<TCertificateDialog*>();
  // Trusting for good records the fingerprint and saves exactly once.
  ButtonNamed(*dialog, "常に信頼する")->click();
  EXPECT_EQ(unit_->Config().tls_fingerprint, kFingerprint);
  EXPECT_EQ(saves_, 1);
  unit_->Disconnect(true, false);

  // A unit deleted meanwhile: the button does nothing.
  ShowCertificateDialog(&main_, world_, unit_->Id(), certificate_);
  dialog = main_.findChild<TCertificateDialog*>();
  // The deletion itself saves once, which is where the expected count of two comes from.
  ASSERT_TRUE(world_.DeleteUnit(*unit_));
  ButtonNamed(*dialog, "常に信頼する")->click();
  EXPECT_EQ(saves_, 2);  // the deletion's own save, nothing more
}

}  // namespace
}  // namespace zeph
