#pragma once

#include <QWidget>
#include <string>
#include <vector>

#include "settings/server_config.h"

class QPlainTextEdit;
class QTableWidget;

namespace zeph {

// The server property sheet's channel page: every channel entry of the
// server as a row of seven columns (name, key, mode and the four switches),
// and the server's auto-op masks. Column widths are window.ini's
// `[Server] Header.%d`, kept in `widths`, which must outlive the page.
class TServerChannelPage final : public QWidget {
  Q_OBJECT
 public:
  TServerChannelPage(const TServerConfig& config, std::vector<int>& widths, QWidget* parent = nullptr);

  // The rows as entries, in the order shown; rows without a name are left
  // out. Topic and masks are not on the page and stay empty.
  std::vector<TChannelConfig> Channels() const;
  std::vector<std::string> AutoOpMasks() const;

 private:
  void AddRow(const TChannelConfig& channel, bool name_editable);
  void AddNewRow();
  void RemoveSelectedRows();

  QTableWidget* table_;
  QPlainTextEdit* masks_;
};

}  // namespace zeph
