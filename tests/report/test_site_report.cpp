// A site run's calculation reports: one per sounding, as its single run writes
// it, and the site summary read back against site.csv, with the plan of the
// soundings whose places the data files give.

#include "ReportText.h"
#include "TestFiles.h"

#include "design/Methods.h"
#include "report/SiteReport.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace quarvex {
namespace {

using namespace testing;
namespace fs = std::filesystem;

const char* const kTime = "2026-01-02 03:04";
const std::string kSite = std::string(QUARVEX_TEST_DATA_DIR) + "/report/site";

TEST(SiteReport, OneReportPerSoundingAndASummaryThatReadsAsTheSiteTable)
{
    TempFile scratch("", "unused.txt");
    const std::vector<std::string> design = {"--size", "14", "--load", "40"};
    std::vector<std::string> args = {"site",        kSite,        "--output-dir", "out",
                                     "--quiet",     "--pdf",      "site.pdf",     "--engineer",
                                     "A. Engineer", "--pdf-time", kTime};
    args.insert(args.end(), design.begin(), design.end());
    const CommandRun run = RunCommand(scratch.dir(), args);
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");

    // Each sounding's report is the one its single run writes.
    for (const char* name : {"CPT-A", "CPT-B", "CPT-C"}) {
        const fs::path pdf = scratch.dir() / "out" / (std::string(name) + ".pdf");
        ASSERT_TRUE(fs::exists(pdf)) << pdf;
        std::vector<std::string> single = {kSite + "/" + name + ".ags",
                                           "--output",
                                           std::string(name) + ".dat",
                                           "--pdf",
                                           std::string(name) + ".pdf",
                                           "--engineer",
                                           "A. Engineer",
                                           "--pdf-time",
                                           kTime};
        single.insert(single.end(), design.begin(), design.end());
        ASSERT_EQ(RunCommand(scratch.dir(), single).status, 0);
        const std::string text = PdfText(pdf);
        EXPECT_NE(text.find(name), std::string::npos);
        EXPECT_EQ(text, PdfText(scratch.dir() / (std::string(name) + ".pdf"))) << name;
    }

    const fs::path site = scratch.dir() / "site.pdf";
    const std::string text = PdfText(site);
    std::size_t at = 0;
    for (const std::string& title : report::SiteSectionTitles()) {
        const std::size_t found = text.find(title, at);
        ASSERT_NE(found, std::string::npos) << title;
        at = found;
    }
    const int pages = PdfPages(site);
    ASSERT_GE(pages, 3);
    for (int n = 1; n <= pages; ++n)
        EXPECT_NE(PdfText(site, n).find("page " + std::to_string(n) + " of " + std::to_string(pages)),
                  std::string::npos);

    // Every sounding's row and the characteristic row hold site.csv's ultimates.
    const auto csv = CsvByDepth(ReadBytes(scratch.dir() / "out" / "site.csv"));
    const auto lines = Lines(text.substr(0, text.find(report::SiteSectionTitles()[1])));
    for (const char* row : {"CPT-A", "CPT-B", "CPT-C", "characteristic", "mean", "minimum"}) {
        const auto& cells = csv.at(row);
        const bool sounding = cells.at("Status") != "site";
        std::vector<std::vector<std::string>> found;
        for (const std::string& l : lines)
            if (const auto w = Words(l); w.size() > DefaultMethods().size() && w[0] == row)
                found.push_back(w);
        // A sounding's rows: its ultimates (after its status and tip depth),
        // then its design capacities with pass or fail.
        ASSERT_EQ(found.size(), sounding ? 2U : 1U) << row;
        const std::size_t first = sounding ? 3 : 1;
        ASSERT_EQ(found[0].size(), first + DefaultMethods().size()) << row;
        for (std::size_t k = 0; k < DefaultMethods().size(); ++k)
            EXPECT_EQ(found[0][first + k], cells.at(DefaultMethods()[k].key + "Ultimate")) << row;
        if (!sounding)
            continue;
        EXPECT_EQ(found[0][2], cells.at("TipDepth")) << row;
        ASSERT_EQ(found[1].size(), 1 + 2 * DefaultMethods().size()) << row;
        for (std::size_t k = 0; k < DefaultMethods().size(); ++k) {
            EXPECT_EQ(found[1][1 + 2 * k], cells.at(DefaultMethods()[k].key + "Design")) << row;
            EXPECT_EQ(found[1][2 + 2 * k], cells.at(DefaultMethods()[k].key + "Pass")) << row;
        }
    }

    // The plan names every sounding: the AGS4 files give their places.
    const std::string plan = PdfText(site, 2);
    EXPECT_NE(plan.find(report::SiteSectionTitles()[1]), std::string::npos);
    for (const char* name : {"CPT-A", "CPT-B", "CPT-C"})
        EXPECT_NE(plan.find(name), std::string::npos) << name;
    EXPECT_EQ(plan.find("not known"), std::string::npos);
}

TEST(SiteReport, WithoutPlacesThePlanSaysSo)
{
    TempFile scratch("", "unused.txt");
    const std::string data = std::string(QUARVEX_TEST_DATA_DIR) + "/design/sounding_ft_tsf.txt";
    const CommandRun run = RunCommand(scratch.dir(), {"site", data, "--title-lines", "2", "--size", "14",
                                                      "--output-dir", "out", "--quiet", "--pdf", "site.pdf"});
    ASSERT_EQ(run.status, 0) << run.err;
    const std::string text = PdfText(scratch.dir() / "site.pdf");
    EXPECT_NE(text.find("places are not known"), std::string::npos);
    EXPECT_TRUE(fs::exists(scratch.dir() / "out" / "sounding_ft_tsf.pdf"));
}

// The site report may not take the place of a file the run writes (or reads).
TEST(SiteReport, ReportInThePlaceOfTheRunsOwnFilesIsRefused)
{
    TempFile scratch("", "unused.txt");
    for (const std::string& pdf :
         {std::string("out/site.csv"), std::string("out/site-profile.csv"), std::string("out/CPT-B.pdf"),
          std::string("out/CPT-C.dat"), kSite + "/CPT-A.ags"}) {
        const CommandRun run = RunCommand(
            scratch.dir(), {"site", kSite, "--size", "14", "--output-dir", "out", "--quiet", "--pdf", pdf});
        EXPECT_EQ(run.status, 1) << pdf;
        EXPECT_NE(run.err, "") << pdf;
        EXPECT_FALSE(fs::exists(scratch.dir() / "out" / "site.csv")) << pdf;
    }
}

} // namespace
} // namespace quarvex
