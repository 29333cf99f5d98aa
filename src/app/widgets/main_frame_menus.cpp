// The main window's menus, toolbar and tray menu: loops over the command
// registry. Whether an item is enabled, ticked or reads otherwise comes from
// its command's state, asked whenever a menu opens or the selection or the
// model changes.
#include <QAction>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QRegularExpression>
#include <QToolBar>

#include "app/application.h"
#include "app/command_registry.h"
#include "app/widgets/main_frame.h"
#include "platform/qt/qt_text.h"

namespace zeph {
namespace {

bool IsMainMenu(TCommandMenu menu) {
  TCommandMenu top = ParentMenu(menu) == TCommandMenu::kNone ? menu : ParentMenu(menu);
  return top != TCommandMenu::kNone && top != TCommandMenu::kMember;
}

QList<QKeySequence> KeysOf(const TCommand& command) {
  QList<QKeySequence> keys;
  for (const QString& key : QString::fromLatin1(command.keys).split(QLatin1Char(' '), Qt::SkipEmptyParts))
    keys.push_back(QKeySequence(key));
  return keys;
}

}  // namespace

QAction* CMainFrame::AddCommandItem(QMenu* menu, const TCommand& command, const QString& text) {
  QAction* action = menu->addAction(text);
  action->setCheckable(command.checkable);
  action->setData(text);
  return action;
}

QAction* CMainFrame::Action(const char* command) const {
  auto it = actions_.find(command);
  return it == actions_.end() ? nullptr : it->second;
}

// Alt combinations of the items come before the menu titles' mnemonics
// ("チャンネル(&C)" and "接続(&C)" Alt+C): a shortcut Qt finds twice would
// fire neither. A menu opens with Alt alone, or with a letter no item uses.
bool CMainFrame::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::ShortcutOverride && event->type() != QEvent::KeyPress) return false;
  auto* widget = qobject_cast<QWidget*>(watched);
  auto* key = static_cast<QKeyEvent*>(event);
  if (widget && widget->window() == this && HandlePaneKey(widget, key)) return true;
  if (!widget || widget->window() != this || !(key->modifiers() & Qt::AltModifier)) return false;
  QKeySequence pressed(key->keyCombination());
  for (auto& [name, action] : actions_) {
    if (!action->shortcuts().contains(pressed)) continue;
    if (event->type() == QEvent::ShortcutOverride) {
      event->accept();
    } else {
      UpdateActions();
      if (action->isEnabled()) action->trigger();
    }
    return true;
  }
  return false;
}

void CMainFrame::UpdateActions() {
  TCommandRunner& runner = app_.Commands();
  const TSelectionIds ids = SelectedIds(world_);
  for (const TCommandItem& item : command_items_) {
    TCommandState state = runner.StateOf(*item.command, ids);
    item.action->setEnabled(state.enabled);
    item.action->setChecked(state.checked);
    item.action->setText(state.text.empty() ? item.action->data().toString() : ToQString(state.text));
  }
  for (auto& [button, item] : toolbar_buttons_) {
    button->setText(QString(item->text()).remove(QRegularExpression(QStringLiteral("\\(&.\\)|&"))));
    button->setEnabled(item->isEnabled());
  }
}

void CMainFrame::BuildMenus() {
  std::map<TCommandMenu, QMenu*> menus;
  auto menu_of = [&](TCommandMenu place) {
    QMenu*& menu = menus[place];
    if (!menu) {
      const QString title = Q(MenuTitle(place));
      TCommandMenu parent = ParentMenu(place);
      menu = parent == TCommandMenu::kNone ? menuBar()->addMenu(title) : menus[parent]->addMenu(title);
    }
    return menu;
  };
  // Items without a menu are there for their shortcuts and the tray.
  auto* unlisted = new QMenu(this);
  for (const TCommand& command : Commands()) {
    if (command.menu != TCommandMenu::kNone && !IsMainMenu(command.menu)) continue;
    QMenu* menu = command.menu == TCommandMenu::kNone ? unlisted : menu_of(command.menu);
    if (command.separator_before) menu->addSeparator();
    QAction* action = AddCommandItem(menu, command, Q(command.text));
    action->setShortcuts(KeysOf(command));
    action->setShortcutContext(Qt::WindowShortcut);
    action->setObjectName(QString::fromLatin1(command.name));
    connect(action, &QAction::triggered, this, [this, &command] {
      app_.Commands().Run(command);
      // A checkable item ticks itself when chosen; the command decides.
      UpdateActions();
    });
    actions_[std::string(command.name)] = action;
    command_items_.push_back({action, &command});
  }

  // The toolbar's buttons carry the items' texts without their mnemonics:
  // a button's "&S" would take Alt+S from the menu item's shortcut.
  toolbar_ = addToolBar(Q("ツールバー"));
  toolbar_->setObjectName(QStringLiteral("ToolBar"));
  toolbar_->setMovable(false);
  for (const TCommandItem& item : command_items_) {
    if (!item.command->toolbar) continue;
    QAction* button = toolbar_->addAction(QString());
    connect(button, &QAction::triggered, item.action, &QAction::trigger);
    toolbar_buttons_.emplace_back(button, item.action);
  }

  // Shortcuts of items in hidden menus (or with the menu bar hidden) keep
  // working.
  for (auto& [name, action] : actions_) addAction(action);
  for (QMenu* menu : menuBar()->findChildren<QMenu*>())
    connect(menu, &QMenu::aboutToShow, this, &CMainFrame::UpdateActions);
}

void CMainFrame::AddCommandMenu(QMenu* menu, TCommandMenu root, TSelectionIds ids,
                                const std::vector<std::string>& nicks) {
  TCommandRunner& runner = app_.Commands();
  std::map<TCommandMenu, QMenu*> menus{{root, menu}};
  for (const TCommand& command : Commands()) {
    if (command.menu != root && ParentMenu(command.menu) != root) continue;
    QMenu*& place = menus[command.menu];
    if (!place) place = menu->addMenu(Q(MenuTitle(command.menu)));
    if (command.separator_before) place->addSeparator();
    TCommandState state = runner.StateOf(command, ids, nicks);
    QAction* action = AddCommandItem(place, command, state.text.empty() ? Q(command.text) : ToQString(state.text));
    action->setEnabled(state.enabled);
    action->setChecked(state.checked);
    connect(action, &QAction::triggered, this,
            [this, &command, ids, nicks] { app_.Commands().Run(command, ids, nicks); });
  }
}

}  // namespace zeph
