#pragma once

// Text crosses the toolkit interface as UTF-8.

#include <QString>
#include <string>
#include <string_view>

namespace tk::qt {

inline QString fromUtf8(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

inline std::string toUtf8(const QString& text) {
    const QByteArray bytes = text.toUtf8();
    return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

}  // namespace tk::qt
