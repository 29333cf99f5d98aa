/*
 * Builds a modeless dialog with the details of a server certificate a unit could not verify, and
 * passes the user's choice back to that unit by its id. ShowCertificateDialog finds earlier
 * dialogs by their object name and closes those of the same unit before opening a new one.
 */
#include "app/widgets/certificate_dialog.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "engine/world.h"
#include "platform/qt/qt_text.h"

namespace zeph {
namespace {

QLabel* Selectable(const std::string& text, QWidget* parent) {
  auto* label = new QLabel(ToQString(text), parent);
  // Selectable text lets the fingerprint and the names be copied.
  label->setTextInteractionFlags(Qt::TextSelectableByMouse);
  label->setWordWrap(true);
  return label;
}

}  // namespace

TCertificateDialog::TCertificateDialog(QWidget* parent, TWorld& world, TNodeId unit, TPeerCertificate certificate)
    : QDialog(parent), world_(world), unit_(unit), certificate_(std::move(certificate)) {
  setObjectName(QString::fromLatin1(kObjectName));
  // The dialog deletes itself when closed, as ShowCertificateDialog keeps no pointer to it.
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowTitle(Q("証明書を確認できません"));
  // The unit may be gone already; its name is then shown empty.
  TUnit* owner = world_.FindUnitById(unit_);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(new QLabel(Q("サーバ「") + ToQString(owner ? owner->Name() : std::string()) +
                                   Q("」の証明書を確認できません。接続しますか？"),
                               this));
  auto* form = new QFormLayout;
  form->addRow(Q("理由:"), Selectable(certificate_.reason, this));
  form->addRow(Q("発行先:"), Selectable(certificate_.subject, this));
  form->addRow(Q("発行者:"), Selectable(certificate_.issuer, this));
  form->addRow(Q("有効期間:"), Selectable(certificate_.not_before + " - " + certificate_.not_after, this));
  form->addRow(Q("指紋 (SHA-256):"), Selectable(certificate_.fingerprint, this));
  // The trusted fingerprint row appears only when the certificate carries one, to compare with the
  // new fingerprint.
  if (!certificate_.pinned.empty()) form->addRow(Q("信頼済みの指紋:"), Selectable(certificate_.pinned, this));
  layout->addLayout(form);

  auto* buttons = new QDialogButtonBox(this);
  QPushButton* refuse = buttons->addButton(Q("接続しない"), QDialogButtonBox::RejectRole);
  QPushButton* once = buttons->addButton(Q("今回だけ接続する"), QDialogButtonBox::AcceptRole);
  QPushButton* always = buttons->addButton(Q("常に信頼する"), QDialogButtonBox::AcceptRole);
  // Refusing is the default, so Enter does not connect; refusing only closes the dialog and tells
  // the unit nothing.
  refuse->setDefault(true);
  connect(refuse, &QPushButton::clicked, this, &QDialog::reject);
  connect(once, &QPushButton::clicked, this, [this] { Trust(false); });
  connect(always, &QPushButton::clicked, this, [this] { Trust(true); });
  layout->addWidget(buttons);
}

void TCertificateDialog::Trust(bool always) {
  // The unit is looked up again at the press; the dialog closes as accepted even when the unit is
  // gone.
  if (TUnit* unit = world_.FindUnitById(unit_)) unit->TrustCertificate(certificate_.fingerprint, always);
  accept();
}

void ShowCertificateDialog(QWidget* parent, TWorld& world, TNodeId unit, const TPeerCertificate& certificate) {
  for (auto* open : parent->findChildren<TCertificateDialog*>(QString::fromLatin1(TCertificateDialog::kObjectName))) {
    // Only dialogs of the same unit are closed; those of other units stay open.
    if (open->Unit() == unit) open->close();
  }
  auto* dialog = new TCertificateDialog(parent, world, unit, certificate);
  dialog->show();
}

}  // namespace zeph
