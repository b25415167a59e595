/*
 * Reads an IGES file we wrote and checks its record layout strictly, returning a gtest
 * AssertionResult that names the first fault and, where known, its 1-based line. It splits the
 * bytes at CR LF and checks every line's width, its section letter and its sequence number. It
 * then checks the start and terminate lines and joins the G data columns into the 25 global
 * parameters. Directory lines are read in pairs, each a type-128 entity that points at the next
 * unclaimed P lines. Those lines are joined and split into 38 parameters, and twelve of them are
 * read as the four control points' coordinates.
 */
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

struct Patch {
    // directoryLine is the 1-based number of the pair's first D line, 2k + 1, which the P lines
    // must point back to.
    std::int64_t directoryLine = 0;        // first D line
    std::int64_t firstParameterLine = 0;
    std::int64_t parameterLineCount = 0;
    std::vector<std::string> parameters;   // 38 texts, delimiters removed
    std::array<double, 12> coordinates{};  // x y z of P1, P2, P3, P4
};

struct IgesFile {
    std::vector<std::string> lines;        // without CR LF
    std::vector<std::string> global;       // 25 parameters, strings decoded
    std::vector<Patch> patches;
    std::int64_t counts[4] = {0, 0, 0, 0};  // lines of S, G, D, P
};

inline std::string seq(std::int64_t n, int width)
{
    // Right-aligns n in width columns, e.g. seq(3, 7) is six blanks then "3"; n's digits must fit
    // in width.
    std::string s = std::to_string(n);
    return std::string(static_cast<std::size_t>(width) - s.size(), ' ') + s;
}

inline std::string rstrip(std::string s)
{
    while (!s.empty() && s.back() == ' ')
        s.pop_back();
    return s;
}

// Reads the global parameters from the data columns of the G lines: a string
// "nH..." runs over line ends without padding; a line cut after a delimiter
// is padded with blanks, which lie before the next parameter.
inline bool parseGlobal(const std::string& data, std::vector<std::string>& out, std::string& why)
{
    // A run of digits followed by H starts a string of that many raw characters, so commas inside
    // it are kept; e.g. "3HA,B,2.0;" gives "A,B" and "2.0". Anything else runs to the next ',' or
    // ';'.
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
        // The data must not run out before a delimiter; the loop only stops at ';', and after it
        // nothing but blanks may follow.
        if (i >= data.size()) {
            why = "global section ends without ';'";
            return false;
        }
        out.push_back(value);
        if (data[i++] == ';')
            break;
    }
    if (rstrip(data.substr(i)).size() != 0) {
        why = "text after the ';' of the global section";
        return false;
    }
    return true;
}

inline ::testing::AssertionResult fail(const std::string& why, std::size_t line = 0)
{
    // A line of 0 leaves the number out, for faults that belong to no single line.
    return ::testing::AssertionFailure() << why << (line ? " (line " + std::to_string(line) + ")" : "");
}

inline ::testing::AssertionResult readIges(const std::string& bytes, IgesFile& f)
{
    // Clears f first, so a failed read leaves no parts of an earlier file behind.
    f = IgesFile{};
    // Because the last line ends in CR LF, every find in the split loop succeeds and none returns
    // npos.
    if (bytes.size() < 2 || bytes.compare(bytes.size() - 2, 2, "\r\n") != 0)
        return fail("file does not end with CR LF");
    std::size_t start = 0;
    while (start < bytes.size()) {
        const std::size_t end = bytes.find("\r\n", start);
        f.lines.push_back(bytes.substr(start, end - start));
        start = end + 2;
    }
    const std::string order = "SGDPT";
    std::size_t section = 0;
    std::int64_t expected = 0;
    std::vector<std::string> bySection[5];
    for (std::size_t n = 0; n < f.lines.size(); ++n) {
        const std::string& l = f.lines[n];
        if (l.size() != 80)
            return fail("line is " + std::to_string(l.size()) + " columns long", n + 1);
        if (l.find_first_of("\r\n") != std::string::npos)
            return fail("stray CR or LF inside a line", n + 1);
        // Column 73 holds the section letter. Going back to an earlier section fails, and entering
        // a new one restarts the expected sequence number at 1, which columns 74 to 80 must hold.
        const std::size_t s = order.find(l[72]);
        if (s == std::string::npos || s < section)
            return fail(std::string("section letter '") + l[72] + "' out of order", n + 1);
        if (s != section) {
            section = s;
            expected = 0;
        }
        if (l.substr(73) != seq(++expected, 7))
            return fail("sequence number '" + l.substr(73) + "' should be " +
                        std::to_string(expected), n + 1);
        bySection[s].push_back(l);
    }
    // The start section must be exactly one line with blank data columns.
    if (bySection[0].size() != 1 || bySection[0][0] != std::string(72, ' ') + "S      1")
        return fail("start section is not the one blank line");
    if (bySection[4].size() != 1)
        return fail("terminate section is not one line");
    for (int s = 0; s < 4; ++s)
        f.counts[s] = static_cast<std::int64_t>(bySection[s].size());
    // Each count is a letter plus 7 columns; for 1 S, 2 G, 4 D and 6 P lines the line begins "S
    // 1G      2D      4P      6" and then has 40 blanks before "T      1".
    const std::string t = "S" + seq(f.counts[0], 7) + "G" + seq(f.counts[1], 7) + "D" +
                          seq(f.counts[2], 7) + "P" + seq(f.counts[3], 7);
    if (bySection[4][0] != t + std::string(40, ' ') + "T      1")
        return fail("terminate line '" + bySection[4][0] + "' does not give the counts " + t);

    std::string global;
    // Only columns 1 to 72 carry data, joined without breaks so that strings continue across line
    // ends.
    for (const std::string& l : bySection[1])
        global += l.substr(0, 72);
    std::string why;
    if (!parseGlobal(global, f.global, why))
        return fail(why);
    if (f.global.size() != 25)
        return fail("global section has " + std::to_string(f.global.size()) + " parameters");

    const auto& d = bySection[2];
    const auto& p = bySection[3];
    if (d.size() % 2 != 0)
        return fail("odd number of directory lines");
    std::int64_t nextP = 1;
    for (std::size_t k = 0; k < d.size() / 2; ++k) {
        const std::string& a = d[2 * k];
        const std::string& b = d[2 * k + 1];
        Patch patch;
        patch.directoryLine = static_cast<std::int64_t>(2 * k + 1);
        // The first line's second 8-column field is the P pointer; the second line's fourth field
        // is the P line count. Both lines must then equal an exact type-128 layout built from
        // those two numbers.
        patch.firstParameterLine = std::atoll(a.substr(8, 8).c_str());
        patch.parameterLineCount = std::atoll(b.substr(24, 8).c_str());
        const std::string a1 = "     128" + seq(patch.firstParameterLine, 8) +
                               "       0       1       0       0       0       000000000";
        const std::string b1 = "     128       0       8" + seq(patch.parameterLineCount, 8) +
                               "       0" + std::string(24, ' ') + "       0";
        if (a.substr(0, 72) != a1 || b.substr(0, 72) != b1)
            return fail("directory entry " + std::to_string(k + 1) + " malformed");
        if (patch.firstParameterLine != nextP || patch.parameterLineCount < 1)
            return fail("directory entry " + std::to_string(k + 1) + " points to P line " +
                        std::to_string(patch.firstParameterLine) + ", expected " +
                        std::to_string(nextP));
        std::string text;
        for (std::int64_t i = 0; i < patch.parameterLineCount; ++i) {
            const std::size_t at = static_cast<std::size_t>(nextP - 1 + i);
            if (at >= p.size())
                return fail("directory entry " + std::to_string(k + 1) + " counts past the P lines");
            // Columns 65 to 72 of every P line must point back to this entity's first D line.
            if (p[at].substr(64, 8) != seq(patch.directoryLine, 8))
                return fail("P line " + std::to_string(at + 1) + " has the wrong directory pointer");
            const std::string data = rstrip(p[at].substr(0, 64));
            const char last = data.empty() ? ' ' : data.back();
            const bool lastLine = i + 1 == patch.parameterLineCount;
            // Trailing blanks are stripped from columns 1 to 64; every line but the entity's last
            // must end in ',', and the last in ';'.
            if (last != (lastLine ? ';' : ','))
                return fail("P line " + std::to_string(at + 1) + " ends without its delimiter");
            text += data;
        }
        nextP += patch.parameterLineCount;
        // The final ';' is dropped before splitting at commas.
        std::stringstream ss(text.substr(0, text.size() - 1));
        std::string item;
        while (std::getline(ss, item, ','))
            patch.parameters.push_back(item);
        if (patch.parameters.size() != 38)
            return fail("entity " + std::to_string(k + 1) + " has " +
                        std::to_string(patch.parameters.size()) + " parameters");
        // Items 22 to 33 are x, y and z of the four points. Each must end in "D0", which is turned
        // into E for strtod, e.g. "1.5D0" becomes "1.5E0", that is 1.5.
        for (int c = 0; c < 12; ++c) {
            std::string v = patch.parameters[22 + c];
            const std::size_t dpos = v.find('D');
            if (dpos == std::string::npos || v.substr(dpos) != "D0")
                return fail("coordinate '" + v + "' is not fixed notation with D0");
            v[dpos] = 'E';
            patch.coordinates[c] = std::strtod(v.c_str(), nullptr);
        }
        f.patches.push_back(patch);
    }
    // Every P line must belong to some entity; lines left over after the last entry fail.
    if (nextP - 1 != static_cast<std::int64_t>(p.size()))
        return fail("P lines not claimed by any directory entry");
    return ::testing::AssertionSuccess();
}

}  // namespace iges_check
