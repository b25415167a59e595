#pragma once
// Choosing and installing the message catalogue: "--lang xx" or "-l xx" on
// the command line, else the LANG setting; English when none is found.
#include <QByteArray>
#include <QLocale>
#include <QString>
#include <optional>
#include <QStringList>

class QCoreApplication;

namespace korvante {

// The language asked for, e.g. "de" or "de_DE"; empty for none (or "C").
QString chooseLanguage(const QStringList& arguments, const QByteArray& langEnvironment);

// The locale numbers are written in when the command line names a language:
// a user who asks for German reads "0,050" beside German words, whatever the
// system's locale. None without --lang, where the system's locale holds.
std::optional<QLocale> numberLocale(const QStringList& arguments);

// Folders searched for catalogues: "languages" and "locale" beside the
// program, then the same in its installed share folder.
QStringList catalogueFolders(const QString& programDir);

// Installs the program's catalogue korvante_<language>.qm from the first
// folder that has it (a "de_DE" request also finds "de"), and Qt's own
// catalogue for standard buttons and dialogs when one is installed. Returns
// whether the program's catalogue was found.
bool installTranslation(QCoreApplication& app, const QString& language, const QStringList& folders);

}  // namespace korvante
