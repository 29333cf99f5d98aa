/*
 * Handles F1 for the whole program. An event filter turns a plain F1 press into a help topic and
 * passes it to the injected opener, or else to the desktop's browser. TopicFor finds the topic by
 * walking from the pressed widget up through its parents, trying each widget's class name and then
 * its object name. The table of contents is the fallback.
 */
#include "app/widgets/help_key.h"

#include <QDesktopServices>
#include <QKeyEvent>
#include <QUrl>
#include <QWidget>

#include "app/help_pages.h"
#include "platform/program_folder.h"

namespace zeph {

bool OpenHelpPage(const std::string& topic) {
  std::filesystem::path page = FindHelpPage(HelpFolder(ProgramShareFolder()), topic);
  if (page.empty()) return false;
  return QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdString(page.string())));
}

THelpKey::THelpKey(std::function<void(const std::string& topic)> open) : open_(std::move(open)) {}

std::string THelpKey::TopicFor(const QWidget* widget) {
  for (; widget != nullptr; widget = widget->parentWidget()) {
    std::string_view topic = HelpTopicOfWindow(widget->metaObject()->className());
    if (topic.empty()) topic = HelpTopicOfWindow(widget->objectName().toStdString());
    if (!topic.empty()) return std::string(topic);
  }
  return help_topic::kIndex;
}

bool THelpKey::eventFilter(QObject* watched, QEvent* event) {
  // Only a bare F1 is taken; Shift+F1 or Ctrl+F1 pass on. Returning true keeps the pressed widget
  // from ever seeing the key.
  if (event->type() != QEvent::KeyPress || !watched->isWidgetType()) return false;
  auto* key = static_cast<QKeyEvent*>(event);
  if (key->key() != Qt::Key_F1 || key->modifiers() != Qt::NoModifier) return false;
  std::string topic = TopicFor(static_cast<QWidget*>(watched));
  if (open_) {
    open_(topic);
  } else {
    OpenHelpPage(topic);
  }
  return true;
}

}  // namespace zeph
