/*
 * The log file search window and its hit model. Start builds a TLogFileQuery from the fields and
 * creates a TLogFileSearch that shares the window's index cache. A zero-delay single-shot timer
 * then runs Slice, which calls Step in 256 KiB steps for about 15 ms, appends the new hits to the
 * model and re-arms the timer until Step reports no more work. Finish stops the timer, drops the
 * search and resets the buttons and progress bar; it is reached from the end of a search, from
 * Cancel, and from the dialog's finished signal. Activating a row opens a viewer on that hit's
 * file.
 */
#include "display/widgets/log_file_search_window.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QDialogButtonBox>
#include <QElapsedTimer>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTreeView>
#include <QVBoxLayout>

#include "display/widgets/log_file_viewer.h"
#include "platform/qt/qt_text.h"

namespace zeph {
namespace {

// A slice of the search: a frame's worth of time, a little work at a time.
constexpr int kSliceMs = 15;
// The byte budget of one Step call; a single slice may make several calls.
constexpr size_t kStepBytes = 256 * 1024;

// Year × 10000 + month × 100 + day, so numeric order is date order.
int DateNumber(const QDate& date) { return date.year() * 10000 + date.month() * 100 + date.day(); }

// 0 means the hit has no date and shows as blank. Other values are split back into a zero-padded
// year/month/day.
QString DateText(int date) {
  if (date == 0) return {};
  return QStringLiteral("%1/%2/%3")
      .arg(date / 10000, 4, 10, QLatin1Char('0'))
      .arg(date / 100 % 100, 2, 10, QLatin1Char('0'))
      .arg(date % 100, 2, 10, QLatin1Char('0'));
}

}  // namespace

// ---- The list of hits ----

void TLogHitModel::Append(std::vector<TLogFileHit>& hits) {
  // Returning early avoids calling beginInsertRows with a last row before the first.
  if (hits.empty()) return;
  const int first = rowCount();
  // With 3 rows already listed and 2 new hits, the inserted rows are 3 to 4.
  beginInsertRows({}, first, first + static_cast<int>(hits.size()) - 1);
  std::move(hits.begin(), hits.end(), std::back_inserter(hits_));
  endInsertRows();
  // The moved-from elements are cleared, so the caller's vector comes back empty and can be
  // reused.
  hits.clear();
}

void TLogHitModel::Clear() {
  beginResetModel();
  hits_.clear();
  endResetModel();
}

int TLogHitModel::rowCount(const QModelIndex& parent) const {
  // A flat table: only the invisible root has rows.
  return parent.isValid() ? 0 : static_cast<int>(hits_.size());
}

int TLogHitModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : 4; }

QVariant TLogHitModel::data(const QModelIndex& index, int role) const {
  if (role != Qt::DisplayRole || !index.isValid()) return {};
  const TLogFileHit& hit = Hit(index.row());
  switch (index.column()) {
    case 0: return QString::fromUtf8(hit.relative);
    case 1: return DateText(hit.date);
    case 2: return static_cast<qulonglong>(hit.line);
    default: return ToQString(hit.text);
  }
}

QVariant TLogHitModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
  static const char* const kTitles[] = {"ファイル", "日付", "行", "内容"};
  // columnCount is 4, so `section` is 0 to 3 here.
  return QString::fromUtf8(kTitles[section]);
}

// ---- The window ----

TLogFileSearchWindow::TLogFileSearchWindow(std::filesystem::path root, const TFindOptions& options, QWidget* parent)
    : QDialog(parent), root_(std::move(root)), wrap_(options.wrap) {
  setObjectName(QStringLiteral("Zephlora2LogFileSearch"));
  setWindowTitle(QStringLiteral("ログファイルを検索"));
  setWindowFlag(Qt::Window);
  setSizeGripEnabled(true);

  text_ = new QLineEdit(this);
  target_ = new QLineEdit(this);
  target_->setPlaceholderText(QStringLiteral("チャンネル名やフォルダ名の一部 (空欄ならすべて)"));
  use_dates_ = new QCheckBox(QStringLiteral("期間(&D):"), this);
  from_ = new QDateEdit(QDate::currentDate().addMonths(-1), this);
  to_ = new QDateEdit(QDate::currentDate(), this);
  for (QDateEdit* date : {from_, to_}) {
    date->setCalendarPopup(true);
    date->setDisplayFormat(QStringLiteral("yyyy/MM/dd"));
    date->setEnabled(false);
    // The date fields are editable only while the checkbox is ticked; Start ignores them
    // otherwise.
    connect(use_dates_, &QCheckBox::toggled, date, &QWidget::setEnabled);
  }
  case_ = new QCheckBox(QStringLiteral("大文字と小文字を区別する(&C)"), this);
  case_->setChecked(options.match_case);
  kana_ = new QCheckBox(QStringLiteral("かなを区別しない(&K)"), this);
  kana_->setChecked(options.kana);
  // Every toggle stores the options at once, instead of waiting for the window to close.
  connect(case_, &QCheckBox::toggled, this, &TLogFileSearchWindow::StoreOptions);
  connect(kana_, &QCheckBox::toggled, this, &TLogFileSearchWindow::StoreOptions);

  auto* dates = new QHBoxLayout;
  dates->addWidget(from_);
  dates->addWidget(new QLabel(QStringLiteral("〜"), this));
  dates->addWidget(to_);
  dates->addStretch(1);
  auto* folds = new QHBoxLayout;
  folds->addWidget(case_);
  folds->addWidget(kana_);
  folds->addStretch(1);
  auto* form = new QFormLayout;
  form->addRow(QStringLiteral("検索する文字列(&N):"), text_);
  form->addRow(QStringLiteral("対象(&T):"), target_);
  form->addRow(use_dates_, dates);
  form->addRow(QString(), folds);

  start_ = new QPushButton(QStringLiteral("検索(&S)"), this);
  start_->setDefault(true);
  // The button stays off until the text box has text; the textChanged connection below keeps it in
  // step.
  start_->setEnabled(false);
  cancel_ = new QPushButton(QStringLiteral("中止(&A)"), this);
  cancel_->setEnabled(false);
  auto* close = new QPushButton(QStringLiteral("閉じる"), this);
  connect(text_, &QLineEdit::textChanged, this, [this](const QString& text) { start_->setEnabled(!text.isEmpty()); });
  connect(start_, &QPushButton::clicked, this, &TLogFileSearchWindow::Start);
  connect(cancel_, &QPushButton::clicked, this, &TLogFileSearchWindow::Cancel);
  connect(close, &QPushButton::clicked, this, &QDialog::close);
  auto* buttons = new QDialogButtonBox(this);
  buttons->addButton(start_, QDialogButtonBox::ActionRole);
  buttons->addButton(cancel_, QDialogButtonBox::ActionRole);
  buttons->addButton(close, QDialogButtonBox::RejectRole);

  progress_ = new QProgressBar(this);
  // A range of 0 to 1 at value 0 shows an idle, empty bar. Start switches to 0 to 0, which is Qt's
  // busy indicator.
  progress_->setRange(0, 1);
  progress_->setValue(0);
  status_ = new QLabel(this);
  list_ = new QTreeView(this);
  list_->setModel(&model_);
  list_->setRootIsDecorated(false);
  list_->setUniformRowHeights(true);
  list_->setSelectionBehavior(QAbstractItemView::SelectRows);
  list_->header()->resizeSection(0, 200);
  list_->header()->resizeSection(1, 90);
  list_->header()->resizeSection(2, 60);
  connect(list_, &QTreeView::activated, this, [this](const QModelIndex& index) { OpenHit(index.row()); });

  auto* status_row = new QHBoxLayout;
  status_row->addWidget(progress_, 1);
  status_row->addWidget(status_);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(form);
  layout->addWidget(buttons);
  layout->addLayout(status_row);
  layout->addWidget(list_, 1);
  resize(720, 480);

  // Single-shot because Slice re-arms the timer itself, so at most one slice is pending at a time.
  timer_.setSingleShot(true);
  connect(&timer_, &QTimer::timeout, this, &TLogFileSearchWindow::Slice);
  // Closing the window ends its search.
  connect(this, &QDialog::finished, this, &TLogFileSearchWindow::Cancel);
}

// The list goes before its model.
TLogFileSearchWindow::~TLogFileSearchWindow() { delete list_; }

void TLogFileSearchWindow::StoreOptions() {
  // `wrap_` is passed back as it came, so this window never changes it.
  if (store_options) store_options({.match_case = case_->isChecked(), .wrap = wrap_, .kana = kana_->isChecked()});
}

void TLogFileSearchWindow::Start() {
  // The search text goes through FromQString, while the target is taken as plain UTF-8.
  const std::string text = FromQString(text_->text());
  // Guards a direct call to Start with empty text.
  if (text.empty()) return;
  TLogFileQuery query{.text = text,
                      .target = target_->text().toUtf8().toStdString(),
                      .options = {.match_case = case_->isChecked(), .kana = kana_->isChecked()}};
  // Unticked, the query keeps its default from and to dates.
  if (use_dates_->isChecked()) {
    query.from_date = DateNumber(from_->date());
    query.to_date = DateNumber(to_->date());
  }
  model_.Clear();
  // Assigning here destroys any search still running; the timer is simply restarted below.
  search_ = std::make_unique<TLogFileSearch>(root_, std::move(query), indexes_);
  start_->setEnabled(false);
  cancel_->setEnabled(true);
  progress_->setRange(0, 0);  // busy until the logs are listed
  status_->setText(QStringLiteral("検索中..."));
  timer_.start(0);
}

void TLogFileSearchWindow::Slice() {
  if (!search_) return;
  QElapsedTimer clock;
  clock.start();
  std::vector<TLogFileHit> hits;
  // `more` starts true, so every slice makes at least one Step. The loop ends when Step reports
  // the end or the slice time runs out.
  bool more = true;
  while (more && clock.elapsed() < kSliceMs) more = search_->Step(kStepBytes, hits);
  model_.Append(hits);
  // Zero files gives a range of 0 to 1 rather than 0 to 0, which would show the busy bar. Forty
  // files give a range of 0 to 40.
  progress_->setRange(0, static_cast<int>(std::max<size_t>(search_->FileCount(), 1)));
  progress_->setValue(static_cast<int>(search_->FilesDone()));
  if (more) {
    status_->setText(QStringLiteral("検索中... %1 件").arg(model_.rowCount()));
    timer_.start(0);
  } else {
    Finish(QStringLiteral("%1 件").arg(model_.rowCount()));
  }
}

void TLogFileSearchWindow::Cancel() {
  // Acts only while a search runs, so closing an idle window keeps its last status text.
  if (search_) Finish(QStringLiteral("中止しました (%1 件)").arg(model_.rowCount()));
}

void TLogFileSearchWindow::Finish(const QString& status) {
  timer_.stop();
  search_.reset();
  // Search is re-enabled only if the text box still has text.
  start_->setEnabled(!text_->text().isEmpty());
  cancel_->setEnabled(false);
  // A maximum of 0 means the busy range from Start is still set because no slice ran, so it is
  // reset to the idle range.
  if (progress_->maximum() == 0) progress_->setRange(0, 1);
  status_->setText(status);
}

void TLogFileSearchWindow::OpenHit(int row) {
  // Rows outside the model are ignored.
  if (row < 0 || row >= model_.rowCount()) return;
  const TLogFileHit& hit = model_.Hit(row);
  auto* viewer = new TLogFileViewer(hit.file, QString::fromUtf8(hit.relative), hit.line, this);
  // The viewer deletes itself when closed and is also parented to this window. Each activation
  // opens a new viewer.
  viewer->setAttribute(Qt::WA_DeleteOnClose);
  viewer->show();
}

}  // namespace zeph
