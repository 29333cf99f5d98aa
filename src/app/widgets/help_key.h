#pragma once

#include <QObject>
#include <filesystem>
#include <functional>
#include <string>

class QWidget;

namespace zeph {

// Opens a help page in the desktop's browser; false when the page is not
// shipped.
bool OpenHelpPage(const std::string& topic);

// F1 anywhere in the program: the help page of the window the key was
// pressed in, found from the focused widget outwards (a page inside a
// dialog can have its own), else the table of contents.
class THelpKey final : public QObject {
  Q_OBJECT
 public:
  // `open` shows a topic (tests catch it); by default OpenHelpPage.
  explicit THelpKey(std::function<void(const std::string& topic)> open = {});
  // The topic F1 opens with the focus on `widget`.
  static std::string TopicFor(const QWidget* widget);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  std::function<void(const std::string&)> open_;
};

}  // namespace zeph
