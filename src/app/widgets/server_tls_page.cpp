/*
 * Builds the TLS and SASL tab of the server sheet from a config, and Apply writes the edited
 * values back into a config. The TLS switch is wired straight to the connection page's port box,
 * so toggling it changes that spin box through PortForTls. A chosen certificate file is stored
 * relative to the config folder when it lies inside it, and as an absolute name otherwise.
 */
#include "app/widgets/server_tls_page.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>

#include "platform/qt/qt_text.h"
#include "settings/tls_fingerprint.h"

namespace zeph {
namespace {

// A field with a button beside it.
QWidget* WithButton(QLineEdit* field, QPushButton* button, QWidget* parent) {
  auto* row = new QWidget(parent);
  auto* layout = new QHBoxLayout(row);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(field);
  layout->addWidget(button);
  return row;
}

}  // namespace

TServerTlsPage::TServerTlsPage(const TServerConfig& config, QSpinBox* port, std::filesystem::path config_folder,
                               QWidget* parent)
    : QWidget(parent), config_folder_(std::move(config_folder)) {
  auto* form = new QFormLayout(this);
  use_tls_ = new QCheckBox(Q("TLSで接続する(&T)"), this);
  use_tls_->setChecked(config.use_tls);
  // setChecked runs before this connect, so loading the config's use_tls leaves the port alone;
  // only later toggles move it. The port box is the context object, so the connection ends with
  // it.
  connect(use_tls_, &QCheckBox::toggled, port, [port](bool on) { port->setValue(PortForTls(port->value(), on)); });
  form->addRow(use_tls_);

  fingerprint_ = new QLineEdit(ToQString(config.tls_fingerprint), this);
  fingerprint_->setPlaceholderText(Q("信頼する証明書の SHA-256 指紋"));
  auto* remove = new QPushButton(Q("削除"), this);
  // Clearing the field is the only way this page removes a trusted fingerprint.
  connect(remove, &QPushButton::clicked, fingerprint_, &QLineEdit::clear);
  form->addRow(Q("信頼する証明書(&F):"), WithButton(fingerprint_, remove, this));

  certificate_ = new QLineEdit(ToQString(config.tls_client_certificate), this);
  certificate_->setPlaceholderText(Q("証明書と鍵の PEM ファイル"));
  auto* choose = new QPushButton(Q("参照(&B)..."), this);
  connect(choose, &QPushButton::clicked, this, &TServerTlsPage::ChooseCertificate);
  form->addRow(Q("クライアント証明書(&C):"), WithButton(certificate_, choose, this));

  mechanism_ = new QComboBox(this);
  mechanism_->addItems({Q("なし"), QStringLiteral("PLAIN"), QStringLiteral("EXTERNAL"), QStringLiteral("SCRAM-SHA-256")});
  // A stored mechanism outside the known range shows as kSaslNone's entry. Apply stores the combo
  // index as the mechanism, so the item order must match the kSasl constants.
  mechanism_->setCurrentIndex(config.sasl_mechanism >= kSaslNone && config.sasl_mechanism <= kSaslScramSha256
                                  ? config.sasl_mechanism
                                  : kSaslNone);
  form->addRow(Q("SASL認証(&S):"), mechanism_);
  username_ = new QLineEdit(ToQString(config.sasl_username), this);
  form->addRow(Q("アカウント名(&A):"), username_);
  password_ = new QLineEdit(ToQString(config.sasl_password), this);
  password_->setEchoMode(QLineEdit::Password);
  form->addRow(Q("パスワード(&W):"), password_);
}

void TServerTlsPage::ChooseCertificate() {
  QString file = QFileDialog::getOpenFileName(this, Q("クライアント証明書を選択"), ToQString(config_folder_.string()),
                                              Q("PEMファイル (*.pem *.crt *.key);;すべてのファイル (*)"));
  // Cancel gives an empty name and leaves the field as it was.
  if (file.isEmpty()) return;
  // A file in the config folder is named relative to it, so that the
  // profile folder can move.
  std::filesystem::path chosen = file.toStdString();
  // lexically_relative works on the path text only, without touching the disk. For example, a
  // config folder /p/conf and the file /p/conf/certs/me.pem give certs/me.pem.
  std::filesystem::path relative = chosen.lexically_relative(config_folder_);
  // A result starting with "..", or an empty result where no relative form exists, keeps the
  // absolute name from the dialog.
  bool inside = !relative.empty() && *relative.begin() != "..";
  certificate_->setText(inside ? QString::fromStdString(relative.string()) : file);
}

void TServerTlsPage::Apply(TServerConfig* config) const {
  config->use_tls = use_tls_->isChecked();
  // The fingerprint is stored only after NormalizeFingerprint. The names are trimmed, while the
  // SASL password is stored exactly as typed.
  config->tls_fingerprint = NormalizeFingerprint(FromQString(fingerprint_->text()));
  config->tls_client_certificate = FromQString(certificate_->text().trimmed());
  config->sasl_mechanism = mechanism_->currentIndex();
  config->sasl_username = FromQString(username_->text().trimmed());
  config->sasl_password = FromQString(password_->text());
}

}  // namespace zeph
