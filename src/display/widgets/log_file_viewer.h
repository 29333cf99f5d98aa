#pragma once

#include <QDialog>
#include <cstdint>
#include <filesystem>

#include "display/line_builder.h"
#include "display/line_store.h"

// A log file shown read-only in a log view, opened at one of its lines.
namespace zeph {

class TLogView;

class TLogFileViewer final : public QDialog {
  Q_OBJECT

 public:
  // `line` counts from 1; the line is selected and shown.
  TLogFileViewer(const std::filesystem::path& file, const QString& title, std::uint32_t line,
                 QWidget* parent = nullptr);
  ~TLogFileViewer() override;

  TLogView& View() const { return *view_; }

 protected:
  // The chosen line is brought into sight once the view has its size.
  void showEvent(QShowEvent* event) override;

 private:
  TLineBuilder builder_;
  TLineStore store_;
  TLogView* view_;
};

}  // namespace zeph
