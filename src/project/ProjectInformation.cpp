#include "project/ProjectInformation.h"

namespace quarvex {

ProjectInformation InformationHeld(const Project& p)
{
    ProjectInformation i;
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
    i.comments = p.Comments;
    return i;
}

void PutInformation(Project& p, const ProjectInformation& i)
{
    InitHeader(p);
    p.ProjectNumber = i.projectNumber;
    p.Company = i.company;
    p.ProjectTitle = i.title;
    p.CPTStation = i.station;
    p.StationOffset = i.offset;
    p.GroundElevation = i.groundElevation;
    p.StructNo = i.structNo;
    p.Latitude = i.latitude;
    p.Longitude = i.longitude;
    p.ProjectDate = i.date;
    p.CPTNo = i.cptNo;
    p.Comments = i.comments;
}

} // namespace quarvex
