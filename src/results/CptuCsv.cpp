#include "results/CptuCsv.h"

#include "project/NumberText.h"

namespace quarvex {

namespace {

void Cell(std::string& line, const std::optional<Single>& v)
{
    line += ',';
    if (v)
        line += ShortestForm(*v);
}

} // namespace

std::string CptuCsvText(const CptuProfile& profile)
{
    std::string text = kCptuCsvHeading;
    text += "\r\n";
    for (const CptuRow& r : profile.rows) {
        std::string line = ShortestForm(r.depth);
        Cell(line, r.qc);
        Cell(line, r.u2);
        Cell(line, r.qt);
        Cell(line, r.fs);
        Cell(line, r.rf);
        Cell(line, r.gamma);
        Cell(line, r.sigmaV0);
        Cell(line, r.u0);
        Cell(line, r.sigmaV0Effective);
        Cell(line, r.qtn);
        Cell(line, r.fr);
        Cell(line, r.bq);
        Cell(line, r.n);
        Cell(line, r.ic);
        line += ',';
        if (r.zone)
            line += IntegerText(*r.zone);
        text += line;
        text += "\r\n";
    }
    return text;
}

} // namespace quarvex
