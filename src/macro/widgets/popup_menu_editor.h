#pragma once

#include <QDialog>
#include <filesystem>
#include <QStringList>
#include <functional>
#include <string>
#include <vector>

#include "macro/editor_layout.h"
#include "macro/popup_menu.h"
#include "macro/widgets/row_list_model.h"

class QComboBox;
class QLineEdit;
class QPushButton;
class QTableView;

// "ポップアップメニューの設定": the user's items of the log views' menu,
// with their levels. OK writes popupmenu.lcf.
namespace zeph {

class TPopupItemModel final : public TRowListModel<TPopupItem> {
 public:
  static constexpr int kColumnCount = 5;

  using TRowListModel::TRowListModel;
  // One level deeper (+1) or shallower (-1), held to the levels shown.
  void ChangeLevel(int row, int delta);

  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
};

// "ポップアップ項目の編集".
class TPopupItemDialog final : public QDialog {
  Q_OBJECT

 public:
  // `menu_words`: the command names offered for the action menu.
  TPopupItemDialog(const TPopupItem& item, std::vector<std::string> menu_words, QWidget* parent = nullptr);
  TPopupItem Item() const;

  QComboBox* ActionField() const { return action_; }
  QLineEdit* InfoField() const { return info_; }
  QPushButton* BrowseButton() const { return browse_; }
  // The file and word choosers of "参照(&R)..."; tests answer them. An
  // empty answer changes nothing.
  std::function<QString(const QString& caption, const QString& filter)> choose_file;
  std::function<QString(const QStringList& words)> choose_word;

 private:
  void Browse();
  QStringList WordsFor(const QString& action) const;
  void UpdateBrowse();

  TPopupItem item_;
  std::vector<std::string> menu_words_;
  QPushButton* browse_;
  QLineEdit* caption_;
  QComboBox* action_;
  QComboBox* target_;
  QLineEdit* info_;
};

class TPopupMenuEditor final : public QDialog {
  Q_OBJECT

 public:
  TPopupMenuEditor(std::filesystem::path file, const TPopupMenu& menu,
                   const TEditorLayout& layout = DefaultPopupEditorLayout(), QWidget* parent = nullptr);
  TEditorLayout Layout() const;

  TPopupItemModel& Model() const { return *model_; }
  QTableView& View() const { return *view_; }
  // The menu as written, after OK.
  const TPopupMenu& Menu() const { return menu_; }
  std::function<void(const TPopupMenu&)> on_saved;
  // The command names the item dialog offers for the action menu.
  std::vector<std::string> menu_words;

  void NewItem();
  void EditItem();
  void CopyItem();
  void DeleteItem();
  void MoveItem(int delta);
  void ChangeLevel(int delta);
  void AddDefaults();
  void accept() override;

 private:
  std::filesystem::path file_;
  TPopupMenu menu_;
  TPopupItemModel* model_;
  QTableView* view_;
};

}  // namespace zeph
