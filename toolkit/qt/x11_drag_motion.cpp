/*
 * Hands XInput motion events to the canvas that holds the pointer, through one native event filter
 * installed on first use. takeDragMotion() names the holder; the filter passes it each matching
 * motion and keeps that event from Qt. The holder is cleared by endDragMotion() or by the first
 * matching motion without a left or right button.
 */
#include "toolkit/qt/x11_drag_motion.h"

#include <xcb/xcb.h>
#include <xcb/xinput.h>

#include <QAbstractNativeEventFilter>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QPointer>
#include <QWindow>

#include "toolkit/qt/qt_canvas.h"
#include "toolkit/toolkit.h"

namespace tk::qt {
namespace {

// Bit n of the mask stands for button n, so 10 (bits 1 and 3) means left and right together. The
// middle button alone, bit 2, counts as none. With a length of 0 there is no mask word to read.
int buttonsOf(const xcb_input_motion_event_t& motion) {
    if (motion.buttons_len == 0) return 0;
    const std::uint32_t held = *xcb_input_button_press_button_mask(&motion);
    return ((held & (1u << 1)) != 0 ? leftButton : 0) | ((held & (1u << 3)) != 0 ? rightButton : 0);
}

class DragMotion : public QAbstractNativeEventFilter {
public:
    explicit DragMotion(std::uint8_t inputOpcode) : inputOpcode_(inputOpcode) {}

    QPointer<Canvas> holder;

    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
        if (holder == nullptr || type != "xcb_generic_event_t") return false;
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        // The top bit only marks events sent by another client, so it is masked off.
        if ((event->response_type & 0x7F) != XCB_GE_GENERIC) return false;
        const auto* generic = static_cast<const xcb_ge_generic_event_t*>(message);
        if (generic->extension != inputOpcode_ || generic->event_type != XCB_INPUT_MOTION) return false;
        const auto* motion = static_cast<const xcb_input_motion_event_t*>(message);
        const QWindow* window = holder->window()->windowHandle();
        // Window positions are device pixels; at another ratio Qt scales them.
        if (window == nullptr || motion->event != window->winId() || window->devicePixelRatio() != 1) return false;
        const int buttons = buttonsOf(*motion);
        // A move with no button held comes after the drag, whatever took its
        // release (a pop-up menu opened by the press, another window's
        // grab): from then on Qt delivers the moves again.
        if (buttons == 0) {
            holder = nullptr;
            return false;
        }
        // Coordinates are 16.16 fixed point, relative to the top-level window and not to the
        // canvas: 6586368 / 65536 = 100.5.
        holder->takeMotion({motion->event_x / 65536.0, motion->event_y / 65536.0}, buttons);
        return true;
    }

private:
    std::uint8_t inputOpcode_;
};

// The outcome is settled once, null included, so the first call needs a running QGuiApplication.
DragMotion* dragMotion() {
    static DragMotion* const filter = []() -> DragMotion* {
        if (QGuiApplication::platformName() != QLatin1String("xcb")) return nullptr;
        const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
        if (x11 == nullptr || x11->connection() == nullptr) return nullptr;
        const xcb_query_extension_reply_t* input = xcb_get_extension_data(x11->connection(), &xcb_input_id);
        if (input == nullptr || input->present == 0) return nullptr;
        auto* made = new DragMotion(input->major_opcode);
        QCoreApplication::instance()->installNativeEventFilter(made);
        return made;
    }();
    return filter;
}

}  // namespace

void takeDragMotion(Canvas& canvas) {
    if (DragMotion* filter = dragMotion()) filter->holder = &canvas;
}

void endDragMotion(const Canvas& canvas) {
    DragMotion* filter = dragMotion();
    // Only the present holder is cleared, so a late call for one canvas cannot end the drag of
    // another.
    if (filter != nullptr && filter->holder == &canvas) filter->holder = nullptr;
}

}  // namespace tk::qt
