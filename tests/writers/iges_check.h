#pragma once
// An independent reader of the IGES files we write: it checks the record
// structure that lenient CAD readers let pass (80 columns, CR LF, sequence
// numbers, directory/parameter pointers, line counts, terminate counts) and
// gives back the global parameters and the patches' control points.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

namespace iges_check {

struct TPatch {
    std::int64_t DirectoryLine = 0;        // first D line
    std::int64_t FirstParameterLine = 0;
    std::int64_t ParameterLineCount = 0;
    std::vector<std::string> Parameters;   // 38 texts, delimiters removed
    std::array<double, 12> Coordinates{};  // x y z of P1, P2, P3, P4
};

struct TIgesFile {
    std::vector<std::string> Lines;        // without CR LF
    std::vector<std::string> Global;       // 25 parameters, strings decoded
    std::vector<TPatch> Patches;
    std::int64_t Counts[4] = {0, 0, 0, 0};  // lines of S, G, D, P
};

inline std::string Seq(std::int64_t n, int width)
{
    std::string s = std::to_string(n);
    return std::string(static_cast<std::size_t>(width) - s.size(), ' ') + s;
}

inline std::string RStrip(std::string s)
{
    while (!s.empty() && s.back() == ' ')
        s.pop_back();
    return s;
}

// Reads the global parameters from the data columns of the G lines: a string
// "nH..." runs over line ends without padding; a line cut after a delimiter
// is padded with blanks, which lie before the next parameter.
inline bool ParseGlobal(const std::string& data, std::vector<std::string>& out, std::string& why)
{
    std::size_t i = 0;
    for (;;) {
        while (i < data.size() && data[i] == ' ')
            ++i;
        std::string value;
        std::size_t j = i;
        while (j < data.size() && data[j] >= '0' && data[j] <= '9')
            ++j;
        if (j > i && j < data.size() && data[j] == 'H') {
            const std::size_t n = std::stoul(data.substr(i, j - i));
            if (j + 1 + n > data.size()) {
                why = "string runs past the global section";
                return false;
            }
            value = data.substr(j + 1, n);
            i = j + 1 + n;
        } else {
            while (i < data.size() && data[i] != ',' && data[i] != ';')
                value += data[i++];
        }
        if (i >= data.size()) {
            why = "global section ends without ';'";
            return false;
        }
        out.push_back(value);
        if (data[i++] == ';')
            break;
    }
    if (RStrip(data.substr(i)).size() != 0) {
        why = "text after the ';' of the global section";
        return false;
    }
    return true;
}

inline ::testing::AssertionResult Fail(const std::string& why, std::size_t line = 0)
{
    return ::testing::AssertionFailure() << why << (line ? " (line " + std::to_string(line) + ")" : "");
}

inline ::testing::AssertionResult ReadIges(const std::string& bytes, TIgesFile& f)
{
    f = TIgesFile{};
    if (bytes.size() < 2 || bytes.compare(bytes.size() - 2, 2, "\r\n") != 0)
        return Fail("file does not end with CR LF");
    std::size_t start = 0;
    while (start < bytes.size()) {
        const std::size_t end = bytes.find("\r\n", start);
        f.Lines.push_back(bytes.substr(start, end - start));
        start = end + 2;
    }
    const std::string order = "SGDPT";
    std::size_t section = 0;
    std::int64_t expected = 0;
    std::vector<std::string> bySection[5];
    for (std::size_t n = 0; n < f.Lines.size(); ++n) {
        const std::string& l = f.Lines[n];
        if (l.size() != 80)
            return Fail("line is " + std::to_string(l.size()) + " columns long", n + 1);
        if (l.find_first_of("\r\n") != std::string::npos)
            return Fail("stray CR or LF inside a line", n + 1);
        const std::size_t s = order.find(l[72]);
        if (s == std::string::npos || s < section)
            return Fail(std::string("section letter '") + l[72] + "' out of order", n + 1);
        if (s != section) {
            section = s;
            expected = 0;
        }
        if (l.substr(73) != Seq(++expected, 7))
            return Fail("sequence number '" + l.substr(73) + "' should be " +
                        std::to_string(expected), n + 1);
        bySection[s].push_back(l);
    }
    if (bySection[0].size() != 1 || bySection[0][0] != std::string(72, ' ') + "S      1")
        return Fail("start section is not the one blank line");
    if (bySection[4].size() != 1)
        return Fail("terminate section is not one line");
    for (int s = 0; s < 4; ++s)
        f.Counts[s] = static_cast<std::int64_t>(bySection[s].size());
    const std::string t = "S" + Seq(f.Counts[0], 7) + "G" + Seq(f.Counts[1], 7) + "D" +
                          Seq(f.Counts[2], 7) + "P" + Seq(f.Counts[3], 7);
    if (bySection[4][0] != t + std::string(40, ' ') + "T      1")
        return Fail("terminate line '" + bySection[4][0] + "' does not give the counts " + t);

    std::string global;
    for (const std::string& l : bySection[1])
        global += l.substr(0, 72);
    std::string why;
    if (!ParseGlobal(global, f.Global, why))
        return Fail(why);
    if (f.Global.size() != 25)
        return Fail("global section has " + std::to_string(f.Global.size()) + " parameters");

    const auto& d = bySection[2];
    const auto& p = bySection[3];
    if (d.size() % 2 != 0)
        return Fail("odd number of directory lines");
    std::int64_t nextP = 1;
    for (std::size_t k = 0; k < d.size() / 2; ++k) {
        const std::string& a = d[2 * k];
        const std::string& b = d[2 * k + 1];
        TPatch patch;
        patch.DirectoryLine = static_cast<std::int64_t>(2 * k + 1);
        patch.FirstParameterLine = std::atoll(a.substr(8, 8).c_str());
        patch.ParameterLineCount = std::atoll(b.substr(24, 8).c_str());
        const std::string a1 = "     128" + Seq(patch.FirstParameterLine, 8) +
                               "       0       1       0       0       0       000000000";
        const std::string b1 = "     128       0       8" + Seq(patch.ParameterLineCount, 8) +
                               "       0" + std::string(24, ' ') + "       0";
        if (a.substr(0, 72) != a1 || b.substr(0, 72) != b1)
            return Fail("directory entry " + std::to_string(k + 1) + " malformed");
        if (patch.FirstParameterLine != nextP || patch.ParameterLineCount < 1)
            return Fail("directory entry " + std::to_string(k + 1) + " points to P line " +
                        std::to_string(patch.FirstParameterLine) + ", expected " +
                        std::to_string(nextP));
        std::string text;
        for (std::int64_t i = 0; i < patch.ParameterLineCount; ++i) {
            const std::size_t at = static_cast<std::size_t>(nextP - 1 + i);
            if (at >= p.size())
                return Fail("directory entry " + std::to_string(k + 1) + " counts past the P lines");
            if (p[at].substr(64, 8) != Seq(patch.DirectoryLine, 8))
                return Fail("P line " + std::to_string(at + 1) + " has the wrong directory pointer");
            const std::string data = RStrip(p[at].substr(0, 64));
            const char last = data.empty() ? ' ' : data.back();
            const bool lastLine = i + 1 == patch.ParameterLineCount;
            if (last != (lastLine ? ';' : ','))
                return Fail("P line " + std::to_string(at + 1) + " ends without its delimiter");
            text += data;
        }
        nextP += patch.ParameterLineCount;
        std::stringstream ss(text.substr(0, text.size() - 1));
        std::string item;
        while (std::getline(ss, item, ','))
            patch.Parameters.push_back(item);
        if (patch.Parameters.size() != 38)
            return Fail("entity " + std::to_string(k + 1) + " has " +
                        std::to_string(patch.Parameters.size()) + " parameters");
        for (int c = 0; c < 12; ++c) {
            std::string v = patch.Parameters[22 + c];
            const std::size_t dpos = v.find('D');
            if (dpos == std::string::npos || v.substr(dpos) != "D0")
                return Fail("coordinate '" + v + "' is not fixed notation with D0");
            v[dpos] = 'E';
            patch.Coordinates[c] = std::strtod(v.c_str(), nullptr);
        }
        f.Patches.push_back(patch);
    }
    if (nextP - 1 != static_cast<std::int64_t>(p.size()))
        return Fail("P lines not claimed by any directory entry");
    return ::testing::AssertionSuccess();
}

}  // namespace iges_check
