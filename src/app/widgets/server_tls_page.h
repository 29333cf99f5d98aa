#pragma once

#include <QWidget>
#include <filesystem>

#include "settings/server_config.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QSpinBox;

namespace zeph {

// The server property sheet's page for secure connections: TLS with the
// trusted fingerprint and the client certificate, and the SASL login.
class TServerTlsPage final : public QWidget {
  Q_OBJECT
 public:
  // `port` is the connection page's port box, which the TLS switch moves
  // between the standard ports.
  TServerTlsPage(const TServerConfig& config, QSpinBox* port, std::filesystem::path config_folder,
                 QWidget* parent = nullptr);

  void Apply(TServerConfig* config) const;

 private:
  void ChooseCertificate();

  std::filesystem::path config_folder_;
  QCheckBox* use_tls_;
  QLineEdit* fingerprint_;
  QLineEdit* certificate_;
  QComboBox* mechanism_;
  QLineEdit* username_;
  QLineEdit* password_;
};

}  // namespace zeph
