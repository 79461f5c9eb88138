#pragma once
// A calculation report read back as a reader of the PDF sees it: its text by
// pdftotext, its page count by pdfinfo and its fonts by pdffonts (poppler-utils).

#include "BatchCommand.h"

#include <cstdlib>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace quarvex::testing {

// Standard output of a shell command.
inline std::string Captured(const std::string& command, const std::filesystem::path& scratch)
{
    const std::filesystem::path out = scratch.string() + ".captured";
    const int status = std::system((command + " >" + ShellQuote(out.string()) + " 2>/dev/null").c_str());
    std::string text = ReadBytes(out);
    std::filesystem::remove(out);
    return status == 0 ? text : std::string();
}

// The text of the whole report, or of page `page`, in reading order, each run
// of blanks one blank.
inline std::string PdfText(const std::filesystem::path& pdf, int page = 0)
{
    std::string command = "pdftotext -layout";
    if (page > 0)
        command += " -f " + std::to_string(page) + " -l " + std::to_string(page);
    const std::string raw = Captured(command + " " + ShellQuote(pdf.string()) + " -", pdf);
    std::string text;
    bool blank = false;
    for (char c : raw) {
        if (c == ' ' || c == '\t') {
            blank = true;
            continue;
        }
        if (blank && c != '\n' && !text.empty() && text.back() != '\n')
            text += ' ';
        blank = false;
        text += c;
    }
    return text;
}

inline std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        if (!line.empty() && line != "\f")
            lines.push_back(line.front() == '\f' ? line.substr(1) : line);
    return lines;
}

inline int PdfPages(const std::filesystem::path& pdf)
{
    const std::string info = Captured("pdfinfo " + ShellQuote(pdf.string()), pdf);
    const auto at = info.find("Pages:");
    return at == std::string::npos ? -1 : std::atoi(info.c_str() + at + 6);
}

// Every font's "emb" column, by font name.
inline std::map<std::string, bool> PdfFontsEmbedded(const std::filesystem::path& pdf)
{
    std::map<std::string, bool> fonts;
    const auto lines = Lines(Captured("pdffonts " + ShellQuote(pdf.string()), pdf));
    for (std::size_t k = 2; k < lines.size(); ++k) {
        std::istringstream words(lines[k]);
        std::vector<std::string> w;
        for (std::string s; words >> s;)
            w.push_back(s);
        // name type... encoding emb sub uni object ID: emb is the fifth from the end.
        if (w.size() >= 6)
            fonts[w.front()] = w[w.size() - 5] == "yes";
    }
    return fonts;
}

inline std::vector<std::string> Words(const std::string& line)
{
    std::vector<std::string> w;
    std::istringstream in(line);
    for (std::string s; in >> s;)
        w.push_back(s);
    return w;
}

// A CSV file's rows by their first cell, each row's cells by their column name.
inline std::map<std::string, std::map<std::string, std::string>> CsvByDepth(const std::string& csv)
{
    std::map<std::string, std::map<std::string, std::string>> rows;
    std::vector<std::string> heads;
    std::istringstream in(csv);
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        std::vector<std::string> cells;
        std::istringstream cellsIn(line);
        for (std::string cell; std::getline(cellsIn, cell, ',');)
            cells.push_back(cell);
        if (heads.empty()) {
            heads = cells;
            continue;
        }
        auto& row = rows[cells.empty() ? std::string() : cells[0]];
        for (std::size_t k = 0; k < cells.size() && k < heads.size(); ++k)
            row[heads[k]] = cells[k];
    }
    return rows;
}

} // namespace quarvex::testing
