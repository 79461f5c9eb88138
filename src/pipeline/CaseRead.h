#pragma once
// A data file read into the sounding of a design case, as the open-file screen
// reads it: by the reader its content (or the format given) calls for, the
// plain format with the user's title lines and units, and of a file of several
// soundings the one chosen. The project information the file carries comes
// with it, as the project information screen is pre-filled with it.

#include "pipeline/DesignCase.h"
#include "project/Message.h"

#include <optional>
#include <string>

namespace quarvex {

struct SoundingChoice {
    std::string format = "auto";           // a reader's key, or "auto": by the file's content
    std::optional<std::string> soundingId; // in a file of several soundings
    Integer titleLines = 10;               // the plain format's
    Integer unitSystem = kUnitsEnglish;    // the plain format's
    bool digest = true;                    // name the file's bytes by their SHA-256
};

struct CaseSounding {
    std::optional<std::string> refusal; // why the file gave no sounding
    SoundingData sounding;
    ProjectInformation information; // what the file carries; comments are its header
    Message report;                 // what the open-file screen reports
    // The readings as the plots show them: their count and depth range in ft.
    long readings = 0;
    Single firstDepthFt = 0;
    Single lastDepthFt = 0;
};

CaseSounding ReadCaseSounding(const std::string& path, const SoundingChoice& choice);

} // namespace quarvex
