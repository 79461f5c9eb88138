#include "../TestFiles.h"
#include "FormatTestText.h"
#include "input/Reader.h"
#include "input/formats/Readers.h"
#include "input/formats/TextScan.h"
#include "pipeline/Pipeline.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace quarvex;
using namespace quarvex::testing;

TEST(ChooseReader, ByContentWhateverTheExtension)
{
    const std::string gef = *formats::ReadWholeFile(FormatFixture("cpt_voids_kpa.gef"));
    const std::string ags = *formats::ReadWholeFile(FormatFixture("site_two_locations.ags"));
    const std::string table = *formats::ReadWholeFile(FormatFixture("cpt_voids_kpa.csv"));
    const std::string plain = *formats::ReadWholeFile(FormatFixture("cpt_voids_kpa_plain.txt"));
    struct Case {
        const char* name;
        std::string content;
        const char* fileName;
        const char* key;
        // For a plain read of a file of another format: what the refusal says it is.
        const char* looksLike = nullptr;
    } cases[] = {
        {"GEF named .txt", gef, "sounding.txt", "gef"},
        {"GEF after a BOM and a blank line", "\xEF\xBB\xBF\r\n" + gef, "S04.GEF", "gef"},
        {"AGS4 named .csv", ags, "site.csv", "ags"},
        {"heading row named .dat", table, "export.dat", "table"},
        {"plain file named .gef", plain, "plain.gef", "plain"},
        {"plain file whose title ends in a heading", "title\nDepth(m),qc(MPa),fs(MPa)\n1,2,0.1\n", "p.txt",
         "plain"},
        {"a heading naming no resistance", "depth [m],u2 [MPa]\n1,0.1\n", "p.txt", "plain"},
        {"AGS3, not AGS4", "\"**PROJ\"\n\"*PROJ_ID\"\n", "old.ags", "plain", "looks like an AGS3 file"},
        {"heading row under metadata rows", *formats::ReadWholeFile(FormatFixture("cpt_metadata_rows.csv")),
         "export.txt", "table"},
        {"XML", *formats::ReadWholeFile(FormatFixture("cpt_export.xml")), "cpt.txt", "plain",
         "looks like an XML file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // What no other reader recognises is the plain format's, whose title
        // lines and units the user gives.
        const SoundingReader* r = ChooseReader(std::string_view(c.content).substr(0, kSniffBytes));
        ASSERT_NE(r, nullptr);
        EXPECT_EQ(r->Key(), c.key);
        TempFile f(c.content, c.fileName);
        EXPECT_EQ(ChooseReaderForFile(f.path()), r);
        const ReadOutcome out = ReadSoundingFile(f.path());
        if (c.looksLike) {
            ExpectRefused(out, {f.path() + ": this " + c.looksLike, "Quarvex reads GEF-CPT files"});
        } else if (std::string_view(c.key) == "plain") {
            Project p;
            p.DataFileName = f.path();
            p.NumTitleLines = ReadOptions{}.TitleLines;
            const Message plainRead = LoadConeFile(p);
            EXPECT_EQ(out.Ok(), p.ReadError == False);
            EXPECT_EQ(out.Error, out.Ok() ? "" : plainRead.text);
        } else {
            EXPECT_TRUE(out.Ok()) << out.Error;
        }
    }
}

TEST(ReadSoundingFile, ForcedFormatsAndMissingFiles)
{
    // A plain file with titles before its heading row reads as a table when asked.
    TempFile titled("Quay 4, S-04\nDepth(m),qc(MPa),fs(MPa)\n1,2,0.1\n", "p.txt");
    const ReadOutcome table = ReadSoundingFile(titled.path(), "TABLE");
    ASSERT_TRUE(table.Ok()) << table.Error;
    EXPECT_EQ(table.Soundings.at(0).Depth, std::vector<float>{1.0F});

    ExpectRefused(ReadSoundingFile(titled.path(), "gef"),
                  {titled.path(), "line 1", "does not begin with '#'"});
    ExpectRefused(ReadSoundingFile(titled.path(), "xlsx"),
                  {"unknown file format 'xlsx'", "auto, gef, ags, bro, table, plain"});
    // A self-describing file forced to the plain format gets the plain reader's refusal.
    ExpectRefused(ReadSoundingFile(FormatFixture("cpt_voids_kpa.gef"), "plain", {2, kUnitsSI}),
                  {"Could not read data from file. Please Check line Number 3"});
    for (const char* format : {"auto", "gef", "ags", "table"})
        ExpectRefused(ReadSoundingFile(titled.dir().string() + "/missing.gef", format),
                      {"missing.gef: the file cannot be opened"});
}

// A file in any of these formats gives the very Singles the plain reader gives
// for its hand conversion into m-MPa (void rows dropped, depth made positive,
// kPa moved three decimal places), so the design downstream cannot tell them apart.
TEST(ReadSoundingFile, SameReadingsAsThePlainHandConversion)
{
    Project p;
    p.DataFileName = FormatFixture("cpt_voids_kpa_plain.txt");
    p.NumTitleLines = 2;
    LoadConeFile(p);
    ASSERT_EQ(p.ReadError, False);
    ASSERT_EQ(p.NumReadings, 10);
    std::vector<Reading> plain;
    for (int k = 1; k <= p.NumReadings; ++k)
        plain.push_back({p.DepthData[k], p.TipData[k], p.SleeveData[k]});

    for (const char* file : {"cpt_voids_kpa.gef", "cpt_voids_kpa.ags", "cpt_voids_kpa.csv"}) {
        SCOPED_TRACE(file);
        const ReadOutcome out = ReadSoundingFile(FormatFixture(file));
        ASSERT_TRUE(out.Ok()) << out.Error;
        ASSERT_EQ(out.Soundings.size(), 1U);
        EXPECT_EQ(out.Soundings[0].UnitSystem, kUnitsSI);
        EXPECT_EQ(Readings(out.Soundings[0]), plain);
    }
}

// The plain reader is the open-file screen's reading behind the reader seam: the
// same Singles, the same title lines, the same refusal texts, word for word.
TEST(PlainReader, GivesThePlainReadsNumbersAndMessages)
{
    struct Case {
        const char* name;
        std::string content;
        Integer titleLines;
        Integer units;
    } cases[] = {
        {"hand conversion in m-MPa", *formats::ReadWholeFile(FormatFixture("cpt_voids_kpa_plain.txt")), 2,
         kUnitsSI},
        {"millivolts, an empty title line", "run 7\r\n\r\n0.5,12,0.8\r\n1.0,14,0.9\r\n", 2, kUnitsMillivolts},
        {"comma and blank: format error", "t\n1, 2, 3\n", 1, kUnitsEnglish},
        {"headings: numeric error", "depth,qc,fs\n1,2,3\n", 0, kUnitsEnglish},
        {"a word in the tip column", "t\n1,2,3\n2,x,3\n", 1, kUnitsEnglish},
        {"shorter than its title lines", "t\n", 10, kUnitsEnglish},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempFile f(c.content);
        Project p;
        p.DataFileName = f.path();
        p.NumTitleLines = c.titleLines;
        const Message plainRead = LoadConeFile(p);
        const ReadOutcome out = ReadSoundingFile(f.path(), "plain", {c.titleLines, c.units});
        if (p.ReadError != False) {
            EXPECT_EQ(out.Error, plainRead.text);
            EXPECT_TRUE(out.Soundings.empty());
            continue;
        }
        ASSERT_TRUE(out.Ok()) << out.Error;
        ASSERT_EQ(out.Soundings.size(), 1U);
        const Sounding& s = out.Soundings[0];
        std::vector<Reading> plain;
        for (int k = 1; k <= p.NumReadings; ++k)
            plain.push_back({p.DepthData[k], p.TipData[k], p.SleeveData[k]});
        EXPECT_EQ(Readings(s), plain);
        EXPECT_EQ(s.UnitSystem, c.units);
        EXPECT_EQ(s.TitleLines, p.FileHeader);
        EXPECT_EQ(s.Info.Format, "Plain");
    }
    ExpectRefused(ReadSoundingFile("/nonexistent/none.txt", "plain"), {"Could not read data from file"});
}

TEST(ParseUnit, SymbolBeforeAnyNameInAnyCase)
{
    using formats::Unit;
    const struct {
        const char* text;
        Unit unit;
    } cases[] = {
        {"m (meter)", Unit::Metre},
        {"MPa (megaPascal)", Unit::MPa},
        {"  kPa  (kiloPascal) ", Unit::KPa},
        {"mpa", Unit::MPa},
        {"Mpa", Unit::MPa},
        {"KPa", Unit::KPa},
        {"kN/m2", Unit::KPa},
        {"MN/m\xC2\xB2", Unit::MPa},
        {"MN/m2 [megapascal]", Unit::MPa},
        {"[m]", Unit::Metre},
        {"FT", Unit::Foot},
        {"tsf (tons per square foot)", Unit::Tsf},
        {"% (procent; MPa/MPa)", Unit::Unknown},
        {"\xC2\xB0 (graden)", Unit::Degree},
        {"deg", Unit::Degree},
        {"cm (centimeter)", Unit::Unknown},
        {"mm", Unit::Unknown},
        {"(meter)", Unit::Unknown},
        {"", Unit::Unknown},
    };
    for (const auto& c : cases)
        EXPECT_EQ(formats::ParseUnit(c.text), c.unit) << "'" << c.text << "'";
}

// Real plain files stay the plain reader's, also those whose last title line
// is a heading row, and a plain read that fails keeps its own message.
TEST(ChooseReader, FieldSoundingsAndSamplesStayPlain)
{
    std::vector<std::filesystem::path> files;
    for (const char* dir : {QUARVEX_FIELD_DIR, QUARVEX_TEST_DATA_DIR "/../../samples"})
        for (const auto& entry : std::filesystem::directory_iterator(dir))
            if (entry.path().extension() == ".txt")
                files.push_back(entry.path());
    ASSERT_GE(files.size(), 18U);
    for (const auto& file : files) {
        SCOPED_TRACE(file.filename().string());
        const std::string head = formats::ReadWholeFile(file.string())->substr(0, kSniffBytes);
        EXPECT_EQ(ChooseReader(head)->Key(), "plain");
        EXPECT_EQ(UnreadFormatMessage(head, file.string()), std::nullopt);
    }
}

// The batch command (Pipeline::Read) and the open-file screen (ReadChosenFile)
// tell a file of a format Quarvex does not read for what it is; a plain file
// that fails keeps the plain reader's message, line number and all.
TEST(ReadChosenFile, SaysWhatAFileOfAnotherFormatLooksLike)
{
    struct Case {
        const char* name;
        std::string content;
        std::vector<std::string> parts;
    } cases[] = {
        {"AGS3",
         *formats::ReadWholeFile(FormatFixture("cpt_ags3.ags")),
         {": this looks like an AGS3 file", "Quarvex reads GEF-CPT files (#GEFID=), AGS4 files"}},
        {"XML", *formats::ReadWholeFile(FormatFixture("cpt_export.xml")), {": this looks like an XML file"}},
        {"a table of other columns",
         "Time (s);Load (kN);Settlement (mm)\r\n0;0;0\r\n10;50;0,4\r\n",
         {": this looks like a table whose heading row (line 1: Time (s);Load (kN);Settlement (mm)) names no "
          "depth"}},
        {"plain, wrong title lines",
         "Depth,Tip,Sleeve\n1,2,3\n2,3,x\n",
         {"Could not read data from file. Please Check line Number 11"}},
        {"plain with a title line",
         "Sounding 4, pier 2\n1,2,3\n2,x,3\n",
         {"Could not read data from file. Please Check line Number 11"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempFile f(c.content, "cpt.txt");
        Project screen;
        screen.NumTitleLines = 10;
        Pipeline open(screen);
        open.ChooseFile(f.path());
        const Message shown = open.ReadChosenFile();
        EXPECT_EQ(screen.ReadError, True);
        Project batch;
        EXPECT_EQ(Pipeline(batch).Read(f.path(), 10, kUnitsSI), shown);
        const bool plain = c.parts.front().starts_with("Could not");
        EXPECT_EQ(shown.text.starts_with(f.path() + ": this looks like"), !plain) << shown.text;
        for (const std::string& part : c.parts)
            EXPECT_NE(shown.text.find(part), std::string::npos) << shown.text << "\nmissing: " << part;
        ExpectRefused(ReadSoundingFile(f.path()), {shown.text});
    }
}
