/*
 * Copies rectangles out of a picture and sends them to an X11 window over Qt's own connection.
 * Both public functions go through connectionTaking(), which yields the connection only if the
 * window's visual and the server's pixel format fit. That answer and the window's GC are looked up
 * once and kept in a small cache. The cache and the row buffer are static and unguarded, so calls
 * must not overlap.
 */
#include "toolkit/qt/x11_put_image.h"

#include <xcb/xcb.h>

#include <QGuiApplication>
#include <QWindow>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace tk::qt {
namespace {

constexpr std::uint32_t redMask = 0xFF0000u;
constexpr std::uint32_t greenMask = 0x00FF00u;
constexpr std::uint32_t blueMask = 0x0000FFu;
// A window's GC and what its visual takes; looked up once a window.
struct WindowTarget {
    xcb_window_t window = 0;
    bool takesWords = false;
    std::uint8_t depth = 0;
    // Stays 0 unless takesWords is true; targetOf() relies on that to know which entries have a GC
    // to free.
    xcb_gcontext_t gc = 0;
};
// Beyond this many windows the oldest ones are most likely gone.
constexpr std::size_t mostTargets = 16;

// Asking Qt for its connection costs as much as a PutImage request; it
// keeps one connection for the program's life.
xcb_connection_t* connectionOf() {
    static xcb_connection_t* const connection = [] {
        const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
        return x11 == nullptr ? nullptr : x11->connection();
    }();
    return connection;
}

// A visual does not name its own depth, so it is taken from the list the visual was found in.
// depth is left alone when nothing is found.
const xcb_visualtype_t* visualNamed(const xcb_setup_t* setup, xcb_visualid_t id, std::uint8_t& depth) {
    for (auto screen = xcb_setup_roots_iterator(setup); screen.rem > 0; xcb_screen_next(&screen)) {
        for (auto depths = xcb_screen_allowed_depths_iterator(screen.data); depths.rem > 0; xcb_depth_next(&depths)) {
            for (auto visual = xcb_depth_visuals_iterator(depths.data); visual.rem > 0; xcb_visualtype_next(&visual)) {
                if (visual.data->visual_id != id) continue;
                depth = depths.data->depth;
                return visual.data;
            }
        }
    }
    return nullptr;
}

bool depthTakesWords(const xcb_setup_t* setup, std::uint8_t depth) {
    if (setup->image_byte_order != XCB_IMAGE_ORDER_LSB_FIRST || depth != 24) return false;
    for (auto format = xcb_setup_pixmap_formats_iterator(setup); format.rem > 0; xcb_format_next(&format)) {
        // Depth 24 says nothing about the storage: a server may pack such pixels into 24 bits, and
        // then whole words would not fit.
        if (format.data->depth == depth) return format.data->bits_per_pixel == 32;
    }
    return false;
}

WindowTarget lookUp(xcb_connection_t* connection, xcb_window_t window) {
    WindowTarget target{window};
    xcb_get_window_attributes_reply_t* attributes =
        xcb_get_window_attributes_reply(connection, xcb_get_window_attributes(connection, window), nullptr);
    // The caller caches this refusal too, so the window is not asked about again while its entry
    // lasts.
    if (attributes == nullptr) return target;
    const xcb_setup_t* setup = xcb_get_setup(connection);
    const xcb_visualtype_t* visual = visualNamed(setup, attributes->visual, target.depth);
    std::free(attributes);
    target.takesWords = visual != nullptr && visual->_class == XCB_VISUAL_CLASS_TRUE_COLOR &&
                        visual->red_mask == redMask && visual->green_mask == greenMask &&
                        visual->blue_mask == blueMask && depthTakesWords(setup, target.depth);
    if (!target.takesWords) return target;
    target.gc = xcb_generate_id(connection);
    const std::uint32_t noExposures = 0;
    xcb_create_gc(connection, target.gc, window, XCB_GC_GRAPHICS_EXPOSURES, &noExposures);
    return target;
}

// The reference holds only until the next call, which may grow or clear the vector.
const WindowTarget& targetOf(xcb_connection_t* connection, xcb_window_t window) {
    static std::vector<WindowTarget> targets;
    for (const WindowTarget& target : targets) {
        if (target.window == window) return target;
    }
    // The seventeenth window empties the whole cache, GCs included. Windows still in use are
    // simply looked up again.
    if (targets.size() == mostTargets) {
        for (const WindowTarget& target : targets) {
            if (target.gc != 0) xcb_free_gc(connection, target.gc);
        }
        targets.clear();
    }
    targets.push_back(lookUp(connection, window));
    return targets.back();
}

bool onXcb() {
    static const bool isXcb = QGuiApplication::platformName() == QLatin1String("xcb");
    return isXcb;
}

// target may still be null when this returns nullptr, so it is to be read only after a connection
// was given.
xcb_connection_t* connectionTaking(QWindow& window, const WindowTarget*& target) {
    if (!onXcb()) return nullptr;
    xcb_connection_t* connection = connectionOf();
    if (connection == nullptr) return nullptr;
    target = &targetOf(connection, static_cast<xcb_window_t>(window.winId()));
    return target->takesWords ? connection : nullptr;
}

}  // namespace

bool x11WindowTakesOurWords(QWindow& window) {
    const WindowTarget* target = nullptr;
    return connectionTaking(window, target) != nullptr;
}

bool putToX11Window(QWindow& window, const QImage& picture, const std::vector<QRect>& rects) {
    const WindowTarget* target = nullptr;
    xcb_connection_t* connection = connectionTaking(window, target);
    if (connection == nullptr) return false;
    // The limit comes in units of 4 bytes and includes the request's header. A limit of 65535
    // leaves 262140 - 24 = 262116 bytes, so 256 by 256 pixels, 262144 bytes, are too many.
    const std::size_t mostBytes =
        static_cast<std::size_t>(xcb_get_maximum_request_length(connection)) * 4 - sizeof(xcb_put_image_request_t);
    // All sizes are checked before anything is sent, so a refusal never leaves the window half
    // updated. They are measured before clipping to the picture.
    for (const QRect& rect : rects) {
        if (static_cast<std::size_t>(rect.width()) * rect.height() * 4 > mostBytes) return false;
    }
    static std::vector<std::uint32_t> rows;
    for (const QRect& asked : rects) {
        const QRect rect = asked & picture.rect();
        if (rect.isEmpty()) continue;
        const std::size_t width = static_cast<std::size_t>(rect.width());
        rows.resize(width * rect.height());
        for (int y = rect.top(); y <= rect.bottom(); ++y) {
            // Packs the rows without gaps, as the request expects: at a width of 10, the third row
            // starts at word 20. The offsets assume a picture of 4 bytes a pixel.
            std::memcpy(&rows[(y - rect.top()) * width], picture.constScanLine(y) + rect.left() * 4, width * 4);
        }
        // The buffer can be filled again for the next rectangle, as xcb has copied or written out
        // the data when this returns.
        xcb_put_image(connection, XCB_IMAGE_FORMAT_Z_PIXMAP, target->window, target->gc,
                      static_cast<std::uint16_t>(rect.width()), static_cast<std::uint16_t>(rect.height()),
                      static_cast<std::int16_t>(rect.left()), static_cast<std::int16_t>(rect.top()), 0, target->depth,
                      static_cast<std::uint32_t>(rows.size() * 4), reinterpret_cast<const std::uint8_t*>(rows.data()));
    }
    // Requests may otherwise wait in xcb's output buffer and the window would show the old picture
    // meanwhile.
    xcb_flush(connection);
    return true;
}

}  // namespace tk::qt
