/*
 * Grabs one key combination on the X11 root window so that its presses reach `pressed` from any
 * window of the desktop. Register turns the stored key into a keysym and modifiers through
 * X11HotKeyOf, looks up a key code that carries the keysym, and grabs it once for each lock
 * combination; keycode_ and modifiers_ then hold the grab, and keycode_ 0 means nothing is held.
 * The native event filter is installed at construction and compares each key press with that pair
 * after clearing the lock bits. Unregister releases all four grabs, and it runs before every new
 * registration and on destruction.
 */
#include "platform/qt/global_hot_key.h"

#include <xcb/xcb.h>

#include <QCoreApplication>
#include <QGuiApplication>
#include <cstdlib>
#include <memory>

#include "platform/hot_key.h"

namespace zeph {
namespace {

// NumLock (Mod2) and CapsLock must not stop the key: it is grabbed with
// each of their combinations.
constexpr std::uint16_t kIgnoredLocks[] = {0, XCB_MOD_MASK_LOCK, XCB_MOD_MASK_2,
                                           XCB_MOD_MASK_LOCK | XCB_MOD_MASK_2};

xcb_connection_t* Connection() {
  // With no application or with a platform other than X11 this is null, and then Available and
  // Register report that there is no hot key.
  auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
  return x11 ? x11->connection() : nullptr;
}

xcb_window_t RootWindow(xcb_connection_t* connection) {
  const xcb_setup_t* setup = xcb_get_setup(connection);
  // The grab goes on the root window of the first screen the setup lists.
  return xcb_setup_roots_iterator(setup).data->root;
}

// The first key code that carries the keysym in any of its levels; 0 when
// no key of the keyboard does.
xcb_keycode_t KeycodeOf(xcb_connection_t* connection, std::uint32_t keysym) {
  const xcb_setup_t* setup = xcb_get_setup(connection);
  // For example, min_keycode 8 and max_keycode 255 give 248 codes, all of them asked for in one
  // mapping request.
  const int count = setup->max_keycode - setup->min_keycode + 1;
  // xcb allocates the reply with malloc, so it is released with free; a failed request gives null,
  // and the lookup then returns 0.
  std::unique_ptr<xcb_get_keyboard_mapping_reply_t, decltype(&std::free)> mapping(
      xcb_get_keyboard_mapping_reply(
          connection, xcb_get_keyboard_mapping(connection, setup->min_keycode, static_cast<std::uint8_t>(count)),
          nullptr),
      &std::free);
  if (!mapping) return 0;
  const xcb_keysym_t* keysyms = xcb_get_keyboard_mapping_keysyms(mapping.get());
  const int per_key = mapping->keysyms_per_keycode;
  // The keysyms come key by key, each key followed by its levels: with 4 per key, key index 3 at
  // level 1 is entry 13, and the code is min_keycode + 3.
  for (int key = 0; key < count; ++key)
    for (int level = 0; level < per_key; ++level)
      if (keysyms[key * per_key + level] == keysym) return static_cast<xcb_keycode_t>(setup->min_keycode + key);
  return 0;
}

}  // namespace

TGlobalHotKey::TGlobalHotKey(QObject* parent) : QObject(parent) {
  // From here on the filter sees every native event of the application, so an application object
  // must exist before construction.
  QCoreApplication::instance()->installNativeEventFilter(this);
}

TGlobalHotKey::~TGlobalHotKey() {
  Unregister();
  // The destructor can run after the application is gone, so the instance is checked before the
  // filter is removed.
  if (QCoreApplication::instance()) QCoreApplication::instance()->removeNativeEventFilter(this);
}

bool TGlobalHotKey::Available() { return Connection() != nullptr; }

bool TGlobalHotKey::Register(int virtual_key, int modifier_bits) {
  // The old grab is dropped first, so a Register that fails leaves no key registered.
  Unregister();
  xcb_connection_t* connection = Connection();
  std::optional<TX11HotKey> key = X11HotKeyOf(virtual_key, modifier_bits);
  if (!connection || !key) return false;
  const xcb_keycode_t keycode = KeycodeOf(connection, key->keysym);
  if (keycode == 0) return false;
  const xcb_window_t root = RootWindow(connection);
  for (std::uint16_t locks : kIgnoredLocks) {
    // The checked grab plus xcb_request_check waits for the server's answer, so a key already
    // grabbed elsewhere shows up at once, in this round.
    xcb_void_cookie_t cookie = xcb_grab_key_checked(connection, 1, root, key->modifiers | locks, keycode,
                                                    XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC);
    if (xcb_generic_error_t* error = xcb_request_check(connection, cookie)) {
      // Another program holds the key: leave it to that program.
      std::free(error);
      // Releases every lock combination, including those grabbed in earlier rounds, so a partly
      // made grab does not stay behind.
      for (std::uint16_t undo : kIgnoredLocks) xcb_ungrab_key(connection, keycode, root, key->modifiers | undo);
      xcb_flush(connection);
      return false;
    }
  }
  // The key is recorded only after all four grabs have worked.
  keycode_ = keycode;
  modifiers_ = key->modifiers;
  return true;
}

void TGlobalHotKey::Unregister() {
  // keycode_ 0 means nothing is grabbed.
  if (keycode_ == 0) return;
  // Without a connection nothing can be released, but the recorded key is still cleared.
  if (xcb_connection_t* connection = Connection()) {
    const xcb_window_t root = RootWindow(connection);
    for (std::uint16_t locks : kIgnoredLocks) xcb_ungrab_key(connection, keycode_, root, modifiers_ | locks);
    xcb_flush(connection);
  }
  keycode_ = 0;
  modifiers_ = 0;
}

bool TGlobalHotKey::nativeEventFilter(const QByteArray& type, void* message, qintptr*) {
  // Events of other types are passed on untouched.
  if (keycode_ == 0 || type != "xcb_generic_event_t") return false;
  auto* event = static_cast<xcb_generic_event_t*>(message);
  // The high bit marks an event sent by another client; masking it makes such presses count as
  // well.
  if ((event->response_type & 0x7F) != XCB_KEY_PRESS) return false;
  auto* press = static_cast<xcb_key_press_event_t*>(message);
  // Lock bits are cleared just as kIgnoredLocks varies them: a press with Ctrl and NumLock
  // (Ctrl|Mod2) matches modifiers_ Ctrl.
  const std::uint16_t held = press->state & ~(XCB_MOD_MASK_LOCK | XCB_MOD_MASK_2);
  if (press->detail != keycode_ || held != modifiers_) return false;
  if (pressed) pressed();
  // Returning true keeps Qt from delivering the press any further.
  return true;
}

}  // namespace zeph
