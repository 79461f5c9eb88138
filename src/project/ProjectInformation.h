#pragma once
// The project information as one value: what the project information screen
// shows, what a self-describing data file fills in, and what a design case
// holds. The project's fields are written from it in one place.

#include "project/Project.h"

#include <string>

namespace quarvex {

// The project information screen's texts and the ground elevation (ft).
struct ProjectInformation {
    std::string projectNumber;
    std::string company;
    std::string title;
    std::string station;
    std::string offset;
    Single groundElevation = kNoElevation;
    std::string structNo;
    std::string latitude;
    std::string longitude;
    std::string date;
    std::string cptNo;
    std::string comments;

    bool operator==(const ProjectInformation&) const = default;
};

// The project's information fields as a value.
ProjectInformation InformationHeld(const Project& p);

// Clears the project information and fills it from `i`.
void PutInformation(Project& p, const ProjectInformation& i);

} // namespace quarvex
