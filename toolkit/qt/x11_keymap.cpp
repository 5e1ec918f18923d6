/*
 * Learns about keys from the X server in two ways: by asking for the state of one key, and by
 * recognising raw key events. For the second, x11WatchRawKeys() comes first, as x11RawKeyChange()
 * needs the opcode it returns.
 */
#include "toolkit/qt/x11_keymap.h"

#include <X11/Xlib.h>
#include <X11/keysym.h>
#include <xcb/xcb.h>
#include <xcb/xinput.h>

#include <cstdint>
#include <cstdlib>

namespace tk::qt {
namespace {

bool selectRawKeys(xcb_connection_t* connection, xcb_window_t root) {
    // The request reads the mask words from right behind the head, one word as mask_len says, so
    // bits must directly follow it.
    struct {
        xcb_input_event_mask_t head;
        std::uint32_t bits;
    } mask{{XCB_INPUT_DEVICE_ALL_MASTER, 1},
           XCB_INPUT_XI_EVENT_MASK_RAW_KEY_PRESS | XCB_INPUT_XI_EVENT_MASK_RAW_KEY_RELEASE};
    const xcb_void_cookie_t cookie = xcb_input_xi_select_events_checked(connection, root, 1, &mask.head);
    xcb_generic_error_t* error = xcb_request_check(connection, cookie);
    std::free(error);
    return error == nullptr;
}

}  // namespace

// Gives 0 when no key produces Escape, which x11KeyDown() answers with false.
unsigned x11EscapeKeycode(Display* display) { return XKeysymToKeycode(display, XK_Escape); }

bool x11KeyDown(xcb_connection_t* connection, unsigned keycode) {
    // X key codes run from 8 to 255; 0 is what synthetic events carry.
    if (keycode < 8 || keycode > 255) return false;
    xcb_query_keymap_reply_t* keymap = xcb_query_keymap_reply(connection, xcb_query_keymap(connection), nullptr);
    if (keymap == nullptr) return false;
    // The reply holds one bit for each key code: code 9 is bit 1 of byte 1.
    const bool down = (keymap->keys[keycode / 8] & (1u << (keycode % 8))) != 0;
    std::free(keymap);
    return down;
}

// Raw events go to the root windows; a server with several screens is
// asked on each.
std::optional<unsigned> x11WatchRawKeys(xcb_connection_t* connection) {
    const xcb_query_extension_reply_t* extension = xcb_get_extension_data(connection, &xcb_input_id);
    if (extension == nullptr || extension->present == 0) return std::nullopt;
    bool selected = true;
    for (auto screen = xcb_setup_roots_iterator(xcb_get_setup(connection)); screen.rem > 0; xcb_screen_next(&screen)) {
        // The call stands before the && so that the remaining screens are still asked after one
        // has failed.
        selected = selectRawKeys(connection, screen.data->root) && selected;
    }
    if (!selected) return std::nullopt;
    return extension->major_opcode;
}

std::optional<RawKeyChange> x11RawKeyChange(unsigned inputOpcode, const void* event) {
    const auto* generic = static_cast<const xcb_ge_generic_event_t*>(event);
    if ((generic->response_type & 0x7f) != XCB_GE_GENERIC || generic->extension != inputOpcode) return std::nullopt;
    if (generic->event_type != XCB_INPUT_RAW_KEY_PRESS && generic->event_type != XCB_INPUT_RAW_KEY_RELEASE) {
        return std::nullopt;
    }
    // Press and release events share one layout, so a single cast serves both.
    const auto* raw = static_cast<const xcb_input_raw_key_press_event_t*>(event);
    return RawKeyChange{raw->detail, raw->event_type == XCB_INPUT_RAW_KEY_PRESS};
}

}  // namespace tk::qt
