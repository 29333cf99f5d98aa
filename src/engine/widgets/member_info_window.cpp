/*
 * Shows a dialog listing a channel's members through a TMemberDetailModel in a QTreeView, with
 * buttons to refresh, save to a file and close. The window holds the unit and channel ids rather
 * than pointers, and it looks the channel up again for each action, so any action taken after the
 * channel is gone does nothing. Every way of closing passes through done, which stores the
 * geometry and detaches the model. The window deletes itself on close. TMemberInfoWindows keeps at
 * most one window per channel id and drops the entry when the window is destroyed. It also hands
 * the current look to every window and closes a window when its channel is removed.
 */
#include "engine/widgets/member_info_window.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QPushButton>
#include <QTreeView>
#include <QVBoxLayout>

#include "display/widgets/log_file_commands.h"
#include "display/widgets/screen_look.h"
#include "engine/channel.h"
#include "engine/member_export.h"
#include "engine/unit.h"
#include "engine/widgets/member_detail_model.h"
#include "engine/world.h"
#include "platform/qt/qt_text.h"
#include "platform/sjis.h"

namespace zeph {

TMemberInfoWindow::TMemberInfoWindow(TWorld& world, TChannel& channel, QWidget* parent)
    : QDialog(parent),
      questions(&LogFileDialogs()),
      world_(world),
      unit_(channel.Unit().Id()),
      channel_(channel.Id()),
      model_(new TMemberDetailModel(channel, this)),
      view_(new QTreeView(this)) {
  // Closing deletes the window, which emits destroyed, and the collection then erases its entry.
  setAttribute(Qt::WA_DeleteOnClose);
  setObjectName(QStringLiteral("Zephlora2MemberInfo"));
  setWindowTitle(LiteralWindowTitle(ToQString(channel.Name() + Sjis(" のメンバ情報 - ") + channel.Unit().Name())));
  setSizeGripEnabled(true);

  view_->setModel(model_);
  view_->setRootIsDecorated(false);
  view_->setUniformRowHeights(true);
  view_->setAllColumnsShowFocus(true);
  view_->setSelectionBehavior(QAbstractItemView::SelectRows);
  view_->setContextMenuPolicy(Qt::CustomContextMenu);
  view_->header()->setStretchLastSection(false);
  // Column 0 holds only the member mark, so it is kept narrow.
  view_->header()->resizeSection(0, 24);
  // A double click sends WHOIS for the clicked row's member.
  connect(view_, &QTreeView::doubleClicked, this, [this](const QModelIndex& index) { WhoisAt(index.row()); });
  connect(view_, &QWidget::customContextMenuRequested, this, &TMemberInfoWindow::ShowMemberMenu);

  auto* refresh = new QPushButton(QStringLiteral("更新(&U)"), this);
  auto* save = new QPushButton(QStringLiteral("ファイルに保存(&S)"), this);
  auto* close = new QPushButton(QStringLiteral("閉じる"), this);
  refresh->setObjectName(QStringLiteral("refresh"));
  save->setObjectName(QStringLiteral("save"));
  connect(refresh, &QPushButton::clicked, this, &TMemberInfoWindow::Refresh);
  connect(save, &QPushButton::clicked, this, &TMemberInfoWindow::SaveToFile);
  connect(close, &QPushButton::clicked, this, &QDialog::close);
  auto* buttons = new QDialogButtonBox(this);
  buttons->addButton(refresh, QDialogButtonBox::ActionRole);
  buttons->addButton(save, QDialogButtonBox::ActionRole);
  // As the reject button, Close reaches done just as Escape does.
  buttons->addButton(close, QDialogButtonBox::RejectRole);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(view_);
  layout->addWidget(buttons);
  resize(640, 360);
}

TMemberInfoWindow::~TMemberInfoWindow() = default;

TChannel* TMemberInfoWindow::FindChannel() const {
  TUnit* unit = world_.FindUnitById(unit_);
  return unit ? unit->FindById(channel_) : nullptr;
}

void TMemberInfoWindow::ApplyGeometry(const TWindowEntry& geometry) {
  ApplyListWindowGeometry(*this, *view_->header(), geometry);
}

TWindowEntry TMemberInfoWindow::Geometry() const { return ListWindowGeometryOf(*this, *view_->header()); }

void TMemberInfoWindow::SetLook(const TScreenLook& look) {
  ApplyListLook(*view_, look);
  // The rows only: the headers keep the dialog's font, which their stored
  // widths were made for.
  view_->header()->setFont(font());
}

void TMemberInfoWindow::Raise() {
  if (isMinimized()) showNormal();
  show();
  raise();
  activateWindow();
}

void TMemberInfoWindow::ChannelClosed() {
  // The model is detached first, so that nothing reads the channel while it is being torn down.
  // The close then reaches done.
  model_->Detach();
  close();
}

void TMemberInfoWindow::Refresh() {
  if (TChannel* channel = FindChannel()) RefreshMemberDetails(*channel);
}

// Nothing happens when the channel is gone or the save dialog is cancelled. An error from exists
// counts as no existing file, so no overwrite question is asked.
void TMemberInfoWindow::SaveToFile() {
  TChannel* channel = FindChannel();
  if (!channel) return;
  const auto path = questions->AskSavePath(this, ToQString(MemberExportFileName(channel->Name())));
  if (!path) return;
  std::error_code error;
  if (std::filesystem::exists(*path, error) &&
      !questions->Confirm(this, QStringLiteral("既存のファイルを上書きします"))) {
    return;
  }
  // The dialogs ran the event loop: the channel may be gone by now.
  channel = FindChannel();
  if (!channel) return;
  if (!WriteMemberExport(*path, channel->Members())) {
    questions->Failed(this, QStringLiteral("ファイルを開けませんでした"));
  }
}

void TMemberInfoWindow::WhoisAt(int row) {
  const TMember* member = model_->MemberAt(row);
  TChannel* channel = FindChannel();
  // WHOIS is sent only while the channel's unit is logged in and the row holds a member.
  if (!member || !channel || !channel->Unit().IsLoggedIn()) return;
  channel->Unit().SendWhois(member->nick);
}

void TMemberInfoWindow::ShowMemberMenu(const QPoint& position) {
  const TMember* member = model_->MemberAt(view_->indexAt(position).row());
  // A right click away from any row gives row -1; MemberAt returns null for it, so no menu
  // appears.
  if (member && member_menu) member_menu(*member, view_->viewport()->mapToGlobal(position));
}

void TMemberInfoWindow::done(int result) {
  // The geometry is stored before the model detaches. The Detach in the model's destructor then
  // finds nothing left to do.
  if (store_geometry) store_geometry(Geometry());
  model_->Detach();
  QDialog::done(result);
}

// --- The windows of all channels ---------------------------------------------------------------

TMemberInfoWindows::~TMemberInfoWindows() {
  for (auto& [id, window] : windows_) {
    // Disconnecting first stops the destroyed handler, which captures this collection, from
    // running later against it and from erasing map entries during this loop.
    QObject::disconnect(window, nullptr, nullptr, nullptr);
    window->ChannelClosed();
  }
}

TMemberInfoWindow& TMemberInfoWindows::Open(TChannel& channel, QWidget* parent) {
  if (TMemberInfoWindow* open = Find(channel.Id())) {
    open->Raise();
    return *open;
  }
  auto* window = new TMemberInfoWindow(world_, channel, parent);
  // With a parent, the dialog is still made a separate top-level window.
  if (parent) window->setWindowFlag(Qt::Window);
  windows_[channel.Id()] = window;
  const TNodeId id = channel.Id();
  // The handler captures the id, not the window, so the entry can be erased while the window is
  // being destroyed.
  QObject::connect(window, &QObject::destroyed, [this, id] { windows_.erase(id); });
  // The look and prepare run before the window is first shown.
  if (look_) window->SetLook(*look_);
  if (prepare) prepare(*window);
  window->Raise();
  return *window;
}

void TMemberInfoWindows::SetLook(std::shared_ptr<const TScreenLook> look) {
  look_ = std::move(look);
  // A null look is stored, but the open windows keep what they already have.
  if (!look_) return;
  for (auto& [id, window] : windows_) window->SetLook(*look_);
}

TMemberInfoWindow* TMemberInfoWindows::Find(TNodeId channel) const {
  auto found = windows_.find(channel);
  return found == windows_.end() ? nullptr : found->second;
}

void TMemberInfoWindows::TargetRemoved(const TChannel& channel) {
  if (TMemberInfoWindow* window = Find(channel.Id())) window->ChannelClosed();
}

}  // namespace zeph
