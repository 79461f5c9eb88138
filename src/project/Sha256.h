#pragma once
// The SHA-256 digest that names a data file's bytes, so that a design can say
// which file it was made from and notice when the file on disk has changed.

#include <optional>
#include <string>
#include <string_view>

namespace quarvex {

// 64 lower-case hex digits.
std::string Sha256Hex(std::string_view bytes);

// Of a whole file; nothing when it cannot be read.
std::optional<std::string> FileSha256Hex(const std::string& path);

} // namespace quarvex
