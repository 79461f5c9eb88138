#include "pipeline/CaseRead.h"

#include "pipeline/Pipeline.h"
#include "pipeline/SoundingRead.h"
#include "project/NumberText.h"
#include "project/Sha256.h"
#include "project/Units.h"

#include <algorithm>
#include <memory>

namespace quarvex {

CaseSounding ReadCaseSounding(const std::string& path, const SoundingChoice& choice)
{
    CaseSounding out;
    // Read as the screens read, into a project of its own; the case keeps what
    // the reading left.
    const auto owned = std::make_unique<Project>();
    Project& p = *owned;
    CreateHistoryLists(p);
    Pipeline pipeline(p);

    const SoundingFile file = ReadSounding(path, choice.format);
    SoundingData& s = out.sounding;
    s.format = std::string(file.Reader->Name());
    if (file.Plain()) {
        out.report = pipeline.Read(path, choice.titleLines, choice.unitSystem);
        if (p.ReadError != False) {
            out.refusal = out.report.text;
            return out;
        }
    } else {
        if (!file.Outcome.Ok()) {
            out.refusal = file.Outcome.Error;
            return out;
        }
        const Sounding* chosen = nullptr;
        if (choice.soundingId) {
            chosen = FindSounding(file, *choice.soundingId);
            if (chosen == nullptr) {
                out.refusal = path + ": no sounding '" + *choice.soundingId + "' in the file; it holds " +
                              SoundingNames(file);
                return out;
            }
        } else if (file.Outcome.Soundings.size() == 1) {
            chosen = &file.Outcome.Soundings.front();
        } else {
            out.refusal = path + ": the file holds " +
                          IntegerText(static_cast<long long>(file.Outcome.Soundings.size())) +
                          " soundings; choose one with --sounding ID: " + SoundingNames(file);
            return out;
        }
        s.soundingId = chosen->Info.Name;
        s.droppedReadings = chosen->DroppedReadings;
        pipeline.OpenFileDefaults();
        pipeline.ChooseFile(path);
        out.report = pipeline.UseSounding(*chosen);
    }

    s.sourcePath = path;
    if (choice.digest)
        s.sourceSha256 = FileSha256Hex(path).value_or(std::string());
    s.unitSystem = p.UnitSystem;
    s.titleLines = p.NumTitleLines;
    s.header = p.FileHeader;
    const auto n = static_cast<std::size_t>(std::max<Long>(p.NumReadings, 0));
    s.depth.reserve(n);
    s.tip.reserve(n);
    s.sleeve.reserve(n);
    for (int k = 1; k <= p.NumReadings; ++k) {
        s.depth.push_back(p.DepthData[k]);
        s.tip.push_back(p.TipData[k]);
        s.sleeve.push_back(p.SleeveData[k]);
    }
    out.readings = p.NumReadings;
    if (n > 0) {
        const bool metres = p.UnitSystem == kUnitsSI;
        out.firstDepthFt = metres ? DepthInFeet(s.depth.front()) : s.depth.front();
        out.lastDepthFt = metres ? DepthInFeet(s.depth.back()) : s.depth.back();
    }

    ProjectInformation& i = out.information;
    i.projectNumber = p.ProjectNumber;
    i.company = p.Company;
    i.title = p.ProjectTitle;
    i.station = p.CPTStation;
    i.offset = p.StationOffset;
    i.groundElevation = p.GroundElevation;
    i.structNo = p.StructNo;
    i.latitude = p.Latitude;
    i.longitude = p.Longitude;
    i.date = p.ProjectDate;
    i.cptNo = p.CPTNo;
    i.comments = p.FileHeader;
    return out;
}

} // namespace quarvex
