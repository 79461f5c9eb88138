#pragma once
// BRO-XML cone penetration tests: the CPT documents of the Dutch national
// subsurface register (Basisregistratie Ondergrond) in their IMBRO and IMBRO/A
// quality regimes, one or many in a file. Each document's readings come from
// the values block of its cone penetration test, whose columns stand in a
// fixed order; its location and vertical position come with their reference
// systems. Parsed with libxml2, loaded when a file first needs it, so that a
// run without such a file never maps the library.

#include "input/formats/TextScan.h"

namespace quarvex::formats {

class BroXmlReader final : public TextFormatReader {
public:
    std::string_view Name() const override { return "BRO-XML"; }
    std::string_view Key() const override { return "bro"; }
    std::string_view DialogFilter() const override { return "BRO-XML Files (*.xml)"; }
    bool Recognises(std::string_view firstBytes) const override;

protected:
    ReadOutcome Parse(std::string_view text, const std::string& path) const override;
};

} // namespace quarvex::formats
