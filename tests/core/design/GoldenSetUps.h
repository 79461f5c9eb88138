#pragma once
// The field soundings and pile set-ups whose every written byte is recorded in
// tests/data/golden: the golden test runs them through the batch command, the
// design case test through a case and its text form.

#include <cstdint>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace quarvex::testing {

// The digest the recorded lines give each file.
inline std::string Fnv1a(const std::string& bytes)
{
    std::uint64_t h = 14695981039346656037ULL;
    for (unsigned char c : bytes) {
        h ^= c;
        h *= 1099511628211ULL;
    }
    static const char* hex = "0123456789abcdef";
    std::string s(16, '0');
    for (int k = 15; k >= 0; --k, h >>= 4)
        s[static_cast<std::size_t>(k)] = hex[h & 15];
    return s;
}

// The recorded runs by "file set-up": each file's digest by its kind (dat,
// csv, out, ...) and the run's status.
inline std::map<std::string, std::map<std::string, std::string>> Recorded()
{
    std::map<std::string, std::map<std::string, std::string>> runs;
    std::ifstream in(std::string(QUARVEX_TEST_DATA_DIR) + "/golden/field-digests.txt", std::ios::binary);
    std::string file, setUp, field;
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream words(line);
        words >> file >> setUp;
        auto& run = runs[file + " " + setUp];
        while (words >> field) {
            const std::size_t eq = field.find('=');
            run[field.substr(0, eq)] = field.substr(eq + 1);
        }
    }
    return runs;
}

struct GoldenSounding {
    std::string path;
    const char* titleLines;
    const char* units;
    const char* midDepthFt; // a layer boundary inside the sounding
};

inline std::vector<GoldenSounding> Soundings()
{
    const std::string field = QUARVEX_FIELD_DIR;
    const std::string design = std::string(QUARVEX_TEST_DATA_DIR) + "/design/";
    return {
        {field + "/01_nl_voorne-putten_CPTU17-8_m-MPa_spaces.txt", "10", "m-MPa", "30"},
        {field + "/01b_nl_voorne-putten_CPTU17-8_m-MPa_comma.txt", "3", "m-MPa", "30"},
        {field + "/02_nl_bro_CPT000000063044_m-MPa_comma.txt", "10", "m-MPa", "55"},
        {field + "/03_nl_bro_CPT000000217393_m-MPa_tab.txt", "10", "m-MPa", "40"},
        {field + "/04_nl_bro_CPT000000179095_short_m-MPa_spaces.txt", "5", "m-MPa", "12"},
        {field + "/05_nl_amsterdam_A01-1_5mm_truncated_m-MPa_spaces.txt", "8", "m-MPa", "30"},
        {field + "/06_nl-offshore_borssele_CPT_WFS1_1_m-MPa_spaces.txt", "10", "m-MPa", "45"},
        {field + "/07_nl-offshore_borssele_BH-WFS1-2A_downhole_m-MPa_comma.txt", "10", "m-MPa", "120"},
        {field + "/08_no_tiller-flotten_TILC57_m-MPa_tab.txt", "9", "m-MPa", "40"},
        {field + "/08b_no_tiller-flotten_TILC57_m-MPa_spaces.txt", "6", "m-MPa", "40"},
        {field + "/09_no_oysand_OYSC33_m-MPa_spaces.txt", "9", "m-MPa", "45"},
        {field + "/10_no_halsen_HALS01_10mm_m-MPa_comma.txt", "9", "m-MPa", "35"},
        {field + "/11_us_alameda_ALC017_ft-tsf_spaces.txt", "9", "ft-tsf", "80"},
        {field + "/11b_us_alameda_ALC017_ft-tsf_comma.txt", "3", "ft-tsf", "80"},
        {field + "/12_us_alameda_ALC008_ft-tsf_tab.txt", "12", "ft-tsf", "50"},
        {design + "sounding_ft_tsf.txt", "2", "ft-tsf", "30"},
        {design + "sounding_m_mv.txt", "2", "m-mV", "10"},
    };
}

struct GoldenSetUp {
    const char* name;
    std::vector<std::string> args;
};

inline std::vector<GoldenSetUp> SetUps(const GoldenSounding& s)
{
    return {
        {"square14-auto", {"--size", "14"}},
        {"round24-manual-tip2",
         {"--shape", "round", "--size", "24", "--layers", std::string("manual:") + s.midDepthFt,
          "--tip-option", "2", "--elevation", "12.5", "--project-number", "G-1"}},
        {"square18-manual-tip3",
         {"--size", "18", "--layers", "manual", "--tip-option", "3", "--tip-value", "20"}},
        {"round12-auto-tip3",
         {"--shape", "round", "--size", "12.75", "--tip-option", "3", "--tip-value", "0"}},
    };
}

} // namespace quarvex::testing
