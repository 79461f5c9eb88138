#include "pipeline/CaseRead.h"

#include "pipeline/DesignDocument.h"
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
        s.channels = chosen->Channels;
        pipeline.OpenFileDefaults();
        pipeline.ChooseFile(path);
        out.report = pipeline.UseSounding(*chosen);
    }

    // The readings and the information the file carries, as a held project
    // gives them; the comments are pre-filled with the file's header.
    const std::string format = s.format;
    const std::string soundingId = s.soundingId;
    const std::int32_t dropped = s.droppedReadings;
    SoundingChannels channels = std::move(s.channels);
    s = SoundingHeld(p);
    s.channels = std::move(channels);
    s.sourcePath = path;
    s.format = format;
    s.soundingId = soundingId;
    s.droppedReadings = dropped;
    if (choice.digest)
        s.sourceSha256 = FileSha256Hex(path).value_or(std::string());
    out.readings = p.NumReadings;
    if (!s.depth.empty()) {
        const bool metres = p.UnitSystem == kUnitsSI;
        out.firstDepthFt = metres ? DepthInFeet(s.depth.front()) : s.depth.front();
        out.lastDepthFt = metres ? DepthInFeet(s.depth.back()) : s.depth.back();
    }
    out.information = InformationHeld(p);
    out.information.comments = p.FileHeader;
    return out;
}

} // namespace quarvex
