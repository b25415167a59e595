#include "app/error_text.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <vector>

namespace korvante {
namespace {

// Every problem the core words, with %1, %2... where it fills in a number, a
// name or another library's message. The core stays free of Qt, so its texts
// are listed here for the catalogue; a problem not listed is shown in English.
// A new problem in the core gets its line here.
const char* const kProblems[] = {
    // picture intake
    QT_TRANSLATE_NOOP("korvante::Problem", "no file name was given"),
    QT_TRANSLATE_NOOP("korvante::Problem", "the file does not exist"),
    QT_TRANSLATE_NOOP("korvante::Problem", "it is a folder, not a picture file"),
    QT_TRANSLATE_NOOP("korvante::Problem", "the file cannot be opened"),
    QT_TRANSLATE_NOOP("korvante::Problem", "the file is empty"),
    QT_TRANSLATE_NOOP("korvante::Problem", "the file is not a BMP, JPEG or PNG picture"),
    QT_TRANSLATE_NOOP("korvante::Problem", "its header announces an impossible size of %1 x %2 pixels"),
    QT_TRANSLATE_NOOP("korvante::Problem",
                      "its size of %1 x %2 pixels is too large (at most 65535 pixels a side and "
                      "1073741824 pixels in all)"),
    QT_TRANSLATE_NOOP("korvante::Problem", "the BMP file is truncated inside its header"),
    QT_TRANSLATE_NOOP("korvante::Problem", "the BMP header has an unknown layout (size %1)"),
    QT_TRANSLATE_NOOP("korvante::Problem", "the BMP file is truncated before its pixel data"),
    QT_TRANSLATE_NOOP("korvante::Problem", "the BMP file is truncated inside its pixel data"),
    QT_TRANSLATE_NOOP("korvante::Problem", "the JPEG data cannot be decoded (%1)"),
    QT_TRANSLATE_NOOP("korvante::Problem", "the JPEG uses an unknown colour space with %1 components"),
    QT_TRANSLATE_NOOP("korvante::Problem", "the JPEG decoder delivered %1 components instead of %2"),
    QT_TRANSLATE_NOOP("korvante::Problem", "the JPEG decoder stopped at line %1"),
    QT_TRANSLATE_NOOP("korvante::Problem", "the %1 header cannot be read (%2)"),
    QT_TRANSLATE_NOOP("korvante::Problem", "the %1 data cannot be decoded (%2)"),
    // saving
    QT_TRANSLATE_NOOP("korvante::Problem", "cannot create the file"),
    QT_TRANSLATE_NOOP("korvante::Problem", "not a regular file; give the name of a file to write"),
    QT_TRANSLATE_NOOP("korvante::Problem", "write error"),
    QT_TRANSLATE_NOOP("korvante::Problem", "cannot replace the file"),
    QT_TRANSLATE_NOOP("korvante::Problem", "cannot write the file"),
    QT_TRANSLATE_NOOP("korvante::Problem", "cannot follow the symbolic link"),
    QT_TRANSLATE_NOOP("korvante::Problem",
                      "is the picture %1; writing the model there would destroy it, choose another name"),
    QT_TRANSLATE_NOOP("korvante::Problem",
                      "the relief would have no surfaces: the picture must be at least 2x2 pixels, or "
                      "the box must be on"),
    QT_TRANSLATE_NOOP("korvante::Problem",
                      "the relief has no surfaces: every pixel is white and white is left out; keep "
                      "white or turn the box on"),
    QT_TRANSLATE_NOOP("korvante::Problem", "no folder for temporary files"),
    QT_TRANSLATE_NOOP("korvante::Problem", "cannot create a temporary file in %1"),
    QT_TRANSLATE_NOOP("korvante::Problem", "write error in the temporary file %1"),
    QT_TRANSLATE_NOOP("korvante::Problem", "read error in the temporary file %1"),
    // format limits
    QT_TRANSLATE_NOOP("korvante::Problem", "the file names are too long for an IGES file"),
    QT_TRANSLATE_NOOP("korvante::Problem",
                      "the relief has too many surfaces for IGES (%1 surfaces would pass the %2 "
                      "lines a section may have). Turn on optimisation, use a smaller picture, or "
                      "save as STL."),
    QT_TRANSLATE_NOOP("korvante::Problem",
                      "the relief has too many surfaces for IGES (a section of the file would pass "
                      "%1 lines). Turn on optimisation, use a smaller picture, or save as STL."),
    QT_TRANSLATE_NOOP("korvante::Problem",
                      "%1 triangles are more than a binary STL file can count (4294967295); save "
                      "as STL ASCII instead"),
    QT_TRANSLATE_NOOP("korvante::Problem", "the date %1 cannot be written into an IGES file"),
    QT_TRANSLATE_NOOP("korvante::Problem",
                      "a simplified relief is a triangle mesh, which IGES does not hold; save as "
                      "STL, 3MF or OBJ"),
};

struct ProblemPattern {
    const char* english;
    QRegularExpression match;  // the English text with a capture for each %n
};

const std::vector<ProblemPattern>& problemPatterns()
{
    static const std::vector<ProblemPattern> patterns = [] {
        static const QRegularExpression placeholder(QStringLiteral("%([1-9])"));
        std::vector<ProblemPattern> list;
        for (const char* english : kProblems) {
            const QString text = QString::fromUtf8(english);
            QString pattern = QStringLiteral("^");
            qsizetype at = 0;
            for (auto it = placeholder.globalMatch(text); it.hasNext();) {
                const QRegularExpressionMatch m = it.next();
                pattern += QRegularExpression::escape(text.mid(at, m.capturedStart() - at)) +
                           QStringLiteral("(?<p") + m.captured(1) + QStringLiteral(">.*?)");
                at = m.capturedEnd();
            }
            pattern += QRegularExpression::escape(text.mid(at)) + QStringLiteral("$");
            list.push_back({english, QRegularExpression(
                                         pattern, QRegularExpression::DotMatchesEverythingOption)});
        }
        return list;
    }();
    return patterns;
}

// Puts the captured parts into the translation in one go, so a part that
// itself contains "%2" is left as it is.
QString fillIn(const QString& translation, const QRegularExpressionMatch& parts)
{
    QString out;
    for (qsizetype i = 0; i < translation.size(); ++i) {
        const QChar c = translation[i];
        if (c == QLatin1Char('%') && i + 1 < translation.size() && translation[i + 1] >= QLatin1Char('1') &&
            translation[i + 1] <= QLatin1Char('9')) {
            out += parts.captured(QStringLiteral("p") + translation[i + 1]);
            ++i;
        } else {
            out += c;
        }
    }
    return out;
}

}  // namespace

QString translatedProblem(const std::string& problem)
{
    const QString text = QString::fromStdString(problem);
    for (const ProblemPattern& p : problemPatterns()) {
        const QRegularExpressionMatch m = p.match.match(text);
        if (m.hasMatch())
            return fillIn(QCoreApplication::translate("korvante::Problem", p.english), m);
    }
    return text;
}

QString errorText(const Error& error)
{
    QString text = translatedProblem(error.problem());
    if (const std::error_code reason = error.systemError())
        text = QCoreApplication::translate("korvante::ErrorText", "%1 (%2)")
                   .arg(text, QString::fromLocal8Bit(reason.message()));
    if (error.path().empty())
        return text;
    const QString path = QDir::toNativeSeparators(QFile::decodeName(error.path().c_str()));
    return QCoreApplication::translate("korvante::ErrorText", "%1: %2").arg(path, text);
}

}  // namespace korvante
