/*
 * A dialog that shows a line history in a TLogView, with buttons to find, clear and close. The
 * window registers itself as the view's link listener, so a link the view reports reaches OpenLink
 * and is forwarded to the `open_line` callback. Find options are read through `load_find_options`
 * and written back through `store_find_options`. Each of the three callbacks is optional, and an
 * unset one is simply skipped.
 */
#include "display/widgets/history_window.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "display/line_history.h"
#include "display/widgets/log_file_commands.h"
#include "platform/qt/qt_text.h"

namespace zeph {

THistoryWindow::THistoryWindow(TLineHistory& history, const QString& title, QWidget* parent)
    : QDialog(parent), view_(new TLogView(history.Lines(), false, this)) {
  setWindowTitle(LiteralWindowTitle(title));
  setSizeGripEnabled(true);
  setMinimumSize(300, 160);
  view_->SetLinkListener(this);

  auto* note = new QLabel(QStringLiteral("各行をダブルクリックすれば，該当箇所に飛べます"), this);
  auto* search = new QPushButton(QStringLiteral("検索(&F)..."), this);
  auto* clear = new QPushButton(QStringLiteral("消去(&C)"), this);
  auto* close = new QPushButton(QStringLiteral("閉じる"), this);
  search->setObjectName(QStringLiteral("find"));
  clear->setObjectName(QStringLiteral("clear"));
  connect(search, &QPushButton::clicked, this, &THistoryWindow::Find);
  // Clearing goes through ClearLog on the view instead of editing the history directly.
  connect(clear, &QPushButton::clicked, this, [this] { ClearLog(*view_); });
  connect(close, &QPushButton::clicked, this, &QDialog::close);
  auto* buttons = new QDialogButtonBox(this);
  buttons->addButton(search, QDialogButtonBox::ActionRole);
  buttons->addButton(clear, QDialogButtonBox::ActionRole);
  // The close button is also wired to close explicitly, so it does not depend on the box's reject
  // handling.
  buttons->addButton(close, QDialogButtonBox::RejectRole);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(view_, 1);
  layout->addWidget(note);
  layout->addWidget(buttons);
  resize(560, 320);
}

THistoryWindow::~THistoryWindow() = default;

void THistoryWindow::Raise() {
  // A minimized window has to be restored first; otherwise raising and activating it would leave
  // it hidden.
  if (isMinimized()) showNormal();
  show();
  raise();
  activateWindow();
}

void THistoryWindow::Find() {
  // Without a load callback, the dialog starts from a default TFindOptions.
  TLogFindDialog dialog(*view_, load_find_options ? load_find_options() : TFindOptions{}, this);
  dialog.exec();
  // exec's result is ignored, so the options are stored however the dialog was closed.
  if (store_find_options) store_find_options(dialog.Options());
}

void THistoryWindow::OpenLink(TLogView&, const TLinkKey& key) {
  // With no `open_line` set, the link does nothing.
  if (open_line) open_line(key);
}

}  // namespace zeph
