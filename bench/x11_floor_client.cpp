// The floor of a painting move under X: a plain xcb client, no toolkit,
// that does the least a move needs. A button held over its editor square
// area (128 x 128 at the window's top left, 16 x 16 squares of 8 x 8
// pixels of glyph 0) sets (left) or clears (right) the pixel under the
// pointer; a pixel that changes redraws the editor's 16 x 16 square, the
// grid's 16 x 16 cell of the glyph and the 8 x 8 cells of an 80 x 50 map
// (code x + y, as the editor's starting map) that show the glyph, one
// PutImage each, then one flush. A move that changes nothing sends nothing.
// The window is titled "x11 floor client"; x11_paced_stroke.sh drives it.

#include <xcb/xcb.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

constexpr int editorLeft = 0;
constexpr int gridLeft = 140;
constexpr int mapTop = 270;
constexpr int mapColumns = 80;
constexpr int mapRows = 50;
constexpr std::uint32_t ink = 0xFFFFFFu;
constexpr std::uint32_t paper = 0x000000u;

struct Client {
    xcb_connection_t* connection = nullptr;
    xcb_window_t window = 0;
    xcb_gcontext_t gc = 0;
    std::uint8_t depth = 24;
    std::array<std::uint8_t, 256 * 8> glyphs{};
    std::array<std::vector<int>, 256> cellsShowing;  // map cells (x * 50 + y) by code
};

void putPixels(Client& client, const std::uint32_t* pixels, int width, int height, int left, int top) {
    xcb_put_image(client.connection, XCB_IMAGE_FORMAT_Z_PIXMAP, client.window, client.gc,
                  static_cast<std::uint16_t>(width), static_cast<std::uint16_t>(height),
                  static_cast<std::int16_t>(left), static_cast<std::int16_t>(top), 0, client.depth,
                  static_cast<std::uint32_t>(width * height * 4), reinterpret_cast<const std::uint8_t*>(pixels));
}

bool pixelSet(const Client& client, int code, int column, int row) {
    return (client.glyphs[static_cast<std::size_t>(code * 8 + row)] & (0x80u >> column)) != 0;
}

void putEditorSquare(Client& client, int column, int row) {
    std::array<std::uint32_t, 16 * 16> square{};
    const std::uint32_t colour = pixelSet(client, 0, column, row) ? ink : paper;
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x) {
            const bool line = x == 0 || y == 0;
            square[static_cast<std::size_t>(y * 16 + x)] = line ? ((x + y) % 2 == 0 ? 0xFFFFFFu : 0) : colour;
        }
    }
    putPixels(client, square.data(), 16, 16, editorLeft + 16 * column, 16 * row);
}

void putGridCell(Client& client, int code) {
    std::array<std::uint32_t, 16 * 16> cell{};
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x) {
            cell[static_cast<std::size_t>(y * 16 + x)] = pixelSet(client, code, x / 2, y / 2) ? ink : paper;
        }
    }
    putPixels(client, cell.data(), 16, 16, gridLeft + 16 * (code % 16), 16 * (code / 16));
}

void putMapCells(Client& client, int code) {
    std::array<std::uint32_t, 8 * 8> cell{};
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 8; ++x)
            cell[static_cast<std::size_t>(y * 8 + x)] = pixelSet(client, code, x, y) ? ink : paper;
    }
    for (const int at : client.cellsShowing[static_cast<std::size_t>(code)]) {
        putPixels(client, cell.data(), 8, 8, 8 * (at / mapRows), mapTop + 8 * (at % mapRows));
    }
}

void paintAt(Client& client, int x, int y, bool set) {
    const int column = (x - editorLeft) / 16;
    const int row = y / 16;
    if (x < editorLeft || y < 0 || column > 7 || row > 7) return;
    std::uint8_t& byte = client.glyphs[static_cast<std::size_t>(row)];
    const auto mask = static_cast<std::uint8_t>(0x80u >> column);
    const auto painted = static_cast<std::uint8_t>(set ? byte | mask : byte & ~mask);
    if (painted == byte) return;
    byte = painted;
    putEditorSquare(client, column, row);
    putGridCell(client, 0);
    putMapCells(client, 0);
    xcb_flush(client.connection);
}

bool open(Client& client) {
    client.connection = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(client.connection) != 0) return false;
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(client.connection)).data;
    client.depth = screen->root_depth;
    client.window = xcb_generate_id(client.connection);
    const std::uint32_t values[] = {screen->black_pixel, XCB_EVENT_MASK_EXPOSURE | XCB_EVENT_MASK_BUTTON_PRESS |
                                                             XCB_EVENT_MASK_BUTTON_RELEASE |
                                                             XCB_EVENT_MASK_POINTER_MOTION};
    xcb_create_window(client.connection, XCB_COPY_FROM_PARENT, client.window, screen->root, 0, 0, 660, 680, 0,
                      XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual, XCB_CW_BACK_PIXEL | XCB_CW_EVENT_MASK,
                      values);
    const char title[] = "x11 floor client";
    xcb_change_property(client.connection, XCB_PROP_MODE_REPLACE, client.window, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8,
                        sizeof title - 1, title);
    client.gc = xcb_generate_id(client.connection);
    xcb_create_gc(client.connection, client.gc, client.window, 0, nullptr);
    xcb_map_window(client.connection, client.window);
    xcb_flush(client.connection);
    for (int x = 0; x < mapColumns; ++x) {
        for (int y = 0; y < mapRows; ++y)
            client.cellsShowing[static_cast<std::size_t>((x + y) & 0xFF)].push_back(x * mapRows + y);
    }
    return true;
}

}  // namespace

int main() {
    Client client;
    if (!open(client)) {
        std::fputs("x11_floor_client: no X display\n", stderr);
        return 1;
    }
    bool setting = true;
    while (xcb_generic_event_t* event = xcb_wait_for_event(client.connection)) {
        switch (event->response_type & 0x7F) {
            case XCB_BUTTON_PRESS: {
                const auto* press = reinterpret_cast<xcb_button_press_event_t*>(event);
                setting = press->detail != 3;
                paintAt(client, press->event_x, press->event_y, setting);
                break;
            }
            case XCB_MOTION_NOTIFY: {
                const auto* motion = reinterpret_cast<xcb_motion_notify_event_t*>(event);
                if ((motion->state & (XCB_BUTTON_MASK_1 | XCB_BUTTON_MASK_3)) != 0) {
                    paintAt(client, motion->event_x, motion->event_y, (motion->state & XCB_BUTTON_MASK_1) != 0);
                }
                break;
            }
            default: break;
        }
        std::free(event);
    }
    return 0;
}
