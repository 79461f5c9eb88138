#pragma once
// The one place that knows every data file format. A new format is one reader
// class and one line in the table of Readers.cpp: the open dialog's filters and
// --format and --help of the batch command are made from the table.

#include "input/Sounding.h"

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace quarvex {

// How much of a file ChooseReader is shown.
inline constexpr std::size_t kSniffBytes = 8192;

// A table of readers, in the order they are asked whether a file is theirs;
// the last takes any file.
using ReaderTable = std::span<const SoundingReader* const>;

// Every reader, in the order they are asked whether a file is theirs.
ReaderTable SoundingReaders();

// The first reader that recognises these opening bytes; the plain reader when
// no other does.
const SoundingReader* ChooseReader(std::string_view firstBytes);

// The reader for a file by its opening bytes, or nullptr when it cannot be read.
const SoundingReader* ChooseReaderForFile(const std::string& path);

// The reader whose Key() is `key` (any case), or nullptr.
const SoundingReader* FindReader(std::string_view key, ReaderTable readers = SoundingReaders());

// The readers in the order the open dialog and --help offer them: the last of
// the table, which takes any file and is the program's own plain format, first,
// then the others in table order.
std::vector<const SoundingReader*> OfferedReaders(ReaderTable readers = SoundingReaders());

// The open dialog's filters of the readers, in that order.
std::vector<std::string> DialogFilters(ReaderTable readers = SoundingReaders());

// For a file the plain reader refused: when its opening bytes show a format
// Quarvex does not read (XML, AGS3, a table of other columns), a message naming
// the file, what it looks like and the formats Quarvex reads. Nothing for a
// file that may well be plain, whose refusal stands.
std::optional<std::string> UnreadFormatMessage(std::string_view firstBytes, const std::string& path);
// The same from the opening bytes of the file; nothing when it cannot be read.
std::optional<std::string> UnreadFormatMessageForFile(const std::string& path);

// Reads a file with the reader `format` names ("gef", "ags", "table", "plain"),
// or with the one its content calls for when `format` is "auto", whatever its
// extension. `options` apply to the plain format only.
ReadOutcome ReadSoundingFile(const std::string& path, std::string_view format = "auto",
                             const ReadOptions& options = {});

} // namespace quarvex
