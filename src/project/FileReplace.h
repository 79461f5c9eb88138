#pragma once
// Files the program writes go to a part file beside the named one and replace it
// only when complete, so that a failed write never destroys the earlier file.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace quarvex {

struct ReplacementPlan {
    std::string writeName; // where the text is written
    std::string finalName; // the file it then replaces; empty when written in place
};

// How to write `path`: through a part file for a regular file (an existing one
// must be writable, as opening it would require; a symbolic link is followed so
// that the link stays), in place for a device or pipe such as /dev/null, where a
// rename would replace the device itself. Nothing when the name is refused.
std::optional<ReplacementPlan> PlanReplacement(const std::string& path);

// Puts the finished part file in place (nothing to do when written in place);
// false when that failed, and the part file is then removed.
bool CompleteReplacement(const ReplacementPlan& plan);

// Removes the part file of an abandoned write.
void DropReplacement(const ReplacementPlan& plan);

// Whether two names lead to one file: an existing file reached by both (through
// links, "..", or a second hard link), or the same place once made absolute
// (for outputs not yet written).
bool SameFile(const std::string& a, const std::string& b);

// An existing regular file as the system knows it, whatever name leads there.
struct FileIdentity {
    std::uint64_t device = 0;
    std::uint64_t inode = 0;

    bool operator==(const FileIdentity&) const = default;
    auto operator<=>(const FileIdentity&) const = default;
};
std::optional<FileIdentity> IdentityOf(const std::string& path);

// Data files are never replaced by what the program writes from them: a save
// dialog's "replace?" answered yes, or an output named after the input, would
// otherwise destroy the readings. The message naming both when writing `target`
// would replace `dataFile`; nothing otherwise (also when either does not exist).
std::optional<std::string> DataFileClash(const std::string& target, const std::string& dataFile);
std::string DataFileClashText(const std::string& target, const std::string& dataFile);

} // namespace quarvex
