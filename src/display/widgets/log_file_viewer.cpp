/*
 * A read-only window over one log file. The file is read line by line into the viewer's own store,
 * which is then shown through a TLogView. If `line` is a valid 1-based line number, that line is
 * selected. The selection is scrolled into view when the window is shown, after the view has taken
 * its size.
 */
#include "display/widgets/log_file_viewer.h"

#include <QVBoxLayout>
#include <fstream>

#include "display/url_detector.h"
#include "display/widgets/log_view.h"
#include "platform/qt/qt_text.h"

namespace zeph {

TLogFileViewer::TLogFileViewer(const std::filesystem::path& file, const QString& title, std::uint32_t line,
                               QWidget* parent)
    : QDialog(parent), builder_(TUrlDetector::Shared(), nullptr), store_(builder_) {
  setWindowTitle(LiteralWindowTitle(title));
  setWindowFlag(Qt::Window);
  setSizeGripEnabled(true);
  store_.SetMaxLines(0);
  std::ifstream in(file, std::ios::binary);
  TLogLineSource source;
  for (std::string text; std::getline(in, text);) {
    // Strips the carriage return that CRLF endings leave behind.
    if (text.ends_with('\r')) text.pop_back();
    source.body = std::move(text);
    // Only `body` is set on the reused source, so each log line is added from its text alone.
    store_.AddLine(source, false);
  }
  view_ = new TLogView(store_, false, this);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(view_);
  resize(640, 400);
  if (line >= 1 && line <= store_.Count()) {
    const size_t index = line - 1;
    view_->SetSelection({index, 0}, {index, store_.At(index).text.size()});
  }
}

// The view observes the store, which goes before the dialog's children.
TLogFileViewer::~TLogFileViewer() { delete view_; }

void TLogFileViewer::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Scrolling waits until the window is shown, when the view has its final size.
  if (view_->HasSelection()) view_->EnsureSelectionVisible();
}

}  // namespace zeph
