/*
 * Words core errors for the window. A problem id becomes its translated template with the
 * arguments filled in by the core, and then a system reason and a native-separator path are put
 * around it. failureText rethrows a stored exception to choose between a lack of memory, a core
 * Error and any other std::exception.
 */
#include "app/error_text.h"

#include <QCoreApplication>
#include <new>
#include <QLocale>
#include <QDir>
#include <QFile>

namespace korvante {

// The core fills the arguments in, in one pass, so that one holding "%2" stays
// as it is, which QString::arg() would fill in again.
QString translatedProblem(ProblemId id, const std::vector<std::string>& arguments)
{
    const QString translation = QCoreApplication::translate("korvante::Problem", problemTemplate(id));
    return QString::fromStdString(fillInProblem(translation.toStdString(), arguments));
}

QString errorText(const Error& error)
{
    QString text = translatedProblem(error.problemId(), error.arguments());
    if (const std::error_code reason = error.systemError())
        text = QCoreApplication::translate("korvante::ErrorText", "%1 (%2)")
                   .arg(text, QString::fromLocal8Bit(reason.message()));
    if (error.path().empty())
        return text;
    const QString path = QDir::toNativeSeparators(QFile::decodeName(error.path().c_str()));
    return QCoreApplication::translate("korvante::ErrorText", "%1: %2").arg(path, text);
}

QString settingsNoteMessage(const SettingsNote& note)
{
    QString text = QCoreApplication::translate("korvante::SettingsNote", settingsNoteText(note.id))
                       .arg(QLocale().toString(note.value, 'g', 6));
    if (!text.isEmpty())
        text[0] = text[0].toUpper();
    return text;
}

QString failureText(const std::exception_ptr& failure, const QString& shownPath,
                    const QString& outOfMemory)
{
    // An exception that is not derived from std::exception is not caught here and leaves the
    // function.
    try {
        std::rethrow_exception(failure);
    } catch (const std::bad_alloc&) {
        return outOfMemory;
    } catch (const Error& e) {
        return errorText(e);
    } catch (const std::exception& e) {
        const QString what = QString::fromLocal8Bit(e.what());
        return shownPath.isEmpty() ? what
                                   : QCoreApplication::translate("korvante::ErrorText", "%1: %2").arg(shownPath, what);
    }
}

}  // namespace korvante
