#include "formats/import_file.h"

#include "formats/files.h"

namespace formats {

ImportFile readImportFile(const std::string& name) {
    const std::int64_t size = files::fileSize(name);
    if (size == files::missingFile) return {ImportRead::NoFile, {}};
    if (size == files::folder) return {ImportRead::Folder, {}};
    if (size == 0) return {ImportRead::Empty, {}};
    if (size > maxImportBytes) return {ImportRead::TooLarge, {}};
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
    std::size_t got = 0;
    const files::ReadResult result = files::readFileStart(name, bytes, got);
    if (result == files::ReadResult::CannotOpen) return {ImportRead::CannotOpen, {}};
    if (result == files::ReadResult::ReadFailed) return {ImportRead::ReadFailed, {}};
    // The file may have shrunk since its size was asked; it counts as it is now.
    bytes.resize(got);
    if (bytes.empty()) return {ImportRead::Empty, {}};
    return {ImportRead::Read, std::move(bytes)};
}

}  // namespace formats
