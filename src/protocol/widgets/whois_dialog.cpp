/*
 * Shows a WHOIS answer as read-only fields with the user's channels in a combo box, and sends
 * refresh, join, talk and dropped-file requests for the nick. The dialog observes a TWhoisModel.
 * Each change notice refills the fields from the model, and a changed host name starts an
 * asynchronous address look-up whose answer lands in the address field. Every action looks the
 * unit up by the model's id. Closing goes through done(), which unregisters and hands the model
 * back to the reply windows.
 */
#include "protocol/widgets/whois_dialog.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFormLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHostAddress>
#include <QHostInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include "engine/unit.h"
#include "engine/world.h"
#include "platform/qt/dropped_files.h"
#include "platform/qt/qt_text.h"
#include "protocol/numeric_windows.h"

namespace zeph {

namespace {
// Indexed by field number in the constructor loop, so this order must match the field enum that
// ShowModel writes through.
constexpr const char* kLabels[] = {"ニックネーム", "ログイン名",     "ホスト名",     "IPアドレス", "名前",
                                   "サーバ",       "離席メッセージ", "アイドル時間", "ログイン時刻"};
}

TWhoisDialog::TWhoisDialog(TWorld& world, TReplyWindows& windows, TWhoisModel& model, QWidget* parent)
    : QDialog(parent), world_(world), windows_(windows), model_(&model) {
  setAttribute(Qt::WA_DeleteOnClose);
  setObjectName(QStringLiteral("Zephlora2Whois"));
  auto* form = new QFormLayout;
  // The channel row is added right after the Realname field, between it and the next field.
  for (int i = 0; i < FieldCount; ++i) {
    fields_[i] = new QLineEdit(this);
    fields_[i]->setReadOnly(true);
    // A file dropped on a field is meant for the dialog.
    fields_[i]->setAcceptDrops(false);
    form->addRow(QString::fromUtf8(kLabels[i]), fields_[i]);
    if (i == Realname) {
      channels_ = new QComboBox(this);
      join_ = new QPushButton(QStringLiteral("入る(&J)"), this);
      auto* row = new QHBoxLayout;
      row->addWidget(channels_, 1);
      row->addWidget(join_);
      form->addRow(QStringLiteral("チャンネル"), row);
    }
  }
  connect(join_, &QPushButton::clicked, this, &TWhoisDialog::JoinSelected);
  // The join button works only while a channel is selected; an empty combo box has index -1.
  connect(channels_, &QComboBox::currentIndexChanged, this,
          [this](int index) { join_->setEnabled(index >= 0); });

  auto* refresh = new QPushButton(QStringLiteral("更新(&U)"), this);
  auto* talk = new QPushButton(QStringLiteral("トーク(&T)"), this);
  auto* close = new QPushButton(QStringLiteral("閉じる"), this);
  refresh->setObjectName(QStringLiteral("refresh"));
  talk->setObjectName(QStringLiteral("talk"));
  connect(refresh, &QPushButton::clicked, this, &TWhoisDialog::Refresh);
  connect(talk, &QPushButton::clicked, this, &TWhoisDialog::Talk);
  connect(close, &QPushButton::clicked, this, &QDialog::close);
  auto* buttons = new QDialogButtonBox(this);
  buttons->addButton(refresh, QDialogButtonBox::ActionRole);
  buttons->addButton(talk, QDialogButtonBox::ActionRole);
  buttons->addButton(close, QDialogButtonBox::RejectRole);

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(form);
  layout->addWidget(buttons);
  // The width is fixed and the height comes from the layout; the dialog is then centred on the
  // primary screen when there is one.
  resize(420, sizeHint().height());
  if (QScreen* screen = QGuiApplication::primaryScreen()) {
    move(screen->availableGeometry().center() - rect().center());
  }

  setAcceptDrops(true);
  // Observing starts before the first ShowModel, so no later change is missed.
  model.SetObserver(this);
  ShowModel();
}

TWhoisDialog::~TWhoisDialog() {
  if (lookup_id_ >= 0) QHostInfo::abortHostLookup(lookup_id_);
  if (model_) model_->SetObserver(nullptr);
}

TUnit* TWhoisDialog::FindUnit() const { return model_ ? world_.FindUnitById(model_->Unit()) : nullptr; }

void TWhoisDialog::ShowModel() {
  const TWhoisModel& m = *model_;
  setWindowTitle(LiteralWindowTitle(ToQString(m.Caption())));
  fields_[Nick]->setText(ToQString(m.NickField()));
  fields_[User]->setText(ToQString(m.User()));
  fields_[Host]->setText(ToQString(m.Host()));
  fields_[Realname]->setText(ToQString(m.Realname()));
  fields_[Server]->setText(ToQString(m.ServerField()));
  fields_[Away]->setText(ToQString(m.AwayMessage()));
  fields_[Idle]->setText(ToQString(m.IdleText()));
  fields_[SignOn]->setText(ToQString(m.SignOnText()));
  QStringList channels;
  for (const std::string& channel : m.Channels()) channels << ToQString(channel);
  // The combo box is rebuilt only when its list differs, so a change that leaves the channels
  // alone, such as a new idle time, keeps the user's choice.
  QStringList shown;
  for (int i = 0; i < channels_->count(); ++i) shown << channels_->itemText(i);
  if (shown != channels) {
    channels_->clear();
    channels_->addItems(channels);
    channels_->setCurrentIndex(m.SelectedChannel());
  }
  join_->setEnabled(channels_->currentIndex() >= 0);
  // A look-up starts only when the host text changes, so repeated notices do not restart it.
  if (m.Host() != resolved_host_) ResolveHost(m.Host());
}

void TWhoisDialog::ResolveHost(const std::string& host) {
  // Set before the early returns, so an empty host or a literal address is not handled again on
  // the next notice.
  resolved_host_ = host;
  // Any earlier look-up is aborted, so its answer cannot overwrite the field for the new host.
  if (lookup_id_ >= 0) QHostInfo::abortHostLookup(lookup_id_);
  lookup_id_ = -1;
  if (host.empty()) {
    fields_[Address]->clear();
    return;
  }
  // An address needs no look-up (and a reverse one is not what the field
  // shows).
  if (const QHostAddress address(ToQString(host)); !address.isNull()) {
    // QHostAddress parses IPv4 and IPv6 literals; the field shows the address in its normalized
    // form at once.
    fields_[Address]->setText(address.toString());
    return;
  }
  fields_[Address]->setText(QStringLiteral("検索中..."));
  lookup_id_ = QHostInfo::lookupHost(ToQString(host), this, [this](const QHostInfo& info) {
    // Cleared first, so the destructor does not try to abort a look-up that has finished.
    lookup_id_ = -1;
    if (info.error() != QHostInfo::NoError || info.addresses().isEmpty()) {
      fields_[Address]->setText(QStringLiteral("(不明)"));
      return;
    }
    // When the name resolves to several addresses, only the first is shown.
    fields_[Address]->setText(info.addresses().first().toString());
  });
}

void TWhoisDialog::Refresh() {
  if (TUnit* unit = FindUnit()) RequestWhoisAgain(*unit, *model_);
}

void TWhoisDialog::JoinSelected() {
  if (TUnit* unit = FindUnit()) JoinWhoisChannel(*unit, *model_, channels_->currentIndex());
}

void TWhoisDialog::Talk() {
  if (TUnit* unit = FindUnit()) OpenWhoisTalk(*unit, *model_);
}

void TWhoisDialog::SendDroppedFiles(const QStringList& paths) {
  TUnit* unit = FindUnit();
  // Files go out only while the unit is logged in and a send handler is set; otherwise the drop
  // does nothing.
  if (!unit || !unit->IsLoggedIn() || !send_files || paths.isEmpty()) return;
  send_files(*unit, model_->Nick(), paths);
}

void TWhoisDialog::dragEnterEvent(QDragEnterEvent* event) {
  // The drag is accepted only when a handler exists and the data holds files, so no drop is
  // offered otherwise.
  if (send_files && !DroppedFiles(event->mimeData()).isEmpty()) event->acceptProposedAction();
}

void TWhoisDialog::dropEvent(QDropEvent* event) {
  const QStringList paths = DroppedFiles(event->mimeData());
  if (paths.isEmpty()) return;
  event->acceptProposedAction();
  SendDroppedFiles(paths);
}

void TWhoisDialog::OnWhoisChanged(const TWhoisModel&) { ShowModel(); }

void TWhoisDialog::OnWhoisRaise(const TWhoisModel&) {
  if (isMinimized()) showNormal();
  show();
  raise();
  activateWindow();
}

void TWhoisDialog::OnWhoisClosed(const TWhoisModel&) {
  // model_ is cleared before close(), so done() does not hand back a model that is already
  // closing.
  model_ = nullptr;
  close();
}

void TWhoisDialog::done(int result) {
  if (TWhoisModel* model = std::exchange(model_, nullptr)) {
    model->SetObserver(nullptr);
    windows_.CloseWhois(*model);  // destroys the model and lowers the count of open dialogs
  }
  QDialog::done(result);
}

}  // namespace zeph
