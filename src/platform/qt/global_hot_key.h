#pragma once

#include <QAbstractNativeEventFilter>
#include <QObject>
#include <functional>

// A key combination that reaches the program from any window of the desktop.
// It exists on X11 only: the key is grabbed on the root window. Elsewhere
// (Wayland, the offscreen platform) nothing can be registered, and the
// settings say so beside the option.
namespace zeph {

class TGlobalHotKey final : public QObject, public QAbstractNativeEventFilter {
  Q_OBJECT

 public:
  explicit TGlobalHotKey(QObject* parent = nullptr);
  ~TGlobalHotKey() override;

  // Whether the running window system offers global hot keys.
  static bool Available();

  // The stored virtual-key code and modifier bits (1 Shift, 2 Ctrl, 4 Alt);
  // replaces the key registered before. False when the key cannot be had
  // (no X11, an unknown key, or another program holds it).
  bool Register(int virtual_key, int modifier_bits);
  void Unregister();
  bool IsRegistered() const { return keycode_ != 0; }

  std::function<void()> pressed;

  bool nativeEventFilter(const QByteArray& type, void* message, qintptr* result) override;

 private:
  unsigned char keycode_ = 0;
  unsigned short modifiers_ = 0;
};

}  // namespace zeph
