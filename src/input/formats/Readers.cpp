#include "input/formats/Readers.h"

#include "input/formats/AgsReader.h"
#include "input/formats/BroXmlReader.h"
#include "input/formats/GefReader.h"
#include "input/formats/PlainReader.h"
#include "input/formats/TableReader.h"
#include "input/formats/TextScan.h"

#include <array>
#include <cstdio>

namespace quarvex {

ReaderTable SoundingReaders()
{
    // Readers hold no state, so one instance each serves every thread.
    static const formats::GefReader gef;
    static const formats::AgsReader ags;
    static const formats::BroXmlReader bro;
    static const formats::TableReader table;
    static const formats::PlainReader plain;
    // The heading-row reader comes last of the self-describing formats: its
    // recognition is a guess, theirs is a signature. The plain reader takes
    // every file, so it is asked last.
    static const std::array<const SoundingReader*, 5> readers = {&gef, &ags, &bro, &table, &plain};
    return readers;
}

const SoundingReader* ChooseReader(std::string_view firstBytes)
{
    for (const SoundingReader* r : SoundingReaders())
        if (r->Recognises(firstBytes))
            return r;
    return nullptr;
}

const SoundingReader* FindReader(std::string_view key, ReaderTable readers)
{
    for (const SoundingReader* r : readers)
        if (formats::EqualsNoCase(r->Key(), key))
            return r;
    return nullptr;
}

std::vector<const SoundingReader*> OfferedReaders(ReaderTable readers)
{
    std::vector<const SoundingReader*> offered;
    if (readers.empty())
        return offered;
    offered.push_back(readers.back());
    offered.insert(offered.end(), readers.begin(), readers.end() - 1);
    return offered;
}

std::vector<std::string> DialogFilters(ReaderTable readers)
{
    std::vector<std::string> filters;
    for (const SoundingReader* r : OfferedReaders(readers))
        filters.emplace_back(r->DialogFilter());
    return filters;
}

namespace {

std::optional<std::string> FileHead(const std::string& path)
{
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f)
        return std::nullopt;
    std::string head(kSniffBytes, '\0');
    head.resize(std::fread(head.data(), 1, head.size(), f));
    std::fclose(f);
    return head;
}

} // namespace

const SoundingReader* ChooseReaderForFile(const std::string& path)
{
    const auto head = FileHead(path);
    return head ? ChooseReader(*head) : nullptr;
}

std::optional<std::string> UnreadFormatMessage(std::string_view firstBytes, const std::string& path)
{
    std::string_view t = formats::StripBom(firstBytes);
    while (!t.empty() && (t.front() == ' ' || t.front() == '\t' || t.front() == '\r' || t.front() == '\n'))
        t.remove_prefix(1);
    std::string looks;
    if (t.starts_with('<')) {
        looks = "an XML file";
    } else if (t.starts_with("\"**")) {
        looks = "an AGS3 file (its groups begin \"**\"; AGS4 rows begin \"GROUP\")";
    } else if (const auto row = formats::ForeignHeadingRow(firstBytes)) {
        looks = "a table whose heading row (line " + formats::DecimalText(row->Number) + ": " +
                std::string(row->Text) +
                ") names no depth, cone resistance (qc) or sleeve friction (fs) column";
    } else {
        return std::nullopt;
    }
    return formats::FileError(
        path, "this looks like " + looks +
                  ", not a cone penetration test file Quarvex reads. Quarvex reads GEF-CPT files (#GEFID=), "
                  "AGS4 files (group SCPT), BRO-XML CPT documents (IMBRO, IMBRO/A), text with a heading row "
                  "naming depth, qc and fs with their units, "
                  "and plain files of title lines and then depth, qc and fs on each line.");
}

std::optional<std::string> UnreadFormatMessageForFile(const std::string& path)
{
    const auto head = FileHead(path);
    return head ? UnreadFormatMessage(*head, path) : std::nullopt;
}

ReadOutcome ReadSoundingFile(const std::string& path, std::string_view format, const ReadOptions& options)
{
    const SoundingReader* reader = nullptr;
    if (formats::EqualsNoCase(format, "auto")) {
        reader = ChooseReaderForFile(path);
        if (!reader)
            return {{}, formats::FileError(path, "the file cannot be opened or read")};
    } else {
        reader = FindReader(format);
        if (!reader) {
            std::string known;
            for (const SoundingReader* r : SoundingReaders())
                known += ", " + std::string(r->Key());
            return {{}, "unknown file format '" + std::string(format) + "' (known: auto" + known + ")"};
        }
    }
    return reader->Read(path, options);
}

} // namespace quarvex
