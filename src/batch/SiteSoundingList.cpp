/*
 * Packs a site's soundings into a few flat buffers and rebuilds each one as a SiteSounding when
 * asked. Add splits each path at its last separator and stores the folder once for each run of
 * consecutive soundings that share it. The rest of the path goes into names_, with its end in
 * ends_, and small units and title-line values go into one byte. Anything the byte cannot hold
 * goes into a Rare record. Lookups use binary search over folders_ and rare_, which stay sorted
 * because soundings are only appended.
 */
#include "batch/Site.h"

#include <algorithm>
#include <filesystem>
#include <limits>
#include <stdexcept>

namespace quarvex::batch {

namespace {

#ifdef _WIN32
// On Windows either slash ends a folder, so both count when Add splits a path.
constexpr std::string_view kSeparators = "/\\";
#else
constexpr std::string_view kSeparators = "/";
#endif

// The byte of a sounding: units code + 1 in bits 0-1 and title lines + 1 in
// bits 2-6 (0: not given, or in the sounding's Rare), bit 7 when it has a Rare.
constexpr int kUnitsCodes = 3; // m-mV, ft-tsf, m-MPa
constexpr int kTitleLinesMost = 15;
constexpr std::uint8_t kHasRare = 0x80;

std::string StemOf(const std::string& file)
{
    return std::filesystem::path(file).stem().string();
}

std::uint32_t Offset(std::size_t at)
{
    // Every position into names_ and extra_ is kept in 32 bits, so a larger one throws rather than
    // wrapping.
    if (at >= std::numeric_limits<std::uint32_t>::max()) // the largest is Rare::kNone
        throw std::length_error("too many soundings' file names for one site");
    return static_cast<std::uint32_t>(at);
}

} // namespace

std::string_view SiteSoundingList::FileName(std::size_t k) const
{
    // Only ends are stored, so sounding k starts where k-1 ends: with ends_ {5, 12}, sounding 1 is
    // bytes 5 to 12.
    const std::size_t start = k == 0 ? 0 : ends_[k - 1];
    return std::string_view(names_).substr(start, ends_[k] - start);
}

std::string_view SiteSoundingList::FolderOf(std::size_t k) const
{
    // Finds the first run starting after k; the run before it holds k. With runs at 0 and 3, k = 2
    // gives the run at 0.
    const auto run = std::upper_bound(folders_.begin(), folders_.end(), k,
                                      [](std::size_t i, const Folder& f) { return i < f.first; });
    // Soundings before the first run had no folder, since a first run is opened only for a
    // non-empty folder.
    if (run == folders_.begin())
        return {};
    const Folder& f = *std::prev(run);
    return std::string_view(extra_).substr(f.at, f.length);
}

std::string SiteSoundingList::File(std::size_t k) const
{
    const std::string_view folder = FolderOf(k);
    const std::string_view name = FileName(k);
    std::string file;
    file.reserve(folder.size() + name.size());
    file.append(folder).append(name);
    return file;
}

SiteSounding SiteSoundingList::operator[](std::size_t k) const
{
    SiteSounding s;
    s.file = File(k);
    const std::uint8_t byte = bytes_[k];
    // Byte 0x0A gives units 2 - 1 = 1 and title lines (0x0A >> 2) - 1 = 1.
    if ((byte & 0x03) != 0)
        s.units = (byte & 0x03) - 1;
    if (((byte >> 2) & 0x1F) != 0)
        s.titleLines = ((byte >> 2) & 0x1F) - 1;
    const Rare* rare = nullptr;
    if ((byte & kHasRare) != 0) {
        // A set kHasRare bit means Add pushed a Rare with this index, so the search finds it.
        const auto it = std::lower_bound(rare_.begin(), rare_.end(), k,
                                         [](const Rare& r, std::size_t i) { return r.index < i; });
        rare = &*it;
    }
    if (rare != nullptr && rare->nameAt != Rare::kNone)
        s.name = extra_.substr(rare->nameAt, rare->nameLength);
    else
        s.name = StemOf(s.file);
    if (rare != nullptr) {
        if (rare->elevationAt != Rare::kNone)
            s.elevation = extra_.substr(rare->elevationAt, rare->elevationLength);
        if (rare->soundingAt != Rare::kNone)
            s.soundingId = extra_.substr(rare->soundingAt, rare->soundingLength);
        // The Rare holds units or title lines only when the byte could not, so its bits were left
        // 0.
        if (rare->units)
            s.units = rare->units;
        if (rare->titleLines)
            s.titleLines = rare->titleLines;
    }
    return s;
}

std::uint32_t SiteSoundingList::Keep(std::string_view text)
{
    const auto at = static_cast<std::uint32_t>(extra_.size());
    extra_.append(text);
    return at;
}

void SiteSoundingList::Add(const SiteSounding& s)
{
    const std::uint32_t index = Offset(size());
    // The folder keeps its trailing separator so that File can join folder and name directly.
    const std::size_t cut = s.file.find_last_of(kSeparators);
    const std::string_view whole(s.file);
    const std::string_view folder = cut == std::string::npos ? std::string_view() : whole.substr(0, cut + 1);
    const std::string_view name = whole.substr(folder.size());
    // Checked before anything is added, so that a refused sounding leaves the list as it was.
    const std::uint32_t end = Offset(names_.size() + name.size());
    // The result is unused; only the throw matters.
    Offset(extra_.size() + folder.size() + s.name.size() + (s.elevation ? s.elevation->size() : 0) +
           (s.soundingId ? s.soundingId->size() : 0));

    // A run is opened whenever the folder differs from the last run's, even to an empty folder.
    if (folders_.empty()
            ? !folder.empty()
            : std::string_view(extra_).substr(folders_.back().at, folders_.back().length) != folder)
        folders_.push_back(Folder{index, Keep(folder), static_cast<std::uint32_t>(folder.size())});
    names_.append(name);
    ends_.push_back(end);

    std::uint8_t byte = 0;
    Rare rare;
    rare.index = index;
    bool rareNeeded = false;
    if (s.units) {
        // Codes 0 to 2 become 1 to 3 in two bits; other values such as -1 go to the Rare.
        if (*s.units >= 0 && *s.units < kUnitsCodes) {
            byte |= static_cast<std::uint8_t>(*s.units + 1);
        } else {
            rare.units = s.units;
            rareNeeded = true;
        }
    }
    if (s.titleLines) {
        if (*s.titleLines >= 0 && *s.titleLines <= kTitleLinesMost) {
            byte |= static_cast<std::uint8_t>((*s.titleLines + 1) << 2);
        } else {
            rare.titleLines = s.titleLines;
            rareNeeded = true;
        }
    }
    // A name equal to the stem costs nothing, because operator[] recomputes it.
    if (s.name != StemOf(s.file)) {
        rare.nameLength = static_cast<std::uint32_t>(s.name.size());
        rare.nameAt = Keep(s.name);
        rareNeeded = true;
    }
    if (s.elevation) {
        rare.elevationLength = static_cast<std::uint32_t>(s.elevation->size());
        rare.elevationAt = Keep(*s.elevation);
        rareNeeded = true;
    }
    if (s.soundingId) {
        rare.soundingLength = static_cast<std::uint32_t>(s.soundingId->size());
        rare.soundingAt = Keep(*s.soundingId);
        rareNeeded = true;
    }
    if (rareNeeded) {
        byte |= kHasRare;
        rare_.push_back(rare);
    }
    bytes_.push_back(byte);
}

void SiteSoundingList::Reserve(std::size_t soundings, std::size_t nameBytes)
{
    // extra_ and folders_ are not reserved here and grow as Add needs.
    names_.reserve(names_.size() + nameBytes);
    ends_.reserve(ends_.size() + soundings);
    bytes_.reserve(bytes_.size() + soundings);
}

} // namespace quarvex::batch
