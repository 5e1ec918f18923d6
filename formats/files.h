#pragma once

// File access for the file commands: whole reads and writes within one
// call, so that no file stays open between events.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace files {

constexpr std::int64_t missingFile = -1;
constexpr std::int64_t folder = -2;

// The size in bytes; missingFile for a name that names nothing (or an empty
// name), folder for a directory. Symbolic links are followed.
std::int64_t fileSize(const std::string& name);

enum class ReadResult { Read, CannotOpen, ReadFailed };

// Reads up to into.size() bytes from the start of the file; count tells how
// many arrived before the end of the file. Never reads more than asked.
ReadResult readFileStart(const std::string& name, std::span<std::uint8_t> into, std::size_t& count);

enum class WriteResult { Written, CannotCreate, WriteFailed };

// Replaces the file's content with the bytes. A regular file (or a new one)
// is written to a temporary file in the same folder that replaces the old
// file only once every byte is written and flushed, so a failed save leaves
// the old file as it was; a symbolic link is followed, not replaced; any
// other kind of file (a device, say) is written directly.
WriteResult writeWholeFile(const std::string& name, std::span<const std::uint8_t> bytes);

}  // namespace files
