/*
 * Implements the user dialogs with Qt's standard dialogs and the application's open and save
 * dialogs. Each method reports cancelling as an empty optional or as false.
 */
#include "app/user_dialogs.h"

#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>

#include "app/open_picture_dialog.h"

namespace korvante {

std::optional<QString> QtUserDialogs::chooseOpenFile(QWidget* parent, const QString& folder)
{
    const QString fileName = runOpenPictureDialog(parent, folder);
    // An empty file name from the open dialog means the user cancelled.
    if (fileName.isEmpty())
        return std::nullopt;
    return fileName;
}

std::optional<SaveChoice> QtUserDialogs::chooseSaveFile(QWidget* parent, const QString& proposal,
                                                        int filterIndex, ModelKind kind)
{
    // runSaveDialog's result is passed on unchanged, including an empty optional.
    return runSaveDialog(parent, proposal, filterIndex, kind);
}

void QtUserDialogs::showError(QWidget* parent, const QString& text)
{
    // Every error box uses the fixed title "KORVANTE", whatever the caller's context.
    QMessageBox::critical(parent, QStringLiteral("KORVANTE"), text);
}

bool QtUserDialogs::askYesNo(QWidget* parent, const QString& title, const QString& question)
{
    // Any answer other than Yes, including closing the box, gives false.
    return QMessageBox::question(parent, title, question, QMessageBox::Yes | QMessageBox::No) ==
           QMessageBox::Yes;
}

std::optional<QString> QtUserDialogs::askText(QWidget* parent, const QString& title, const QString& label,
                                              const QString& proposal)
{
    bool ok = false;
    const QString text = QInputDialog::getText(parent, title, label, QLineEdit::Normal, proposal, &ok);
    // Only cancelling gives an empty optional; confirming an empty field still returns an empty
    // string.
    if (!ok)
        return std::nullopt;
    return text;
}

}  // namespace korvante
