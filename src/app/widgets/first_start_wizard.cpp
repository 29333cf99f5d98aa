/*
 * Runs the first-start wizard, which either builds a beginner's server entry from a nickname,
 * server, port and channel list, leaves the set-up to the user, or imports version 1 settings. The
 * welcome page's radio choice drives nextId; the import runs from the welcome page's validation
 * and then fills a read-only report page. ApplyFirstStart turns accepted beginner answers into a
 * server entry of the loaded tree and saves the settings, and RunFirstStart runs the wizard and
 * then that. Every message box and folder dialog the wizard opens goes through Exec, which first
 * hands it to the before_dialog hook.
 */
#include "app/widgets/first_start_wizard.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRandomGenerator>
#include <QSpinBox>
#include <QVBoxLayout>

#include "app/application.h"
#include "app/version1_folder.h"
#include "app/version1_import_texts.h"
#include "platform/qt/qt_text.h"

namespace zeph {
namespace {

QLabel* Hint(const char* text, QWidget* parent) {
  auto* label = new QLabel(Q(text), parent);
  label->setWordWrap(true);
  return label;
}

namespace fs = std::filesystem;

// A fresh offset from 0 to 6 on each call, passed as a callback to WizardPortOfText and
// WizardServer.
int RandomPortOffset() { return static_cast<int>(QRandomGenerator::global()->bounded(7)); }

// The import choice leaves the first page only once the import has run.
class TWelcomePage final : public QWizardPage {
 public:
  TWelcomePage(QButtonGroup* choices, std::function<bool()> import) : choices_(choices), import_(std::move(import)) {}
  // Called when Next leaves the page; with the import choice a false return, when no folder was
  // taken, keeps the wizard on this page.
  bool validatePage() override { return choices_->checkedId() != TFirstStartWizard::kImport || import_(); }

 private:
  QButtonGroup* choices_;
  std::function<bool()> import_;
};

// Next only with a nickname.
class TNickPage final : public QWizardPage {
 public:
  void Watch(QLineEdit* nick) {
    nick_ = nick;
    // Emitting completeChanged on every edit makes the wizard ask isComplete again, so Next
    // follows the text.
    connect(nick, &QLineEdit::textChanged, this, &QWizardPage::completeChanged);
  }
  // A nick of blanks only leaves Next disabled.
  bool isComplete() const override { return nick_ && !nick_->text().trimmed().isEmpty(); }

 private:
  QLineEdit* nick_ = nullptr;
};

}  // namespace

TFirstStartWizard::TFirstStartWizard(TApplication& app, QWidget* parent) : QWizard(parent), app_(app) {
  setWindowTitle(Q("Zephlora2 のインストール"));
  setWizardStyle(QWizard::ClassicStyle);
  setButtonText(QWizard::BackButton, Q("< 戻る(&B)"));
  setButtonText(QWizard::NextButton, Q("次へ(&N) >"));
  setButtonText(QWizard::FinishButton, Q("完了"));
  setButtonText(QWizard::CancelButton, Q("キャンセル"));

  choices_ = new QButtonGroup(this);
  auto* welcome = new TWelcomePage(choices_, [this] { return RunImport(); });
  welcome_ = welcome;
  welcome->setTitle(Q("IRCの世界へようこそ．"));
  auto* wlayout = new QVBoxLayout(welcome);
  const QString texts[] = {Q("最低限の設定をはじめる (初心者向け)"), Q("自分で設定をする (上級者向け)"),
                           ToQString(ImportDialogTexts().choice)};
  // The button ids are the positions 0 to 2 in this order, and Choice casts the checked id back to
  // TChoice, so its values must follow the same order.
  for (int i = 0; i < 3; ++i) {
    auto* button = new QRadioButton(texts[i], welcome);
    choices_->addButton(button, i);
    wlayout->addWidget(button);
  }
  // The beginner choice is checked from the start.
  choices_->button(kBeginner)->setChecked(true);
  wlayout->addStretch(1);
  setPage(kWelcomePage, welcome);

  auto* nick_page = new TNickPage;
  nick_page->setTitle(Q("ニックネームとサーバ"));
  auto* nlayout = new QVBoxLayout(nick_page);
  auto* nick_label = new QLabel(Q("ニックネーム(&N):"), nick_page);
  nick_ = new QLineEdit(nick_page);
  nick_->setObjectName(QStringLiteral("Nick"));
  nick_label->setBuddy(nick_);
  nlayout->addWidget(nick_label);
  nlayout->addWidget(nick_);
  nlayout->addWidget(Hint("ニックネームは，IRC上でのあなたの名前です．", nick_page));
  nlayout->addWidget(Hint("使用できる主な文字は，アルファベット，数字，アンダーラインです．", nick_page));
  nlayout->addWidget(Hint("また，文字数は 9文字までとなっています．", nick_page));
  auto* server_label = new QLabel(Q("接続する IRCサーバ(&S):"), nick_page);
  server_ = new QComboBox(nick_page);
  server_->setObjectName(QStringLiteral("Server"));
  server_->setEditable(true);
  for (const std::string& entry : DefaultServerList()) {
    // A "-" entry of the default list becomes a separator, not a server.
    if (entry == "-")
      server_->insertSeparator(server_->count());
    else
      server_->addItem(ToQString(entry));
  }
  server_->setCurrentIndex(0);
  server_label->setBuddy(server_);
  port_ = new QSpinBox(nick_page);
  port_->setObjectName(QStringLiteral("Port"));
  port_->setRange(1, 65535);
  auto* port_label = new QLabel(Q("ポート(&P):"), nick_page);
  port_label->setBuddy(port_);
  // A list entry brings its port, a typed "host:port" the typed one.
  connect(server_, &QComboBox::currentTextChanged, this, [this](const QString& text) {
    port_->setValue(WizardPortOfText(FromQString(text.trimmed()), RandomPortOffset));
  });
  // The signal was connected after setCurrentIndex(0), so the first entry's port is set here by
  // hand.
  port_->setValue(WizardPortOfText(FromQString(server_->currentText()), RandomPortOffset));
  auto* port_row = new QHBoxLayout;
  port_row->addWidget(port_label);
  port_row->addWidget(port_);
  port_row->addStretch(1);
  nlayout->addSpacing(8);
  nlayout->addWidget(server_label);
  nlayout->addWidget(server_);
  nlayout->addLayout(port_row);
  nlayout->addStretch(1);
  nick_page->Watch(nick_);
  setPage(kNickPage, nick_page);

  auto* channel_page = new QWizardPage;
  channel_page->setTitle(Q("接続とチャンネル"));
  auto* clayout = new QVBoxLayout(channel_page);
  auto_connect_ = new QCheckBox(Q("起動と同時に接続する(&C)"), channel_page);
  auto_connect_->setChecked(true);
  clayout->addWidget(auto_connect_);
  clayout->addWidget(new QLabel(Q("接続したときに入るチャンネル"), channel_page));
  channels_ = new QPlainTextEdit(channel_page);
  channels_->setObjectName(QStringLiteral("Channels"));
  clayout->addWidget(channels_, 1);
  clayout->addWidget(Hint("1行に1つずつ書いてください．(例: #zephlora)", channel_page));
  setPage(kChannelPage, channel_page);

  auto* import_page = new QWizardPage;
  import_page->setTitle(ToQString(ImportDialogTexts().caption));
  auto* ilayout = new QVBoxLayout(import_page);
  import_report_ = new QPlainTextEdit(import_page);
  import_report_->setObjectName(QStringLiteral("ImportReport"));
  import_report_->setReadOnly(true);
  ilayout->addWidget(import_report_, 1);
  setPage(kImportPage, import_page);
  resize(520, 400);
}

TFirstStartWizard::TChoice TFirstStartWizard::Choice() const {
  return static_cast<TChoice>(choices_->checkedId());
}

int TFirstStartWizard::nextId() const {
  switch (currentId()) {
    // The advanced choice returns -1, making the welcome page the last one so it offers Finish;
    // the beginner path is the nick page then the channel page, the import path the report page
    // alone.
    case kWelcomePage: return Choice() == kBeginner ? kNickPage : Choice() == kImport ? kImportPage : -1;
    case kNickPage: return kChannelPage;
    default: return -1;
  }
}

bool TFirstStartWizard::RunImport() {
  std::optional<fs::path> source = AskVersion1Folder();
  // A search given up leaves the wizard on the welcome page with nothing imported.
  if (!source) return false;
  TImportReport report = app_.ImportVersion1Settings(*source);
  imported_ = true;
  QStringList lines;
  for (const std::string& line : report.lines) lines.push_back(ToQString(line));
  import_report_->setPlainText(lines.join(QLatin1Char('\n')));
  // The import cannot be taken back: no way back to the first page.
  welcome_->setCommitPage(true);
  return true;
}

// The installation found where version 1 is put, else one the user
// chooses; nothing when the user goes back to the first page.
std::optional<fs::path> TFirstStartWizard::AskVersion1Folder() {
  // The profile's version 1 user name decides whose ini files make a folder count.
  const std::string& user = app_.Folders().version1_user;
  if (auto found = FindVersion1Installation(app_.Folders().application, user)) {
    switch (AskFound(*found)) {
      case kTakeFound: return found;
      case kGoBack: return std::nullopt;
      case kOtherPlace: break;
    }
  }
  // The loop ends with a folder holding that user's general settings, or when the user cancels the
  // folder dialog or answers No to choosing again.
  while (auto chosen = ChooseFolder()) {
    if (HasVersion1Settings(*chosen, user)) return chosen;
    if (!AskChooseAgain()) break;
  }
  return std::nullopt;
}

TFirstStartWizard::TFoundAnswer TFirstStartWizard::AskFound(const fs::path& folder) {
  const TImportDialogTexts& texts = ImportDialogTexts();
  // Each "%s" of the text is replaced by the folder path, decoded from local file name bytes.
  QString text = ToQString(texts.found).replace(QStringLiteral("%s"), QFile::decodeName(folder.c_str()));
  QMessageBox box(QMessageBox::Question, ToQString(texts.caption), text, QMessageBox::NoButton, this);
  QPushButton* take = box.addButton(ToQString(texts.import), QMessageBox::AcceptRole);
  QPushButton* other = box.addButton(ToQString(texts.other_place), QMessageBox::ActionRole);
  QPushButton* back = box.addButton(ToQString(texts.back), QMessageBox::RejectRole);
  box.setDefaultButton(take);
  // Escape presses the back button; a box closed with no listed button clicked also counts as
  // going back.
  box.setEscapeButton(back);
  Exec(box);
  if (box.clickedButton() == take) return kTakeFound;
  return box.clickedButton() == other ? kOtherPlace : kGoBack;
}

std::optional<fs::path> TFirstStartWizard::ChooseFolder() {
  QFileDialog dialog(this, ToQString(ImportDialogTexts().choose_folder));
  dialog.setFileMode(QFileDialog::Directory);
  dialog.setOption(QFileDialog::ShowDirsOnly);
  // A cancel, or an accepted dialog with no selection, gives nothing.
  if (Exec(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
  // The chosen path goes back to local file name bytes, as the std::filesystem path here holds
  // them.
  return fs::path(QFile::encodeName(dialog.selectedFiles().first()).toStdString());
}

bool TFirstStartWizard::AskChooseAgain() {
  const TImportDialogTexts& texts = ImportDialogTexts();
  QMessageBox box(QMessageBox::Question, ToQString(texts.caption), ToQString(texts.not_found),
                  QMessageBox::Yes | QMessageBox::No, this);
  box.setDefaultButton(QMessageBox::Yes);
  // Yes is the default, so Enter chooses again.
  return Exec(box) == QMessageBox::Yes;
}

int TFirstStartWizard::Exec(QDialog& dialog) {
  // The hook sees each dialog opened through Exec before its modal loop starts, so a caller can
  // act on it without a user.
  if (before_dialog) before_dialog(dialog);
  return dialog.exec();
}

TWizardChoice TFirstStartWizard::Result() const {
  TWizardChoice choice;
  // The nick and the host text are trimmed; the host text is what the combo box shows, a list
  // entry or typed text.
  choice.nick = FromQString(nick_->text().trimmed());
  choice.host_text = FromQString(server_->currentText().trimmed());
  choice.port = port_->value();
  choice.auto_connect = auto_connect_->isChecked();
  // One channel per line; blank lines are dropped and the rest trimmed, so "#a\n\n  #b " gives
  // "#a" and "#b".
  for (const QString& line : channels_->toPlainText().split(QLatin1Char('\n')))
    if (!line.trimmed().isEmpty()) choice.channels.push_back(FromQString(line.trimmed()));
  return choice;
}

void ApplyFirstStart(TApplication& app, const TFirstStartWizard& wizard, bool accepted) {
  // Only an accepted beginner run adds a server; the advanced choice, the import and a cancel add
  // nothing.
  if (accepted && wizard.Choice() == TFirstStartWizard::kBeginner) {
    TServerConfig server = WizardServer(wizard.Result(), RandomPortOffset);
    app.LoadedTree().units.push_back(server);
  }
  // The settings are saved and Installed becomes true whatever the answer, a cancel included.
  app.SaveAllSettings();
  app.Preferences().Installed = true;
}

void RunFirstStart(QWidget* parent, TApplication& app) {
  TFirstStartWizard wizard(app, parent);
  // exec runs the wizard modally; the answers are read from its widgets after it has closed.
  bool accepted = wizard.exec() == QDialog::Accepted;
  ApplyFirstStart(app, wizard, accepted);
}

}  // namespace zeph
