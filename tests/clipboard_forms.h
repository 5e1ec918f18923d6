#pragma once

// The clipboard's forms as the toolkit hands them on, read without a bound
// that matters: for the tests of both backends.

#include <climits>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "toolkit/toolkit.h"

namespace clipboard_forms {

template <typename Form>
std::optional<Form> formOf(tk::ClipboardRead<Form> read) {
    if (read.held != tk::ClipboardHeld::Form) return std::nullopt;
    return std::move(read.form);
}
inline std::optional<std::string> heldBytes(std::string_view type) {
    return formOf(tk::clipboardBytes(type, SIZE_MAX));
}
inline std::optional<std::string> heldText() { return formOf(tk::clipboardText(SIZE_MAX)); }
inline std::optional<Raster> heldPicture() { return formOf(tk::clipboardPicture(INT_MAX)); }

}  // namespace clipboard_forms
