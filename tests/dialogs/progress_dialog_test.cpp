// The progress dialog on its own: layout, the ways to leave it, its flag and
// its bar.
#include <cstdint>
#include <limits>

#include <QApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QtTest>

#include "dialogs/progress_dialog.h"
#include "dialogs/progress_bar.h"

using korvante::ProgressDialog;
using korvante::ProgressBar;
using korvante::RowProgress;

class ProgressDialogTest : public QObject {
    Q_OBJECT
private slots:
    void layoutTextsAndDefaults();
    void allThreeLinesAndTheButtonAreSeen();
    void escapeReachesAbortWhenAnotherWindowHadTheKeyboard();
    void leavingTheDialog_data();
    void leavingTheDialog();
    void showingClearsAnEarlierAbort();
    void stepByStaysWithinTheRange_data();
    void stepByStaysWithinTheRange();
    void beginPassSetsTheBarAndKeepsTheLabel_data();
    void beginPassSetsTheBarAndKeepsTheLabel();
    void rowDoneShowsTheCellsDoneAndThreeLines();
};

void ProgressDialogTest::layoutTextsAndDefaults()
{
    ProgressDialog dlg;
    QCOMPARE(dlg.windowTitle(), QStringLiteral("Processing"));
    QVERIFY(!dlg.isModal());
    QVERIFY(!dlg.cancelled());

    QCOMPARE(dlg.progressBar->minimum(), 0);
    QCOMPARE(dlg.progressBar->position(), std::int64_t{0});
    QCOMPARE(dlg.progressBar->step(), std::int64_t{1});
    // The designed label reads "Records" with a capital R, unlike the per-row text, which the pass
    // replaces.
    QCOMPARE(dlg.progressLabel->text(), QStringLiteral("Computed Records: 0"));
    QCOMPARE(dlg.abortButton->text(), QStringLiteral("Abort"));

    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    dlg.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dlg));
    // The dialog's frame must be centred on the available screen area to within one pixel.
    const QPoint offset = dlg.frameGeometry().center() - screen.center();
    QVERIFY2(offset.manhattanLength() <= 1,
             qPrintable(QStringLiteral("off centre by %1, %2 on %3 x %4")
                            .arg(offset.x())
                            .arg(offset.y())
                            .arg(screen.width())
                            .arg(screen.height())));
}

// The three lines of a long pass and the button, one below the other: every
// line readable, nothing covering anything, and the dialog the same size as
// before the first row.
void ProgressDialogTest::allThreeLinesAndTheButtonAreSeen()
{
    ProgressDialog dlg;
    // The largest picture is used, so the longest numbers appear in the label.
    dlg.beginPass(65535, 65535);
    QVERIFY(QTest::qWaitForWindowExposed(&dlg));
    const QSize before = dlg.size();
    // rows done and in all, cells done and in all, surfaces, seconds
    const RowProgress row{23456, 65534, 1537164704, 4294705156, 0, 59 * 60 + 59};
    dlg.rowDone(row);
    QCoreApplication::processEvents();
    // The dialog must not grow when the long text arrives.
    QCOMPARE(dlg.size(), before);

    const QLabel& label = *dlg.progressLabel;
    // The rectangle the text needs, wrapped and aligned as the label draws it, must fit inside the
    // label's contents.
    const QRect needed = label.fontMetrics().boundingRect(label.contentsRect(), int(label.alignment()), label.text());
    QVERIFY2(label.contentsRect().contains(needed),
             qPrintable(QStringLiteral("text needs %1 x %2, has %3 x %4")
                            .arg(needed.width()).arg(needed.height())
                            .arg(label.contentsRect().width()).arg(label.contentsRect().height())));
    const QWidget* const parts[] = {dlg.progressBar, dlg.progressLabel, dlg.abortButton};
    for (const QWidget* a : parts) {
        QVERIFY(a->isVisible());
        // Each part must lie inside the dialog, be at least its minimum hinted width and overlap
        // no other part. objectName names the parts in the failure message.
        QVERIFY(dlg.rect().contains(a->geometry()));
        QVERIFY(a->width() >= a->minimumSizeHint().width());
        for (const QWidget* b : parts)
            QVERIFY2(a == b || !a->geometry().intersects(b->geometry()),
                     qPrintable(a->objectName() + " covers " + b->objectName()));
    }
    QVERIFY(dlg.abortButton->y() > label.geometry().bottom());
}

// Another window has the keyboard; the dialog of a new pass takes it, so
// Escape reaches Abort.
void ProgressDialogTest::escapeReachesAbortWhenAnotherWindowHadTheKeyboard()
{
    // The offscreen platform activates every window it shows by itself.
    if (QGuiApplication::platformName() == QLatin1String("offscreen"))
        QSKIP("needs a window system; run under xvfb-run (test_progress_dialog_focus)");
    QWidget other;
    other.show();
    other.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&other));

    ProgressDialog dlg;
    dlg.beginPass(10, 10);
    QTRY_COMPARE(QApplication::activeWindow(), static_cast<QWidget*>(&dlg));
    // Escape goes where the system would send it: to the focused widget, or otherwise to the
    // active window.
    QWidget* keyboard = QApplication::focusWidget() ? QApplication::focusWidget() : QApplication::activeWindow();
    QTest::keyClick(keyboard, Qt::Key_Escape);
    QVERIFY(dlg.cancelled());
    QVERIFY(!dlg.isVisible());
}

enum class Leave { AbortButton, EscapeKey, TitleBarClose };
Q_DECLARE_METATYPE(Leave)

void ProgressDialogTest::leavingTheDialog_data()
{
    QTest::addColumn<Leave>("how");
    QTest::addColumn<bool>("cancelled");
    QTest::newRow("Abort button") << Leave::AbortButton << true;
    QTest::newRow("Escape key") << Leave::EscapeKey << true;
    QTest::newRow("title-bar close") << Leave::TitleBarClose << false;
}

void ProgressDialogTest::leavingTheDialog()
{
    QFETCH(Leave, how);
    QFETCH(bool, cancelled);

    ProgressDialog dlg;
    QSignalSpy aborted(&dlg, &ProgressDialog::aborted);
    dlg.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dlg));
    switch (how) {
    case Leave::AbortButton:
        QTest::mouseClick(dlg.abortButton, Qt::LeftButton);
        break;
    case Leave::EscapeKey: {
        QWidget* target = dlg.focusWidget() ? dlg.focusWidget() : &dlg;
        QTest::keyClick(target, Qt::Key_Escape);
        break;
    }
    case Leave::TitleBarClose:
        dlg.close();
        break;
    }
    QVERIFY(!dlg.isVisible());
    QCOMPARE(dlg.cancelled(), cancelled);
    // aborted is emitted only by Abort and Escape, never by the title-bar close.
    QCOMPARE(aborted.count(), cancelled ? 1 : 0);
}

void ProgressDialogTest::showingClearsAnEarlierAbort()
{
    ProgressDialog dlg;
    dlg.show();
    // After an abort, showing the dialog again must clear the cancelled flag.
    dlg.abortButton->click();
    QVERIFY(dlg.cancelled());
    QVERIFY(!dlg.isVisible());
    dlg.show();
    QVERIFY(!dlg.cancelled());
}

void ProgressDialogTest::stepByStaysWithinTheRange_data()
{
    QTest::addColumn<qint64>("max");
    QTest::addColumn<qint64>("start");
    QTest::addColumn<qint64>("delta");
    QTest::addColumn<qint64>("position");
    // big is three times INT_MAX, about 6.4e9. The 64-bit range must then be scaled into the
    // widget's int range.
    const qint64 big = qint64{3} * std::numeric_limits<int>::max();
    QTest::newRow("inside") << qint64{100} << qint64{10} << qint64{50} << qint64{60};
    QTest::newRow("to the end") << qint64{100} << qint64{50} << qint64{50} << qint64{100};
    QTest::newRow("past the end") << qint64{100} << qint64{90} << qint64{50} << qint64{100};
    QTest::newRow("already full") << qint64{100} << qint64{100} << qint64{1} << qint64{100};
    QTest::newRow("empty range") << qint64{0} << qint64{0} << qint64{7} << qint64{0};
    QTest::newRow("below 0") << qint64{100} << qint64{5} << qint64{-9} << qint64{0};
    // Adding INT64 max to position 1 would overflow, so the result must be clamped to 100 rather
    // than wrap.
    QTest::newRow("no wrap on huge delta")
        << qint64{100} << qint64{1} << std::numeric_limits<qint64>::max() << qint64{100};
    QTest::newRow("beyond int range") << big << big - 5 << qint64{4} << big - 1;
    QTest::newRow("beyond int range, past the end") << big << big - 5 << qint64{9} << big;
}

void ProgressDialogTest::stepByStaysWithinTheRange()
{
    QFETCH(qint64, max);
    QFETCH(qint64, start);
    QFETCH(qint64, delta);
    QFETCH(qint64, position);

    ProgressBar bar;
    bar.setMax(max);
    bar.setPosition(start);
    bar.stepBy(delta);
    QCOMPARE(bar.position(), position);
    // The widget shows the same fraction, whatever its int range.
    QVERIFY(bar.maximum() > 0);
    QVERIFY(bar.value() >= 0 && bar.value() <= bar.maximum());
    QCOMPARE(bar.value() == bar.maximum(), max > 0 && position == max);
    if (max > 0) {
        const double shown = double(bar.value()) / bar.maximum();
        // For example, big - 1 out of big must show a fraction within 1e-6 of (big - 1) / big.
        QVERIFY(qAbs(shown - double(position) / double(max)) < 1e-6);
    }
}

void ProgressDialogTest::beginPassSetsTheBarAndKeepsTheLabel_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<qint64>("max");
    // max is (width - 1) x (height - 1): 100 x 50 = 5000, 1 x 1 = 1, 39 x 0 = 0, 0 x 39 = 0, and
    // 69999 squared is about 4.9e9.
    QTest::newRow("101 x 51") << 101 << 51 << qint64{5000};
    QTest::newRow("2 x 2") << 2 << 2 << qint64{1};
    QTest::newRow("one pixel high") << 40 << 1 << qint64{0};
    QTest::newRow("one pixel wide") << 1 << 40 << qint64{0};
    QTest::newRow("cells beyond int range") << 70000 << 70000 << qint64{69999} * 69999;
}

void ProgressDialogTest::beginPassSetsTheBarAndKeepsTheLabel()
{
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(qint64, max);

    ProgressDialog dlg;
    // A full bar, a changed label and a set cancelled flag are prepared, so beginPass can be seen
    // to reset the bar and the flag while keeping the label.
    dlg.progressBar->setMax(10);
    dlg.progressBar->setPosition(10);
    dlg.rowDone(RowProgress{9, 9, 9, 9, 9, 0});
    const QString previous = dlg.progressLabel->text();
    dlg.abortButton->click();

    dlg.beginPass(width, height);
    QVERIFY(dlg.isVisible());
    QVERIFY(!dlg.cancelled());
    QCOMPARE(dlg.progressBar->max(), max);
    QCOMPARE(dlg.progressBar->position(), qint64{0});
    QCOMPARE(dlg.progressBar->value(), 0);
    QCOMPARE(dlg.progressLabel->text(), previous);
}

void ProgressDialogTest::rowDoneShowsTheCellsDoneAndThreeLines()
{
    ProgressDialog dlg;
    dlg.beginPass(101, 51);
    const int oneLine = dlg.progressLabel->fontMetrics().lineSpacing();
    // Rows skipped between two shown do not matter: the bar goes to the cells.
    dlg.rowDone(RowProgress{1, 50, 100, 5000, 100, 0});
    dlg.rowDone(RowProgress{4, 50, 400, 5000, 400, 0});
    QCOMPARE(dlg.progressBar->position(), qint64{400});
    // 125 seconds shows as 2min 5s.
    dlg.rowDone(RowProgress{7, 50, 700, 5000, 700, 125});
    QCOMPARE(dlg.progressBar->position(), qint64{700});
    QCOMPARE(dlg.progressLabel->text(),
             QStringLiteral("Computed records: 7 of 50\r\nComputed surfaces: 700 of 5000\r\n"
                            "Duration: 2min 5s"));
    // The label has room for all its lines instead of cutting them off.
    QVERIFY(dlg.progressLabel->height() >= 3 * oneLine);
    QVERIFY(dlg.progressLabel->size().expandedTo(dlg.progressLabel->sizeHint()) ==
            dlg.progressLabel->size());
}

// The platform must be chosen before QApplication is constructed, because the platform plugin is
// loaded then.
int main(int argc, char* argv[])
{
    // Without a display the tests that need one skip instead of failing to start.
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ProgressDialogTest test;
    return QTest::qExec(&test, argc, argv);
}
#include "progress_dialog_test.moc"
