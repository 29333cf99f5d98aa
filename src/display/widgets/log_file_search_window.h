#pragma once

#include <QAbstractTableModel>
#include <QDialog>
#include <QTimer>
#include <filesystem>
#include <functional>
#include <memory>
#include <vector>

#include "display/log_file_search.h"
#include "display/widgets/log_find_dialog.h"

class QCheckBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QTreeView;

// "ログファイルを検索": searches the daily log files under the log root by
// text, target and date range, lists the hits as they are found, and opens
// the chosen file at its line in a read-only log view. The search works in
// slices on the event loop; the cancel button ends it.
namespace zeph {

// The hits found so far, as the list shows them: file, date, line, text.
class TLogHitModel final : public QAbstractTableModel {
  Q_OBJECT

 public:
  using QAbstractTableModel::QAbstractTableModel;

  void Append(std::vector<TLogFileHit>& hits);
  void Clear();
  const TLogFileHit& Hit(int row) const { return hits_[static_cast<size_t>(row)]; }

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

 private:
  std::vector<TLogFileHit> hits_;
};

class TLogFileSearchWindow final : public QDialog {
  Q_OBJECT

 public:
  TLogFileSearchWindow(std::filesystem::path root, const TFindOptions& options, QWidget* parent = nullptr);
  ~TLogFileSearchWindow() override;

  // Case and kana as the user leaves them, for window.ini.
  std::function<void(const TFindOptions&)> store_options;

  void Start();
  void Cancel();
  bool Searching() const { return search_ != nullptr; }
  // Opens the log of a hit at its line.
  void OpenHit(int row);

  QLineEdit* TextBox() const { return text_; }
  QLineEdit* TargetBox() const { return target_; }
  QCheckBox* DateBox() const { return use_dates_; }
  QDateEdit* FromDate() const { return from_; }
  QDateEdit* ToDate() const { return to_; }
  QCheckBox* CaseBox() const { return case_; }
  QCheckBox* KanaBox() const { return kana_; }
  QPushButton* SearchButton() const { return start_; }
  QPushButton* CancelButton() const { return cancel_; }
  QProgressBar* Progress() const { return progress_; }
  QLabel* Status() const { return status_; }
  QTreeView* List() const { return list_; }
  const TLogHitModel& Hits() const { return model_; }

 private:
  void Slice();
  void Finish(const QString& status);
  void StoreOptions();

  std::filesystem::path root_;
  bool wrap_;  // not this window's, handed back as it came
  TLogIndexCache indexes_;
  std::unique_ptr<TLogFileSearch> search_;
  QTimer timer_;
  TLogHitModel model_;

  QLineEdit* text_;
  QLineEdit* target_;
  QCheckBox* use_dates_;
  QDateEdit* from_;
  QDateEdit* to_;
  QCheckBox* case_;
  QCheckBox* kana_;
  QPushButton* start_;
  QPushButton* cancel_;
  QProgressBar* progress_;
  QLabel* status_;
  QTreeView* list_;
};

}  // namespace zeph
