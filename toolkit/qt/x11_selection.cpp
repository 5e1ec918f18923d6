#include "toolkit/qt/x11_selection.h"

#include <X11/Xlib.h>
#include <poll.h>
#include <xcb/xcb.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <memory>

namespace tk::qt {
namespace {

using Clock = std::chrono::steady_clock;

// As long as Qt's own clipboard waits for each step of a transfer.
constexpr std::chrono::milliseconds stepTimeout{5000};

struct FreeReply {
    void operator()(void* reply) const { std::free(reply); }
};
template <typename Reply>
using Owned = std::unique_ptr<Reply, FreeReply>;

// The connection and the window that the owner writes the content to.
struct Transfer {
    xcb_connection_t* connection = nullptr;
    xcb_window_t window = XCB_WINDOW_NONE;
    xcb_atom_t property = XCB_ATOM_NONE;
};

xcb_atom_t atomNamed(xcb_connection_t* connection, std::string_view name) {
    const xcb_intern_atom_cookie_t cookie =
        xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(name.size()), name.data());
    const Owned<xcb_intern_atom_reply_t> reply{xcb_intern_atom_reply(connection, cookie, nullptr)};
    return reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
}

// The next event before the deadline, or nothing.
Owned<xcb_generic_event_t> nextEvent(xcb_connection_t* connection, Clock::time_point deadline) {
    while (true) {
        if (xcb_generic_event_t* event = xcb_poll_for_event(connection)) return Owned<xcb_generic_event_t>{event};
        if (xcb_connection_has_error(connection) != 0) return nullptr;
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        if (left.count() <= 0) return nullptr;
        pollfd waiting{xcb_get_file_descriptor(connection), POLLIN, 0};
        if (::poll(&waiting, 1, static_cast<int>(left.count())) == 0) return nullptr;
    }
}

int typeOf(const xcb_generic_event_t& event) { return event.response_type & 0x7F; }

// Whether the owner put the content on our window's property.
bool ownerAnswered(const Transfer& transfer) {
    const Clock::time_point deadline = Clock::now() + stepTimeout;
    while (const Owned<xcb_generic_event_t> event = nextEvent(transfer.connection, deadline)) {
        if (typeOf(*event) != XCB_SELECTION_NOTIFY) continue;
        const auto& notify = *reinterpret_cast<const xcb_selection_notify_event_t*>(event.get());
        return notify.property == transfer.property;
    }
    return false;
}

bool nextPieceWritten(const Transfer& transfer) {
    const Clock::time_point deadline = Clock::now() + stepTimeout;
    while (const Owned<xcb_generic_event_t> event = nextEvent(transfer.connection, deadline)) {
        if (typeOf(*event) != XCB_PROPERTY_NOTIFY) continue;
        const auto& notify = *reinterpret_cast<const xcb_property_notify_event_t*>(event.get());
        if (notify.atom == transfer.property && notify.state == XCB_PROPERTY_NEW_VALUE) return true;
    }
    return false;
}

// At most words 32-bit units of the property, which stays.
Owned<xcb_get_property_reply_t> property(const Transfer& transfer, std::uint32_t words) {
    const xcb_get_property_cookie_t cookie = xcb_get_property(transfer.connection, 0, transfer.window,
                                                              transfer.property, XCB_GET_PROPERTY_TYPE_ANY, 0, words);
    return Owned<xcb_get_property_reply_t>{xcb_get_property_reply(transfer.connection, cookie, nullptr)};
}

// Removing the property tells an owner sending in pieces to send the next.
void removeProperty(const Transfer& transfer) {
    xcb_delete_property(transfer.connection, transfer.window, transfer.property);
    xcb_flush(transfer.connection);
}

std::uint32_t wordsFor(std::size_t bytes) { return static_cast<std::uint32_t>(bytes / 4 + 1); }

// Appends what the property holds, unless that passes largestBytes.
bool appendWithin(const xcb_get_property_reply_t& reply, std::size_t largestBytes, std::string& bytes) {
    const auto length = static_cast<std::size_t>(xcb_get_property_value_length(&reply));
    if (reply.bytes_after > 0 || length > largestBytes - bytes.size()) return false;
    bytes.append(static_cast<const char*>(xcb_get_property_value(&reply)), length);
    return true;
}

// The INCR protocol of the ICCCM: the owner writes piece after piece, each
// once the last was removed, and an empty piece last. Where the pieces pass
// the bound the reading stops, that piece left in place: the owner is left
// waiting, as for a reader that went away, and never sends the rest.
SelectionBytes inPieces(const Transfer& transfer, std::size_t largestBytes) {
    removeProperty(transfer);
    SelectionBytes read{SelectionHeld::Bytes, {}};
    while (nextPieceWritten(transfer)) {
        const Owned<xcb_get_property_reply_t> piece = property(transfer, wordsFor(largestBytes - read.bytes.size()));
        if (!piece) return {};
        if (!appendWithin(*piece, largestBytes, read.bytes)) return {SelectionHeld::TooLarge, {}};
        removeProperty(transfer);
        if (xcb_get_property_value_length(piece.get()) == 0) return read;
    }
    return {};
}

SelectionBytes answered(const Transfer& transfer, std::size_t largestBytes) {
    const xcb_atom_t incremental = atomNamed(transfer.connection, "INCR");
    // Asking for none of it tells the type and the size.
    const xcb_get_property_cookie_t cookie =
        xcb_get_property(transfer.connection, 0, transfer.window, transfer.property, XCB_GET_PROPERTY_TYPE_ANY, 0, 0);
    const Owned<xcb_get_property_reply_t> head{xcb_get_property_reply(transfer.connection, cookie, nullptr)};
    if (!head) return {};
    if (head->type == incremental) return inPieces(transfer, largestBytes);
    if (head->bytes_after > largestBytes) return {SelectionHeld::TooLarge, {}};
    const Owned<xcb_get_property_reply_t> whole = property(transfer, wordsFor(head->bytes_after));
    SelectionBytes read{SelectionHeld::Bytes, {}};
    if (!whole || !appendWithin(*whole, largestBytes, read.bytes)) return {};
    removeProperty(transfer);
    return read;
}

SelectionBytes asked(const Transfer& transfer, std::string_view target, std::size_t largestBytes) {
    const xcb_atom_t clipboard = atomNamed(transfer.connection, "CLIPBOARD");
    const xcb_atom_t targetAtom = atomNamed(transfer.connection, target);
    if (clipboard == XCB_ATOM_NONE || targetAtom == XCB_ATOM_NONE || transfer.property == XCB_ATOM_NONE) return {};
    xcb_convert_selection(transfer.connection, transfer.window, clipboard, targetAtom, transfer.property,
                          XCB_CURRENT_TIME);
    xcb_flush(transfer.connection);
    if (!ownerAnswered(transfer)) return {};
    return answered(transfer, largestBytes);
}

xcb_window_t readingWindow(xcb_connection_t* connection) {
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    const xcb_window_t window = xcb_generate_id(connection);
    const std::uint32_t events = XCB_EVENT_MASK_PROPERTY_CHANGE;
    xcb_create_window(connection, XCB_COPY_FROM_PARENT, window, screen->root, 0, 0, 1, 1, 0,
                      XCB_WINDOW_CLASS_INPUT_ONLY, screen->root_visual, XCB_CW_EVENT_MASK, &events);
    return window;
}

}  // namespace

SelectionBytes x11ClipboardBytes(Display* display, std::string_view target, std::size_t largestBytes) {
    xcb_connection_t* connection = xcb_connect(DisplayString(display), nullptr);
    SelectionBytes read;
    if (xcb_connection_has_error(connection) == 0) {
        const Transfer transfer{connection, readingWindow(connection), atomNamed(connection, "TESSERY_PASTE")};
        read = asked(transfer, target, largestBytes);
    }
    // Closing the connection removes the window and what it holds.
    xcb_disconnect(connection);
    return read;
}

}  // namespace tk::qt
