// The progress dialog on its own: layout, the ways to leave it, its flag and
// its bar.
#include <cstdint>
#include <limits>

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
    QCOMPARE(dlg.size(), QSize(308, 130));
    QCOMPARE(dlg.minimumSize(), QSize(308, 130));
    QCOMPARE(dlg.maximumSize(), QSize(308, 130));
    QVERIFY(!dlg.isModal());
    QVERIFY(!dlg.cancelled());

    QCOMPARE(dlg.progressBar->geometry(), QRect(16, 16, 273, 16));
    QCOMPARE(dlg.progressBar->minimum(), 0);
    QCOMPARE(dlg.progressBar->position(), std::int64_t{0});
    QCOMPARE(dlg.progressBar->step(), std::int64_t{1});

    QCOMPARE(dlg.progressLabel->pos(), QPoint(16, 48));
    QCOMPARE(dlg.progressLabel->text(), QStringLiteral("Computed Records: 0"));

    QCOMPARE(dlg.abortButton->geometry(), QRect(108, 94, 75, 25));
    QCOMPARE(dlg.abortButton->text(), QStringLiteral("Abort"));

    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    dlg.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dlg));
    const QPoint offset = dlg.frameGeometry().center() - screen.center();
    QVERIFY2(offset.manhattanLength() <= 1,
             qPrintable(QStringLiteral("off centre by %1, %2 on %3 x %4")
                            .arg(offset.x())
                            .arg(offset.y())
                            .arg(screen.width())
                            .arg(screen.height())));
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
    QCOMPARE(aborted.count(), cancelled ? 1 : 0);
}

void ProgressDialogTest::showingClearsAnEarlierAbort()
{
    ProgressDialog dlg;
    dlg.show();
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
    const qint64 big = qint64{3} * std::numeric_limits<int>::max();
    QTest::newRow("inside") << qint64{100} << qint64{10} << qint64{50} << qint64{60};
    QTest::newRow("to the end") << qint64{100} << qint64{50} << qint64{50} << qint64{100};
    QTest::newRow("past the end") << qint64{100} << qint64{90} << qint64{50} << qint64{100};
    QTest::newRow("already full") << qint64{100} << qint64{100} << qint64{1} << qint64{100};
    QTest::newRow("empty range") << qint64{0} << qint64{0} << qint64{7} << qint64{0};
    QTest::newRow("below 0") << qint64{100} << qint64{5} << qint64{-9} << qint64{0};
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
        QVERIFY(qAbs(shown - double(position) / double(max)) < 1e-6);
    }
}

void ProgressDialogTest::beginPassSetsTheBarAndKeepsTheLabel_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<qint64>("max");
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
    const int oneLine = dlg.progressLabel->height();
    // Rows skipped between two shown do not matter: the bar goes to the cells.
    dlg.rowDone(RowProgress{1, 50, 100, 5000, 100, 0});
    dlg.rowDone(RowProgress{4, 50, 400, 5000, 400, 0});
    QCOMPARE(dlg.progressBar->position(), qint64{400});
    dlg.rowDone(RowProgress{7, 50, 700, 5000, 700, 125});
    QCOMPARE(dlg.progressBar->position(), qint64{700});
    QCOMPARE(dlg.progressLabel->text(),
             QStringLiteral("Computed records: 7 of 50\r\nComputed surfaces: 700 of 5000\r\n"
                            "Duration: 2min 5s"));
    // The label grows with its text instead of cutting lines off.
    QVERIFY(dlg.progressLabel->height() >= 3 * oneLine);
    QVERIFY(dlg.progressLabel->size().expandedTo(dlg.progressLabel->sizeHint()) ==
            dlg.progressLabel->size());
}

QTEST_MAIN(ProgressDialogTest)
#include "progress_dialog_test.moc"
