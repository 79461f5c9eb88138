#include "project/FileReplace.h"

#include <filesystem>
#include <system_error>

#include <sys/stat.h>
#include <unistd.h>

namespace quarvex {

std::optional<ReplacementPlan> PlanReplacement(const std::string& path)
{
    namespace fs = std::filesystem;
    if (path.empty())
        return std::nullopt;
    std::error_code ec;
    const fs::file_status status = fs::status(path, ec);
    if (fs::exists(status) && !fs::is_regular_file(status))
        return ReplacementPlan{path, ""};
    if (fs::exists(status) && ::access(path.c_str(), W_OK) != 0)
        return std::nullopt;
    fs::path target = path;
    if (fs::is_symlink(fs::symlink_status(path, ec))) {
        target = fs::canonical(path, ec);
        if (ec)
            return std::nullopt;
    }
    return ReplacementPlan{target.string() + ".part~", target.string()};
}

bool CompleteReplacement(const ReplacementPlan& plan)
{
    if (plan.finalName.empty())
        return true;
    namespace fs = std::filesystem;
    std::error_code ec;
    // The earlier file's permissions carry over to the new one.
    const fs::file_status old = fs::status(plan.finalName, ec);
    if (fs::exists(old))
        fs::permissions(plan.writeName, old.permissions(), fs::perm_options::replace, ec);
    fs::rename(plan.writeName, plan.finalName, ec);
    if (!ec)
        return true;
    DropReplacement(plan);
    return false;
}

void DropReplacement(const ReplacementPlan& plan)
{
    if (plan.finalName.empty())
        return;
    std::error_code ec;
    std::filesystem::remove(plan.writeName, ec);
}

bool SameFile(const std::string& a, const std::string& b)
{
    namespace fs = std::filesystem;
    std::error_code ec;
    if (fs::equivalent(a, b, ec))
        return true;
    // A relative name of a file not yet made is resolved against the current
    // folder only when made absolute first ("./a.dat" and "a.dat" otherwise differ).
    const auto ca = fs::weakly_canonical(fs::absolute(a, ec), ec);
    if (ec)
        return false;
    const auto cb = fs::weakly_canonical(fs::absolute(b, ec), ec);
    return !ec && ca == cb;
}

std::optional<FileIdentity> IdentityOf(const std::string& path)
{
    struct stat st {};
    if (path.empty() || ::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
        return std::nullopt;
    return FileIdentity{static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino)};
}

std::string DataFileClashText(const std::string& target, const std::string& dataFile)
{
    return "Quarvex will not write " + target + ": it is the data file " + dataFile +
           " of this design, whose readings would be lost. Please choose another file name.";
}

std::optional<std::string> DataFileClash(const std::string& target, const std::string& dataFile)
{
    // A file that does not exist yet cannot be the data file, which was read.
    const auto t = IdentityOf(target);
    if (!t || t != IdentityOf(dataFile))
        return std::nullopt;
    return DataFileClashText(target, dataFile);
}

} // namespace quarvex
