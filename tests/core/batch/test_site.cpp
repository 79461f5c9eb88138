// quarvex-batch site as a user runs it: a dozen soundings (field files, made-up
// ones, one unreadable) give each the output file of its single run, site.csv
// lists them in the manifest's order with the statistics of their tip
// capacities, site-profile.csv those over depth, and nothing depends on --jobs.
#include "SiteFixtures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>

using namespace quarvex::testing;
namespace fs = std::filesystem;

namespace {

// Twenty columns: eight about the sounding and its run, then, for each of the four methods, the
// end bearing, friction and ultimate capacity at the tip.
const char* const kHeading =
    "Name,File,Readings,FirstDepth,LastDepth,Status,Message,TipDepth,LcpcEndBearing,LcpcFriction,"
    "LcpcUltimate,SchmEndBearing,SchmFriction,SchmUltimate,DeRuiterEndBearing,DeRuiterFriction,"
    "DeRuiterUltimate,AvgEndBearing,AvgFriction,AvgUltimate";
// kFirstCapacity is the index of LcpcEndBearing, and kCapacities counts the twelve capacity
// columns from there on.
constexpr std::size_t kFirstCapacity = 8;
constexpr std::size_t kCapacities = 12;

// A number cell; not a number (so that comparisons fail) when it is none.
double Num(const std::string& text)
{
    char* end = nullptr;
    const double v = std::strtod(text.c_str(), &end);
    // strtod must use the whole text. "12x" and "" both give NaN, so a check against them fails
    // rather than passing on part of a number.
    return !text.empty() && end == text.c_str() + text.size() ? v : std::nan("");
}

// Splits on spaces only and skips runs of them; tabs and other blanks stay inside a word.
std::vector<std::string> Words(const std::string& line)
{
    std::vector<std::string> w;
    std::size_t k = 0;
    while (k < line.size()) {
        const std::size_t start = line.find_first_not_of(' ', k);
        if (start == std::string::npos)
            break;
        // A last word with no space after it ends at the line's end, since npos is larger than any
        // size.
        const std::size_t end = std::min(line.find(' ', start), line.size());
        w.push_back(line.substr(start, end - start));
        k = end;
    }
    return w;
}

// What a single run of one sounding printed and wrote.
struct Single {
    CommandRun run;
    std::string dat;
    std::string top, tip;                                 // "analysis from TOP ft to TIP ft"
    std::string tipStep;                                  // "depth X ft (tons)"
    std::vector<std::string> atTip;                       // the summary's twelve capacities
    std::map<std::string, std::vector<double>> ultimates; // step depth -> per method
};

// Runs the sounding alone with the site's pile size, writing its .dat and .csv under single/ with
// the given stem, then reads back the printed summary and the CSV. A failed run returns before any
// parsing.
Single RunSingle(const fs::path& dir, const SiteEntry& e, const std::string& stem)
{
    Single s;
    std::vector<std::string> args = {e.path,
                                     "--units",
                                     e.units,
                                     "--title-lines",
                                     e.titleLines,
                                     "--size",
                                     "14",
                                     "--output",
                                     "single/" + stem + ".dat",
                                     "--csv",
                                     "single/" + stem + ".csv"};
    // The elevation is passed only when the manifest gives one.
    if (!e.elevation.empty()) {
        args.push_back("--elevation");
        args.push_back(e.elevation);
    }
    s.run = RunCommand(dir, args);
    s.dat = ReadBytes(dir / "single" / (stem + ".dat"));
    if (s.run.status != 0)
        return s;
    std::size_t start = 0;
    bool table = false;
    for (std::size_t end; (end = s.run.out.find('\n', start)) != std::string::npos; start = end + 1) {
        const std::string line = s.run.out.substr(start, end - start);
        const std::vector<std::string> w = Words(line);
        // In the pile line, the words at 6 and 9 are the top and tip depths.
        if (line.rfind("Square pile", 0) == 0 && w.size() >= 9) {
            s.top = w[6];
            s.tip = w[9];
        } else if (line.rfind("Capacities at the pile tip step", 0) == 0) {
            s.tipStep = w[7];
        } else if (line.rfind("Method ", 0) == 0) {
            // The capacities table starts after its Method heading. Each following row of four or
            // more words gives its last three numbers until twelve are taken. These are the four
            // method rows, which the site test compares with the twelve capacity columns in turn.
            table = true;
        } else if (table && w.size() >= 4 && s.atTip.size() < kCapacities) {
            s.atTip.insert(s.atTip.end(), w.end() - 3, w.end());
        }
    }
    // The CSV's every step, kept inside the analysis range as the site keeps it.
    const std::vector<std::string> csv = CrLfLines(ReadBytes(dir / "single" / (stem + ".csv")));
    const std::vector<std::string> heading = CsvCells(csv.at(0));
    std::vector<std::size_t> ultimateColumns;
    // Takes the columns whose heading ends in Ultimate and is longer than that word, so a bare
    // Ultimate heading is not taken. Their order sets the method index m used by the profile test.
    for (std::size_t c = 0; c < heading.size(); ++c)
        if (heading[c].size() > 8 && heading[c].substr(heading[c].size() - 8) == "Ultimate")
            ultimateColumns.push_back(c);
    // The listed steps: below the pile top, down to the tip step of the summary.
    const double top = Num(s.top), tip = Num(s.tipStep);
    // depth > top leaves out the top step itself. When top or tip is NaN, as when the summary was
    // not parsed, every comparison fails and no step is kept. The keys are the depth cells as
    // written, so the profile must write the same text for a depth to match.
    for (std::size_t r = 1; r < csv.size(); ++r) {
        const std::vector<std::string> cells = CsvCells(csv[r]);
        const double depth = Num(cells[0]);
        if (!(depth > top && depth <= tip))
            continue;
        for (std::size_t c : ultimateColumns)
            s.ultimates[cells[0]].push_back(Num(cells[c]));
    }
    return s;
}

// The statistics a sounding set should get, worked out here from the values.
struct Expected {
    int n = 0;
    double mean = 0, minimum = 0, sd = 0, xi3 = 0, xi4 = 0, value = 0;
};

Expected ExpectedOf(const std::vector<double>& v)
{
    Expected e;
    e.n = static_cast<int>(v.size());
    double sum = 0;
    for (double x : v)
        sum += x;
    e.mean = sum / e.n;
    e.minimum = *std::min_element(v.begin(), v.end());
    double squares = 0;
    for (double x : v)
        squares += (x - e.mean) * (x - e.mean);
    // The sample standard deviation, with divisor n - 1; a single value gets 0.
    e.sd = e.n > 1 ? std::sqrt(squares / (e.n - 1)) : 0;
    // Table A.10: n = 1, 2, 3, 4, 5, 7, 10; between two columns the smaller count's.
    const int counts[] = {1, 2, 3, 4, 5, 7, 10};
    const double xi3[] = {1.40, 1.35, 1.33, 1.31, 1.29, 1.27, 1.25};
    const double xi4[] = {1.40, 1.27, 1.23, 1.20, 1.15, 1.12, 1.08};
    // The loop keeps the last column whose count is at most n. n = 11 takes the column of 10
    // (1.25, 1.08), n = 6 the column of 5 (1.29, 1.15), and n = 1 the first column (1.40, 1.40).
    for (int k = 0; k < 7; ++k)
        if (counts[k] <= e.n) {
            e.xi3 = xi3[k];
            e.xi4 = xi4[k];
        }
    // For the values 10 and 20: mean 15, minimum 10 and the n = 2 factors 1.35 and 1.27 give
    // min(11.11, 7.874) = 7.874.
    e.value = std::min(e.mean / e.xi3, e.minimum / e.xi4);
    return e;
}

// Seven significant digits, as the files write them.
void ExpectNear(const std::string& cell, double expected, const std::string& where)
{
    // An empty cell stops only this helper, since ASSERT returns from the void function; the
    // caller's loop goes on.
    ASSERT_FALSE(cell.empty()) << where;
    const double got = Num(cell);
    // The tolerance is 2e-6 relative, and absolute for magnitudes below 1, which covers rounding
    // to seven significant digits.
    EXPECT_NEAR(got, expected, 2e-6 * std::max(1.0, std::fabs(expected))) << where << ": " << cell;
}

// The suite's runs happen once, before its first test: the site from the manifest with one worker
// and with four, then the single run of each sounding. The tests read these static results and
// write only into folders of their own.
class Site : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        dir_ = new TempFile("", "unused");
        entries_ = WriteSite(dir_->dir());
        fs::create_directories(dir_->dir() / "single");
        // The two runs differ only in --jobs and their output folder, so any difference between
        // out1 and out4 comes from the worker count.
        for (const char* jobs : {"1", "4"})
            runs_[jobs] = RunCommand(dir_->dir(),
                                     {"site", "--manifest", "manifest.csv", "--output-dir",
                                      std::string("out") + jobs, "--jobs", jobs, "--quiet", "--size", "14"});
        // singles_ follows entries_ in the manifest's order, so index k of one is index k of the
        // other.
        for (const SiteEntry& e : entries_)
            singles_.push_back(RunSingle(dir_->dir(), e, fs::path(e.path).stem().string()));
    }
    static void TearDownTestSuite()
    {
        delete dir_;
        dir_ = nullptr;
    }

    static fs::path Out(const char* jobs) { return dir_->dir() / (std::string("out") + jobs); }

    static TempFile* dir_;
    static std::vector<SiteEntry> entries_;
    static std::map<std::string, CommandRun> runs_;
    static std::vector<Single> singles_;
};

TempFile* Site::dir_ = nullptr;
std::vector<SiteEntry> Site::entries_;
std::map<std::string, CommandRun> Site::runs_;
std::vector<Single> Site::singles_;

} // namespace

TEST_F(Site, CompletesWithTheBrokenSoundingRecordedAndNothingDependsOnJobs)
{
    ASSERT_EQ(runs_.size(), 2U);
    for (const auto& [jobs, run] : runs_) {
        EXPECT_EQ(run.status, 0) << jobs << run.err;
        EXPECT_EQ(run.err, "") << jobs; // --quiet
        // The counts line is printed on stdout even with --quiet, which keeps stderr empty.
        EXPECT_NE(run.out.find("Site: 12 soundings, 11 designed, 1 failed\n"), std::string::npos) << run.out;
    }
    std::set<std::string> names1, names4;
    for (const auto& f : fs::directory_iterator(Out("1")))
        names1.insert(f.path().filename().string());
    for (const auto& f : fs::directory_iterator(Out("4")))
        names4.insert(f.path().filename().string());
    EXPECT_EQ(names1, names4);
    EXPECT_EQ(names1.size(), 11U + 2U); // the designed soundings, site.csv, site-profile.csv
    // Byte for byte, site.csv and site-profile.csv included.
    for (const std::string& name : names1)
        EXPECT_EQ(ReadBytes(Out("1") / name), ReadBytes(Out("4") / name)) << name;
}

TEST_F(Site, EachOutputFileIsTheBytesOfItsSingleRun)
{
    ASSERT_EQ(singles_.size(), entries_.size());
    for (std::size_t k = 0; k < entries_.size(); ++k) {
        // The site names each output after its sounding file's stem, in the output folder.
        const fs::path dat = Out("4") / (fs::path(entries_[k].path).stem().string() + ".dat");
        if (singles_[k].run.status == 0) {
            // The size floor keeps two empty or missing files from comparing equal.
            ASSERT_GT(singles_[k].dat.size(), 1000U) << entries_[k].file;
            EXPECT_EQ(ReadBytes(dat), singles_[k].dat) << entries_[k].file;
        } else {
            // A sounding that fails alone gets no output file in the site run either.
            EXPECT_FALSE(fs::exists(dat)) << entries_[k].file;
        }
    }
    // Entry 4 is made-up/broken.txt, whose second reading is not a number.
    EXPECT_NE(singles_[4].run.status, 0) << "the broken sounding";
}

TEST_F(Site, SiteCsvHasARowPerSoundingInManifestOrderAndTheTipStatistics)
{
    const std::vector<std::string> lines = CrLfLines(ReadBytes(Out("4") / "site.csv"));
    // A heading, one row per manifest entry including the failed one, and seven statistics rows.
    ASSERT_EQ(lines.size(), 1 + entries_.size() + 7);
    EXPECT_EQ(lines[0], kHeading);

    std::vector<std::vector<double>> columns(kCapacities);
    for (std::size_t k = 0; k < entries_.size(); ++k) {
        const SiteEntry& e = entries_[k];
        const Single& s = singles_[k];
        const std::vector<std::string> cells = CsvCells(lines[1 + k]);
        ASSERT_EQ(cells.size(), kFirstCapacity + kCapacities) << lines[1 + k];
        // The manifest's name cell when it has one, else the file's stem. The quoted name "firm,
        // made up" comes back whole through CsvCells.
        EXPECT_EQ(cells[0], e.name.empty() ? fs::path(e.path).stem().string() : e.name);
        EXPECT_EQ(cells[1], e.file); // the manifest is in the working folder
        if (s.run.status != 0) {
            // The row's message is the single run's stderr without its final newline, and every
            // cell from TipDepth on is blank.
            std::string message = s.run.err;
            message.pop_back();
            EXPECT_EQ(cells[5], "failed");
            EXPECT_EQ(cells[6], message);
            for (std::size_t c = kFirstCapacity - 1; c < cells.size(); ++c)
                EXPECT_EQ(cells[c], "") << c;
            continue;
        }
        EXPECT_EQ(cells[5], "ok");
        EXPECT_EQ(cells[6], "");
        // Compared as text, so the site writes each value with the same digits as the single run
        // printed.
        EXPECT_EQ(cells[7], s.tipStep) << e.file;
        ASSERT_EQ(s.atTip.size(), kCapacities) << s.run.out;
        for (std::size_t c = 0; c < kCapacities; ++c) {
            EXPECT_EQ(cells[kFirstCapacity + c], s.atTip[c]) << e.file << " column " << c;
            columns[c].push_back(Num(s.atTip[c]));
        }
    }
    // Readings and depth range of the made-up soundings, known here.
    EXPECT_EQ(CsvCells(lines[3])[2], "300");
    EXPECT_EQ(CsvCells(lines[3])[3], "0.2");
    EXPECT_EQ(CsvCells(lines[3])[4], "60");
    EXPECT_EQ(CsvCells(lines[12])[2], "520");

    // The statistics rows, worked out from the rows above (n = 11: the column of 10).
    const char* names[] = {"n", "mean", "minimum", "standard deviation", "xi3", "xi4", "characteristic"};
    // Each row's statistic name is in the Name column and "site" in the Status column. Every
    // capacity column is checked against ExpectedOf of the values gathered from the designed rows.
    for (int r = 0; r < 7; ++r) {
        const std::vector<std::string> cells =
            CsvCells(lines[1 + entries_.size() + static_cast<std::size_t>(r)]);
        ASSERT_EQ(cells.size(), kFirstCapacity + kCapacities);
        EXPECT_EQ(cells[0], names[r]);
        EXPECT_EQ(cells[5], "site");
        for (std::size_t c = 0; c < kCapacities; ++c) {
            const Expected x = ExpectedOf(columns[c]);
            const std::string& cell = cells[kFirstCapacity + c];
            const std::string where = std::string(names[r]) + " column " + std::to_string(c);
            switch (r) {
            case 0:
                EXPECT_EQ(cell, "11") << where;
                break;
            case 1:
                ExpectNear(cell, x.mean, where);
                break;
            case 2:
                ExpectNear(cell, x.minimum, where);
                break;
            case 3:
                ExpectNear(cell, x.sd, where);
                break;
            case 4:
                EXPECT_EQ(cell, "1.25") << where;
                break;
            case 5:
                EXPECT_EQ(cell, "1.08") << where;
                break;
            default:
                ExpectNear(cell, x.value, where);
                break;
            }
        }
    }
}

TEST_F(Site, ProfileGivesEachDepthTheSoundingsThatReachIt)
{
    // Read from the one-worker run, which the first test shows to match the four-worker run byte
    // for byte.
    const std::vector<std::string> lines = CrLfLines(ReadBytes(Out("1") / "site-profile.csv"));
    ASSERT_GT(lines.size(), 100U);
    const std::vector<std::string> heading = CsvCells(lines[0]);
    // A depth column, then for each of the four methods n, mean, minimum, standard deviation, xi3,
    // xi4 and characteristic.
    ASSERT_EQ(heading.size(), 1U + 4 * 7);
    EXPECT_EQ(heading[1], "LcpcN");
    EXPECT_EQ(heading[28], "AvgCharacteristic");

    std::set<int> counts;
    for (std::size_t r = 1; r < lines.size(); ++r) {
        const std::vector<std::string> cells = CsvCells(lines[r]);
        ASSERT_EQ(cells.size(), heading.size()) << lines[r];
        for (std::size_t m = 0; m < 4; ++m) {
            std::vector<double> values;
            // For each profile depth, every sounding that kept a step with exactly that depth text
            // adds its ultimate for method m.
            for (const Single& s : singles_)
                if (const auto it = s.ultimates.find(cells[0]); it != s.ultimates.end())
                    values.push_back(it->second.at(m));
            ASSERT_FALSE(values.empty()) << "no sounding reaches " << cells[0];
            const Expected x = ExpectedOf(values);
            const std::size_t c = 1 + 7 * m;
            const std::string where = "depth " + cells[0] + " method " + std::to_string(m);
            EXPECT_EQ(cells[c], std::to_string(x.n)) << where;
            ExpectNear(cells[c + 1], x.mean, where + " mean");
            ExpectNear(cells[c + 2], x.minimum, where + " minimum");
            // ExpectedOf gives 0 here, but the profile leaves the standard deviation of a single
            // value blank.
            if (x.n > 1)
                ExpectNear(cells[c + 3], x.sd, where + " standard deviation");
            else
                EXPECT_EQ(cells[c + 3], "") << where;
            ExpectNear(cells[c + 4], x.xi3, where + " xi3");
            ExpectNear(cells[c + 5], x.xi4, where + " xi4");
            ExpectNear(cells[c + 6], x.value, where + " characteristic");
            counts.insert(x.n);
        }
    }
    // Deeper down fewer soundings reach: the rows show several counts, down to one.
    EXPECT_TRUE(counts.count(1) == 1 && counts.count(11) == 1 && counts.size() > 3);
    // Every step of every sounding is in the profile.
    std::size_t steps = 0;
    // The most steps that any one sounding kept. Each of that sounding's depths is a row, so the
    // profile needs at least that many rows.
    for (const Single& s : singles_)
        steps = std::max(steps, s.ultimates.size());
    EXPECT_GE(lines.size() - 1, steps);
}

TEST_F(Site, OneSoundingAndGivenFactors)
{
    // Named on the command line: its name is the file's; one sounding takes n = 1.
    const CommandRun r =
        RunCommand(dir_->dir(), {"site", "made-up/firm.txt", "--title-lines", "2", "--output-dir", "one",
                                 "--size", "14", "--xi3", "1.5", "--xi4", "1.2"});
    ASSERT_EQ(r.status, 0) << r.err;
    const std::vector<std::string> lines = CrLfLines(ReadBytes(dir_->dir() / "one" / "site.csv"));
    // A heading, the one sounding, and the seven statistics rows as lines[2] to lines[8]: n, mean,
    // minimum, standard deviation, xi3, xi4 and characteristic.
    ASSERT_EQ(lines.size(), 1U + 1 + 7);
    const std::vector<std::string> row = CsvCells(lines[1]);
    EXPECT_EQ(row[0], "firm");
    EXPECT_EQ(row[1], "made-up/firm.txt");
    const std::vector<std::string> sd = CsvCells(lines[5]);
    const std::vector<std::string> characteristic = CsvCells(lines[8]);
    for (std::size_t c = kFirstCapacity; c < row.size(); ++c) {
        EXPECT_EQ(sd[c], "") << c; // no spread in one value
        // min(mean / 1.5, minimum / 1.2) of one value is the value / 1.5.
        ExpectNear(characteristic[c], Num(row[c]) / 1.5, "column " + std::to_string(c));
    }
    // The given factors replace the table's and are written as given.
    EXPECT_EQ(CsvCells(lines[6])[kFirstCapacity], "1.5");
    EXPECT_EQ(CsvCells(lines[7])[kFirstCapacity], "1.2");
}

TEST_F(Site, AFolderGivesItsFilesInNameOrder)
{
    const CommandRun r = RunCommand(dir_->dir(), {"site", "made-up", "--title-lines", "2", "--output-dir",
                                                  "folder", "--size", "14", "--load", "60"});
    ASSERT_EQ(r.status, 0) << r.err;
    const std::vector<std::string> lines = CrLfLines(ReadBytes(dir_->dir() / "folder" / "site.csv"));
    // Four soundings, the failed broken.txt among them, and seven statistics rows.
    ASSERT_EQ(lines.size(), 1U + 4 + 7);
    // With a design load: per method the design capacity at the tip, pass or
    // fail, and the shallowest tip that carries the load.
    EXPECT_EQ(lines[0],
              std::string(kHeading) +
                  ",LcpcDesign,LcpcPass,LcpcRequiredTip,SchmDesign,SchmPass,SchmRequiredTip,"
                  "DeRuiterDesign,DeRuiterPass,DeRuiterRequiredTip,AvgDesign,AvgPass,AvgRequiredTip");
    const char* order[] = {"broken", "deep", "firm", "soft"};
    int passes = 0;
    int fails = 0;
    for (std::size_t k = 0; k < 4; ++k) {
        const std::vector<std::string> cells = CsvCells(lines[1 + k]);
        // Twelve more cells per row: a design capacity, a verdict and a required tip for each
        // method.
        ASSERT_EQ(cells.size(), kFirstCapacity + kCapacities + 12);
        EXPECT_EQ(cells[0], order[k]);
        // broken sorts first and fails, so its row has no capacities to check.
        if (k == 0)
            continue;
        // ASD with FS 2.5: the design capacity is the ultimate / 2.5.
        ExpectNear(cells[kFirstCapacity + kCapacities], Num(cells[kFirstCapacity + 2]) / 2.5, order[k]);
        for (std::size_t m = 0; m < 4; ++m) {
            const std::size_t at = kFirstCapacity + kCapacities + 3 * m;
            const std::string& verdict = cells[at + 1];
            const std::string& required = cells[at + 2];
            ASSERT_TRUE(verdict == "pass" || verdict == "fail") << verdict;
            // The tip carries the load exactly when some tip no deeper does.
            EXPECT_EQ(verdict == "pass", !required.empty()) << order[k] << " method " << m;
            if (!required.empty()) {
                // A required tip, when one is found, is no deeper than the row's TipDepth.
                EXPECT_LE(Num(required), Num(cells[kFirstCapacity - 1])) << order[k];
            }
            (verdict == "pass" ? passes : fails) += 1;
        }
    }
    // With a load of 60, some methods pass and some fail, so both sides of the verdict are
    // exercised.
    EXPECT_GT(passes, 0);
    EXPECT_GT(fails, 0);
    // The n row counts three designed soundings, with broken.txt left out.
    EXPECT_EQ(CsvCells(lines[5])[kFirstCapacity], "3"); // n
}

TEST_F(Site, NoWriteReplacesASoundingsDataFile)
{
    // "x/b.txt" writes "guard/b.dat", which is the data file of the second
    // sounding; "guard/site.csv" is a sounding's data file too.
    const fs::path root = dir_->dir() / "guard-root";
    fs::create_directories(root / "x");
    fs::create_directories(root / "guard");
    const std::string sounding = MadeUpSounding(120, 1.0);
    WriteWholeFile((root / "x" / "b.txt").string(), sounding);
    WriteWholeFile((root / "guard" / "b.dat").string(), sounding);
    WriteWholeFile((root / "manifest.csv").string(), "file,units,title_lines\r\nx/b.txt,ft-tsf,2\r\n"
                                                     "guard/b.dat,ft-tsf,2\r\n");
    CommandRun r = RunCommand(
        root, {"site", "--manifest", "manifest.csv", "--output-dir", "guard", "--quiet", "--size", "14"});
    EXPECT_EQ(r.status, 0) << r.err;
    // Both soundings are still tried and the run ends with 0, but guard/b.dat keeps its bytes.
    EXPECT_EQ(ReadBytes(root / "guard" / "b.dat"), sounding);
    const std::vector<std::string> lines = CrLfLines(ReadBytes(root / "guard" / "site.csv"));
    // A heading, two failed rows and the seven statistics rows.
    ASSERT_EQ(lines.size(), 3U + 7);
    EXPECT_NE(lines[1].find("would replace the data file of sounding 2 (guard/b.dat)"), std::string::npos)
        << lines[1];
    // guard/b.dat would write its output over itself, since its stem gives guard/b.dat too.
    EXPECT_NE(lines[2].find("the output would replace the data file"), std::string::npos) << lines[2];

    // The summaries are written last: a clash with them refuses the run before
    // any sounding writes.
    WriteWholeFile((root / "guard" / "site.csv").string(), sounding);
    WriteWholeFile((root / "manifest.csv").string(), "file,units,title_lines\r\nx/b.txt,ft-tsf,2\r\n"
                                                     "guard/site.csv,ft-tsf,2\r\n");
    fs::remove(root / "guard" / "b.dat");
    r = RunCommand(
        root, {"site", "--manifest", "manifest.csv", "--output-dir", "guard", "--quiet", "--size", "14"});
    // A clash with a summary exits with 1 rather than recording a failed row.
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("will not write guard/site.csv: it is the data file guard/site.csv"),
              std::string::npos)
        << r.err;
    EXPECT_EQ(ReadBytes(root / "guard" / "site.csv"), sounding);
    EXPECT_FALSE(fs::exists(root / "guard" / "b.dat"));
}

TEST_F(Site, SummaryOnlyWritesTheSameTwoSummariesAndNothingElse)
{
    // With and without a design load (its columns), on one worker and on
    // several: the bytes of the full run's summaries, and no sounding's file.
    struct Case {
        std::string name;
        std::vector<std::string> extra;
        const char* jobs;
    };
    const std::vector<Case> cases = {
        {"plain1", {}, "1"},
        {"plain4", {}, "4"},
        {"load3", {"--load", "60", "--tip", "40"}, "3"},
    };
    for (const Case& c : cases) {
        fs::path full = Out("1");
        // The plain cases compare with the suite's one-worker run. A case with extra options first
        // runs its own full site, with two workers.
        std::string fullCounts = runs_["1"].out;
        if (!c.extra.empty()) {
            full = dir_->dir() / ("full-" + c.name);
            std::vector<std::string> args = {
                "site",   "--manifest", "manifest.csv", "--output-dir", full.string(),
                "--jobs", "2",          "--quiet",      "--size",       "14"};
            args.insert(args.end(), c.extra.begin(), c.extra.end());
            const CommandRun fullRun = RunCommand(dir_->dir(), args);
            ASSERT_EQ(fullRun.status, 0) << c.name;
            fullCounts = fullRun.out;
        }
        const fs::path summary = dir_->dir() / ("summary-" + c.name);
        std::vector<std::string> args = {"site",           "--manifest", "manifest.csv",  "--output-dir",
                                         summary.string(), "--jobs",     c.jobs,          "--quiet",
                                         "--size",         "14",         "--summary-only"};
        args.insert(args.end(), c.extra.begin(), c.extra.end());
        const CommandRun run = RunCommand(dir_->dir(), args);
        EXPECT_EQ(run.status, 0) << c.name << run.err;
        EXPECT_EQ(run.err, "") << c.name;
        // The counts line as the full run printed it.
        EXPECT_EQ(run.out.substr(0, run.out.find('\n')), fullCounts.substr(0, fullCounts.find('\n')))
            << c.name;

        std::set<std::string> names;
        for (const auto& f : fs::directory_iterator(summary))
            names.insert(f.path().filename().string());
        // Exactly the two summaries, and no sounding's .dat.
        EXPECT_EQ(names, (std::set<std::string>{"site.csv", "site-profile.csv"})) << c.name;
        for (const char* name : {"site.csv", "site-profile.csv"}) {
            const std::string expected = ReadBytes(full / name);
            ASSERT_GT(expected.size(), 100U) << c.name << " " << name;
            EXPECT_EQ(ReadBytes(summary / name), expected) << c.name << " " << name;
        }
    }
}

TEST_F(Site, SummaryOnlyLeavesEarlierOutputFilesAndRefusesToReplaceADataFile)
{
    // A register rerun into a folder of earlier outputs leaves them alone.
    const fs::path summary = dir_->dir() / "summary-rerun";
    fs::create_directories(summary);
    const std::string stem = fs::path(entries_[0].path).stem().string();
    // An earlier output under a sounding's output name.
    WriteWholeFile((summary / (stem + ".dat")).string(), "earlier output");
    const std::vector<std::string> args = {
        "site", "--manifest", "manifest.csv", "--output-dir", summary.string(), "--jobs",
        "2",    "--quiet",    "--size",       "14",           "--summary-only"};
    EXPECT_EQ(RunCommand(dir_->dir(), args).status, 0);
    EXPECT_EQ(ReadBytes(summary / (stem + ".dat")), "earlier output");
    // The summaries are still those of a full run.
    EXPECT_EQ(ReadBytes(summary / "site.csv"), ReadBytes(Out("1") / "site.csv"));

    // A data file named site.csv in the output folder is not written over.
    const fs::path clash = dir_->dir() / "summary-clash";
    fs::create_directories(clash);
    const std::string data = ReadBytes(entries_[0].path);
    WriteWholeFile((clash / "site.csv").string(), data);
    // Runs in the clash folder with . as the output folder, so the summary site.csv would be the
    // sounding's own data file.
    const CommandRun r = RunCommand(clash, {"site", "site.csv", "--units", entries_[0].units, "--title-lines",
                                            entries_[0].titleLines, "--output-dir", ".", "--size", "14",
                                            "--quiet", "--summary-only"});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("site.csv"), std::string::npos) << r.err;
    EXPECT_EQ(ReadBytes(clash / "site.csv"), data);
    // Neither summary is written, not even site-profile.csv.
    EXPECT_FALSE(fs::exists(clash / "site-profile.csv"));
}

TEST(SiteUsage, ErrorsExitWith2AndWriteNothing)
{
    TempFile dir("", "unused");
    const fs::path d = dir.dir();
    WriteWholeFile((d / "a.txt").string(), MadeUpSounding(100, 1));
    // Each manifest holds one error: an unknown column, no title_lines column, unknown units, a
    // title_lines value of 16, an unclosed quote, a cell past the headings, a blank file cell, or
    // no text at all.
    const std::vector<std::pair<std::string, std::string>> manifests = {
        {"unknown-column.csv", "file,units,title_lines,depth\r\na.txt,ft-tsf,2,3\r\n"},
        {"no-title-lines.csv", "file,units\r\na.txt,ft-tsf\r\n"},
        {"bad-units.csv", "file,units,title_lines\r\na.txt,feet,2\r\n"},
        {"bad-title-lines.csv", "file,units,title_lines\r\na.txt,ft-tsf,16\r\n"},
        {"open-quote.csv", "file,units,title_lines\r\n\"a.txt,ft-tsf,2\r\n"},
        {"extra-cell.csv", "file,units,title_lines\r\na.txt,ft-tsf,2,x\r\n"},
        {"no-file.csv", "file,units,title_lines\r\n,ft-tsf,2\r\n"},
        {"empty.csv", ""},
    };
    for (const auto& [name, text] : manifests)
        WriteWholeFile((d / name).string(), text);

    struct Case {
        std::vector<std::string> args;
        std::string message;
    };
    // Command line errors. The cases that do not start with site are single runs, which refuse
    // --jobs and --summary-only.
    std::vector<Case> cases = {
        {{"site", "a.txt", "--output-dir", "o", "--size", "14", "--bogus", "1"}, "unknown option '--bogus'"},
        {{"site", "a.txt", "--size", "14"}, "needs --output-dir"},
        {{"site", "--output-dir", "o", "--size", "14"}, "no soundings given"},
        {{"site", "a.txt", "--output-dir", "o"}, "--size"},
        {{"site", "a.txt", "--output-dir", "o", "--size", "14", "--jobs", "0"}, "--jobs"},
        {{"site", "a.txt", "--output-dir", "o", "--size", "14", "--xi3", "0.9"}, "--xi3"},
        {{"site", "a.txt", "--output-dir", "o", "--size", "14", "--xi4", "1.2,1.1"}, "--xi4"},
        {{"site", "a.txt", "--output-dir", "o", "--size", "14", "--output", "x.dat"},
         "'--output' does not apply"},
        {{"site", "a.txt", "--output-dir", "o", "--size", "14", "--quiet=yes"}, "takes no value"},
        {{"a.txt", "--size", "14", "--jobs", "2"}, "site runs only"},
        {{"site", "--manifest", "missing.csv", "--output-dir", "o", "--size", "14"},
         "cannot read the manifest"},
        {{"site", "a.txt", "--output-dir", "o", "--size", "14", "--summary-only", "--pdf", "s.pdf"},
         "--summary-only writes no reports"},
        {{"a.txt", "--size", "14", "--summary-only"}, "site runs only"},
    };
    const std::map<std::string, std::string> manifestMessages = {
        {"unknown-column.csv", "line 1: unknown column 'depth'"},
        {"no-title-lines.csv", "no column 'title_lines'"},
        {"bad-units.csv", "line 2: units must be"},
        {"bad-title-lines.csv", "line 2: title_lines must be"},
        {"open-quote.csv", "line 2: a quote is not closed"},
        {"extra-cell.csv", "line 2: more cells than headings"},
        {"no-file.csv", "line 2: no file named"},
        {"empty.csv", "the manifest is empty"},
    };
    for (const auto& [name, message] : manifestMessages)
        cases.push_back({{"site", "--manifest", name, "--output-dir", "o", "--size", "14"}, message});

    for (const Case& c : cases) {
        const CommandRun r = RunCommand(d, c.args);
        // Every usage error exits with 2, prefixes stderr with the program's name, prints nothing
        // to stdout and creates no output folder.
        EXPECT_EQ(r.status, 2) << c.message;
        EXPECT_EQ(r.err.rfind("quarvex-batch: ", 0), 0U) << r.err;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
        EXPECT_EQ(r.out, "");
        EXPECT_FALSE(fs::exists(d / "o")) << c.message;
    }
}

TEST(SiteUsage, HelpNamesTheSiteOptions)
{
    TempFile dir("", "unused");
    const CommandRun r = RunCommand(dir.dir(), {"--help"});
    EXPECT_EQ(r.status, 0);
    // Each site option must appear in the help text.
    for (const char* option : {"quarvex-batch site", "--manifest", "--output-dir", "--jobs", "--quiet",
                               "--xi3", "--xi4", "--summary-only"})
        EXPECT_NE(r.out.find(option), std::string::npos) << option;
}
