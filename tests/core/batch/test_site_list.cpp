// The packed list of a site's soundings: every sounding comes back as it was
// added, whatever it shares with its neighbours, and a folder is listed in the
// byte order of its file names, hidden files and subfolders left out.
#include "batch/BatchOptions.h"
#include "batch/Site.h"

#include "SiteFixtures.h"

#include <gtest/gtest.h>

using namespace quarvex;
using namespace quarvex::batch;
using namespace quarvex::testing;
namespace fs = std::filesystem;

namespace {

void ExpectSame(const SiteSounding& got, const SiteSounding& want, std::size_t k)
{
    EXPECT_EQ(got.file, want.file) << k;
    EXPECT_EQ(got.name, want.name) << k;
    EXPECT_EQ(got.units, want.units) << k;
    EXPECT_EQ(got.titleLines, want.titleLines) << k;
    EXPECT_EQ(got.elevation, want.elevation) << k;
    EXPECT_EQ(got.soundingId, want.soundingId) << k;
}

} // namespace

TEST(SiteSoundingList, GivesBackEachSoundingAsAdded)
{
    const std::optional<int> none;
    const std::optional<std::string> noElevation;
    const std::optional<std::string> first;
    const SiteSounding soundings[] = {
        // Files of a folder named after their stems, as a folder lists them.
        {"register/S0000001.txt", "S0000001", none, none, noElevation, first},
        {"register/S0000002.txt", "S0000002", none, none, noElevation, first},
        // Manifest rows of the same folder: each code the byte holds, at both
        // ends of the title lines, with and without an elevation.
        {"register/S0000003.txt", "S0000003", 0, 0, noElevation, first},
        {"register/S0000004.gef", "S0000004", 1, 15, std::string("-3.25"), first},
        {"register/S0000005.txt", "S0000005", 2, none, std::string(), first},
        {"register/S0000006.txt", "S0000006", none, 7, noElevation, first},
        // Names that are not the stem: another name, an empty one, the file name.
        {"register/S0000007.txt", "Pier 7, north", 1, 2, noElevation, first},
        {"register/S0000008.txt", "", none, none, noElevation, first},
        {"register/S0000009.txt", "S0000009.txt", none, none, std::string("12"), first},
        // Units and title lines beyond those the byte has codes for.
        {"register/S0000010.txt", "S0000010", -1, 16, noElevation, first},
        {"register/S0000011.txt", "S0000011", 3, -2, std::string("0.5"), first},
        // Other folders, no folder, and back to the first.
        {"/abs/other/CPT 1.cpt", "CPT 1", 2, 10, noElevation, first},
        {"alone.txt", "alone", none, none, noElevation, first},
        {"README", "README", none, none, noElevation, first},
        {"register/S0000012.txt", "S0000012", none, none, noElevation, first},
        {"donn\xC3\xA9"
         "es/sond\xC3\xA9"
         "e.x.txt",
         "sond\xC3\xA9"
         "e.x",
         none, none, noElevation, first},
        {"folder/", "", none, none, noElevation, first},
        {"folder/.hidden", ".hidden", none, none, noElevation, first},
        {"", "", none, none, noElevation, first},
        // A sounding of a file of several, beside another of the same file.
        {"site.ags", "CPT02", none, none, noElevation, std::string("CPT02")},
        {"site.ags", "site", none, none, noElevation, std::string("CPT01")},
    };
    SiteSoundingList list;
    EXPECT_TRUE(list.empty());
    list.Reserve(3, 36);
    for (const SiteSounding& s : soundings)
        list.Add(s);
    ASSERT_EQ(list.size(), std::size(soundings));
    EXPECT_FALSE(list.empty());
    for (std::size_t k = 0; k < list.size(); ++k) {
        ExpectSame(list[k], soundings[k], k);
        EXPECT_EQ(list.File(k), soundings[k].file) << k;
    }

    // A copy stands alone.
    const SiteSoundingList copy = list;
    list = SiteSoundingList();
    ASSERT_EQ(copy.size(), std::size(soundings));
    ExpectSame(copy[6], soundings[6], 6);
}

TEST(SiteSoundingList, AManifestThenFoldersInNameOrder)
{
    TempFile dir("", "unused");
    const fs::path folder = dir.dir() / "register";
    fs::create_directories(folder / "sub.txt");
    for (const char* name : {"b.txt", "B.txt", "a.txt", "a b.txt", "a.txt.bak", "_z.gef", ".hidden.txt"})
        WriteWholeFile((folder / name).string(), "");
    WriteWholeFile((dir.dir() / "manifest.csv").string(),
                   "file,units,title_lines,elevation,name\r\nregister/b.txt,m-MPa,3,1.5,\r\n");

    const std::string slashed = folder.string() + "/";
    std::string error;
    const auto o = ParseOptions({"site", "--manifest", (dir.dir() / "manifest.csv").string(), folder.string(),
                                 slashed, "lone.txt", "--output-dir", "out", "--size", "14"},
                                error);
    ASSERT_TRUE(o) << error;
    const auto list = ListSiteSoundings(*o, error);
    ASSERT_TRUE(list) << error;

    std::vector<SiteSounding> want = {
        {(dir.dir() / "register/b.txt").string(), "b", 2, 3, std::string("1.5"), std::nullopt}};
    // Byte order: capitals before the underscore before small letters, a
    // blank before a point, a name before its longer names.
    const std::pair<const char*, const char*> files[] = {{"B.txt", "B"},         {"_z.gef", "_z"},
                                                         {"a b.txt", "a b"},     {"a.txt", "a"},
                                                         {"a.txt.bak", "a.txt"}, {"b.txt", "b"}};
    for (const fs::path& given : {folder, fs::path(slashed)})
        for (const auto& [file, name] : files)
            want.push_back(
                {(given / file).string(), name, std::nullopt, std::nullopt, std::nullopt, std::nullopt});
    want.push_back({"lone.txt", "lone", std::nullopt, std::nullopt, std::nullopt, std::nullopt});

    ASSERT_EQ(list->size(), want.size());
    for (std::size_t k = 0; k < want.size(); ++k)
        ExpectSame((*list)[k], want[k], k);
    EXPECT_EQ((*list)[1].file, folder.string() + "/B.txt");
    EXPECT_EQ((*list)[7].file, folder.string() + "/B.txt");
}
