#pragma once

#include <QDialog>

#include "display/link_key.h"
#include "net/peer_certificate.h"

namespace zeph {

class TWorld;

// "証明書を確認できません": a server certificate a unit refused, with the
// choice of not connecting, connecting this once, or trusting it for good.
// It does not wait for the answer (every other unit goes on meanwhile);
// a button acts on the unit only if it still exists when pressed.
class TCertificateDialog final : public QDialog {
  Q_OBJECT

 public:
  static constexpr const char* kObjectName = "Zephlora2CertificateDialog";

  TCertificateDialog(QWidget* parent, TWorld& world, TNodeId unit, TPeerCertificate certificate);
  TNodeId Unit() const { return unit_; }

 private:
  void Trust(bool always);

  TWorld& world_;
  TNodeId unit_;
  TPeerCertificate certificate_;
};

// Shows the dialog for the unit, in place of one it may already have open.
void ShowCertificateDialog(QWidget* parent, TWorld& world, TNodeId unit, const TPeerCertificate& certificate);

}  // namespace zeph
