#pragma once
// Text exports with a heading row (contractors' CSV, TSV or semicolon files):
// the heading names depth, cone resistance and sleeve friction, in English or
// Dutch, with the units in the heading ("qc [MPa]", "fs (kPa)", "depth (ft)").
// The file is recognised by a heading row within its first 50 lines with
// nothing above it but a spreadsheet's metadata rows, written with the
// heading's own separator ("Project:,Quay 4"); free-text title lines above a
// heading make a plain file. Read on demand, any lines before the heading are
// passed over as titles.

#include "input/formats/TextScan.h"

namespace quarvex::formats {

class TableReader final : public TextFormatReader {
public:
    std::string_view Name() const override { return "Table"; }
    std::string_view Key() const override { return "table"; }
    std::string_view DialogFilter() const override { return "Text Files (*.csv; *.tsv; *.txt)"; }
    std::string_view HelpName() const override { return "a heading row"; }
    bool Recognises(std::string_view firstBytes) const override;

protected:
    ReadOutcome Parse(std::string_view text, const std::string& path) const override;
};

// The first line of a table of other quantities: a row of names, none of them
// depth, qc or fs, over a row of as many numbers, separated by commas,
// semicolons or Tabs. No plain CPT file begins so. Nothing for any other file.
std::optional<TextLine> ForeignHeadingRow(std::string_view firstBytes);

} // namespace quarvex::formats
