// The bytes quarvex-batch writes for the field soundings, recorded before the
// core was reshaped: the output file, the CSV, standard output and error and
// the exit status of several pile set-ups on every sounding. Any change of a
// single byte fails here. To record anew after a deliberate change of output,
// run this test with QUARVEX_UPDATE_GOLDEN=1 and commit the digests file.
#include "DesignFixtures.h"
#include "GoldenSetUps.h"
#include "TestFiles.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include <sys/wait.h>

using namespace quarvex::testing;

namespace {

const std::filesystem::path kDigests =
    std::filesystem::path(QUARVEX_TEST_DATA_DIR) / "golden" / "field-digests.txt";

std::string Quote(const std::string& s)
{
    std::string q = "'";
    for (char c : s)
        q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

// One line per run: sounding, set-up, and the digests of what it produced.
std::string RunAll()
{
    TempFile dir("", "unused");
    std::string lines;
    for (const GoldenSounding& s : Soundings()) {
        for (const GoldenSetUp& u : SetUps(s)) {
            std::vector<std::string> args = {s.path,     "--title-lines", s.titleLines, "--units", s.units,
                                             "--output", "g.dat",         "--csv",      "g.csv"};
            args.insert(args.end(), u.args.begin(), u.args.end());
            std::string cmd =
                "cd " + Quote(dir.dir().string()) + " && rm -f g.dat g.csv && " + Quote(QUARVEX_BATCH_EXE);
            for (const auto& a : args)
                cmd += " " + Quote(a);
            cmd += " >out.txt 2>err.txt";
            const int raw = std::system(cmd.c_str());
            const int status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
            auto digest = [&](const char* name) { return Fnv1a(ReadWholeFile((dir.dir() / name).string())); };
            lines += std::filesystem::path(s.path).filename().string() + " " + u.name +
                     " status=" + std::to_string(status) + " dat=" + digest("g.dat") +
                     " csv=" + digest("g.csv") + " out=" + digest("out.txt") + " err=" + digest("err.txt") +
                     "\n";
        }
    }
    return lines;
}

} // namespace

TEST(Golden, FieldSoundingsGiveTheRecordedBytes)
{
    const std::string now = RunAll();
    if (std::getenv("QUARVEX_UPDATE_GOLDEN") != nullptr) {
        std::ofstream(kDigests, std::ios::binary) << now;
        GTEST_FAIL() << "recorded " << kDigests << "; run again without QUARVEX_UPDATE_GOLDEN";
    }
    const std::string recorded = ReadWholeFile(kDigests.string());
    ASSERT_FALSE(recorded.empty()) << kDigests;
    EXPECT_EQ(now, recorded);
}
