#pragma once
// The dialogs through which the main window asks the user something: which
// picture to open, where to save, whether to go on, and what went wrong.
// Tests give the window their own answers instead.
#include <QString>
#include <optional>

#include "app/save_dialog.h"

class QWidget;

namespace korvante {

class UserDialogs {
public:
    virtual ~UserDialogs() = default;

    // The picture to open, the chooser starting in folder (the working
    // folder when empty); none when the user cancels.
    virtual std::optional<QString> chooseOpenFile(QWidget* parent, const QString& folder) = 0;
    // Where and as what to save, starting from the proposal and the filter
    // of filterIndex; none when the user cancels.
    // kind: the model the save will write, whose formats the dialog offers.
    virtual std::optional<SaveChoice> chooseSaveFile(QWidget* parent, const QString& proposal,
                                                     int filterIndex, ModelKind kind) = 0;
    virtual void showError(QWidget* parent, const QString& text) = 0;
    // True for Yes.
    virtual bool askYesNo(QWidget* parent, const QString& title, const QString& question) = 0;
    // A line of text, starting from proposal; none when the user cancels.
    virtual std::optional<QString> askText(QWidget* parent, const QString& title, const QString& label,
                                           const QString& proposal) = 0;
};

// The program's own dialogs.
class QtUserDialogs : public UserDialogs {
public:
    std::optional<QString> chooseOpenFile(QWidget* parent, const QString& folder) override;
    std::optional<SaveChoice> chooseSaveFile(QWidget* parent, const QString& proposal,
                                             int filterIndex, ModelKind kind) override;
    void showError(QWidget* parent, const QString& text) override;
    bool askYesNo(QWidget* parent, const QString& title, const QString& question) override;
    std::optional<QString> askText(QWidget* parent, const QString& title, const QString& label,
                                   const QString& proposal) override;
};

}  // namespace korvante
