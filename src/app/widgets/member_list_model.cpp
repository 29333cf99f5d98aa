/*
 * Serves one channel's member pane to a Qt list view: row colours, tooltips and display text come
 * from free functions, and the model follows the channel's member list through observer notices.
 * rows_ holds the row count the view has been told of, and each notice changes it between the
 * matching begin and end calls. data reads each member by row from the channel's panel order.
 */
#include "app/widgets/member_list_model.h"

#include "platform/qt/qt_text.h"

namespace zeph {

namespace {

// The self group comes first; a user group index outside 0 to kUserGroupCount-1 falls back to the
// list font on the list background.
TColorPair ClassColours(const TMember& member, const TViewSettings& look) {
  if (member.group == kMemberGroupSelf) return look.list_self;
  if (member.group == kMemberGroupUser && member.group_index >= 0 && member.group_index < kUserGroupCount)
    return look.list_groups[member.group_index];
  return {look.list_font.color, look.list_back_color};
}

// Each channel of the colour halfway between the two.
std::uint32_t Halfway(std::uint32_t a, std::uint32_t b) {
  // Averages the low three bytes separately and leaves the top byte zero; 0x00FF00 with 0x000000
  // gives 0x007F00.
  std::uint32_t mixed = 0;
  for (int shift = 0; shift < 24; shift += 8)
    mixed |= ((((a >> shift) & 0xFF) + ((b >> shift) & 0xFF)) / 2) << shift;
  return mixed;
}

}  // namespace

TColorPair MemberColours(const TMember& member, const TViewSettings& look) {
  TColorPair colours = ClassColours(member, look);
  if (member.away) colours.text = Halfway(colours.text, colours.back);
  return colours;
}

QString MemberToolTip(const TMember& member) {
  QString tip = ToQString(member.nick);
  // If only one of user and host is known, the other side of the @ stays empty.
  if (!member.user.empty() || !member.host.empty())
    tip += QStringLiteral(" (%1@%2)").arg(ToQString(member.user), ToQString(member.host));
  if (!member.account.empty()) tip += QStringLiteral("\nアカウント: ") + ToQString(member.account);
  if (member.away) tip += QStringLiteral("\n離席中");
  return tip;
}

TMemberListModel::TMemberListModel(TChannel& channel, QObject* parent)
    : QAbstractListModel(parent), channel_(channel), rows_(channel.Members().MemberCount()) {
  // The count is read before registering, and the destructor unregisters, so the channel must
  // outlive the model.
  channel_.AddMemberObserver(this, TMemberView::Panel);
}

TMemberListModel::~TMemberListModel() { channel_.RemoveMemberObserver(this); }

const TMember* TMemberListModel::MemberAt(int row) const {
  const auto& rows = channel_.Members().PanelOrder();
  return row >= 0 && row < static_cast<int>(rows.size()) ? rows[row] : nullptr;
}

void TMemberListModel::SetLook(std::shared_ptr<const TScreenLook> look) {
  look_ = std::move(look);
  // An empty list emits nothing, since index(-1) would be invalid.
  if (rows_ > 0) emit dataChanged(index(0), index(rows_ - 1));
}

int TMemberListModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : rows_; }

QVariant TMemberListModel::data(const QModelIndex& index, int role) const {
  const TMember* member = MemberAt(index.row());
  if (!member) return {};
  if (role == Qt::ForegroundRole || role == Qt::BackgroundRole)
    return look_ ? PairRole(MemberColours(*member, look_->Look().realised), role) : QVariant();
  if (role == Qt::ToolTipRole) return MemberToolTip(*member);
  if (role != Qt::DisplayRole) return {};
  // An operator shows "@" even when also voiced.
  QString prefix = member->is_operator ? QStringLiteral("@") : member->has_voice ? QStringLiteral("+") : QString();
  return prefix + ToQString(member->nick);
}

// The list changed before it tells us; the view reads the new rows once the
// change is announced.
void TMemberListModel::OnMemberAdded(const TMember&, int row) {
  beginInsertRows({}, row, row);
  ++rows_;
  endInsertRows();
}

void TMemberListModel::OnMemberRemoved(const TMember&, int row) {
  beginRemoveRows({}, row, row);
  --rows_;
  endRemoveRows();
}

void TMemberListModel::Moved(int old_row, int new_row) {
  // When the row is unchanged, only a redraw is needed; otherwise a removal then an insertion is
  // announced, so moving row 3 to 0 removes row 3 and inserts row 0.
  if (old_row == new_row) {
    emit dataChanged(index(new_row), index(new_row));
    return;
  }
  beginRemoveRows({}, old_row, old_row);
  --rows_;
  endRemoveRows();
  beginInsertRows({}, new_row, new_row);
  ++rows_;
  endInsertRows();
}

void TMemberListModel::OnMemberChanged(const TMember&, int old_row, int new_row) { Moved(old_row, new_row); }

void TMemberListModel::OnMemberRenamed(const TMember&, std::string_view, int old_row, int new_row) {
  Moved(old_row, new_row);
}

void TMemberListModel::OnMembersCleared() {
  beginResetModel();
  rows_ = 0;
  endResetModel();
}

void TMemberListModel::OnMembersResorted() {
  beginResetModel();
  // A resort re-reads the count, since the whole order may differ.
  rows_ = channel_.Members().MemberCount();
  endResetModel();
}

}  // namespace zeph
