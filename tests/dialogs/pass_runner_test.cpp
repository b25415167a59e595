// Real relief passes run through the runner with the progress dialog: the
// row protocol, Abort after the row in progress, errors and empty pictures.
#include <cstdint>
#include <functional>
#include <optional>
#include <stdexcept>

#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QtTest>

#include "dialogs/fortschritt_dlg.h"
#include "dialogs/pass_runner.h"
#include "dialogs/progress_bar.h"
#include "relief/errors.h"
#include "relief/pass.h"

using namespace korvante;

namespace {

// A gradient, so that the edge is not uniform and the box gets no inner
// walls: 5 faces plus 4 border strips with the default border of 3.
TPicture Gradient(std::int32_t width, std::int32_t height)
{
    TPicture picture;
    picture.Raster = GrayRaster(width, height);
    for (std::int32_t y = 0; y < height; ++y)
        for (std::int32_t x = 0; x < width; ++x)
            picture.Raster.Set(x, y, static_cast<std::uint8_t>((x * 7 + y * 3) % 200));
    picture.MinGray = 0;
    picture.MaxGray = 199;
    picture.AspectRatio = double(width) / double(height);
    return picture;
}
constexpr qint64 kBoxFaces = 9;

// Counts relief pieces and box faces apart and can act once, on the
// user-interface thread, when a chosen piece arrives on the worker thread.
class Recorder : public QuadConsumer {
public:
    std::int64_t ReliefPieces = 0;
    std::int64_t BoxFaces = 0;
    std::int64_t LastRow = -1;

    // Piece number `at` (relief pieces first, then box faces, from 0).
    std::int64_t At = -1;
    std::function<void()> OnUiThread;
    bool ThrowInstead = false;

    void AddSurface(const TQuad3D&) override
    {
        Reach();
        ++BoxFaces;
    }
    void AddReliefPiece(const TQuad3D&, const TPieceRef& ref) override
    {
        Reach();
        ++ReliefPieces;
        LastRow = ref.R;
    }

private:
    void Reach()
    {
        if (ReliefPieces + BoxFaces != At)
            return;
        if (ThrowInstead)
            throw FileError("Cannot write \"/tmp/out.stl\": no space left on device");
        QMetaObject::invokeMethod(qApp, OnUiThread, Qt::BlockingQueuedConnection);
    }
};

TPassResult RunPass(TFortschrittDlg& dlg, const TPicture& picture, Recorder& recorder)
{
    const TReliefSettings settings;
    return PassRunner::Run(
        [&](PassObserver& observer) {
            return ComputeSurfaces(picture, settings, recorder, &observer);
        },
        dlg, picture.Raster.Width(), picture.Raster.Height());
}

QString ThreeLines(int rows, int rowsTotal, qint64 cells, qint64 cellsTotal)
{
    return QStringLiteral("Computed records: %1 of %2\r\nComputed surfaces: %3 of %4\r\n")
        .arg(rows)
        .arg(rowsTotal)
        .arg(cells)
        .arg(cellsTotal);
}

bool IsDurationLine(const QString& text)
{
    static const QRegularExpression duration(QStringLiteral("\\r\\nDuration: \\d+min \\d+s$"));
    return duration.match(text).hasMatch();
}

}  // namespace

class PassRunnerTest : public QObject {
    Q_OBJECT
private slots:
    void FinishedPassFillsBarAndLabel();
    void UserActionDuringThePass_data();
    void UserActionDuringThePass();
    void ErrorReachesTheCallerAndHidesTheDialog();
    void PicturesWithoutCells_data();
    void PicturesWithoutCells();
};

void PassRunnerTest::FinishedPassFillsBarAndLabel()
{
    TFortschrittDlg dlg;
    QSignalSpy steps(dlg.ProgressBar, &QProgressBar::valueChanged);
    const TPicture picture = Gradient(101, 51);
    Recorder recorder;
    bool shownDuringPass = false;
    recorder.At = 0;
    recorder.OnUiThread = [&] { shownDuringPass = dlg.isVisible(); };

    const TPassResult result = RunPass(dlg, picture, recorder);

    QVERIFY(shownDuringPass);
    QVERIFY(!result.Cancelled);
    QCOMPARE(recorder.ReliefPieces, std::int64_t{5000});
    QCOMPARE(recorder.BoxFaces, kBoxFaces);
    QCOMPARE(result.SurfaceCount, 5000 + kBoxFaces);
    const QString label = dlg.LabelFortschritt->text();
    QVERIFY2(label.startsWith(ThreeLines(50, 50, 5000, 5000)), qPrintable(label));
    QVERIFY2(IsDurationLine(label), qPrintable(label));
    QCOMPARE(label.count(QStringLiteral("\r\n")), 2);
    QCOMPARE(dlg.ProgressBar->Max(), std::int64_t{5000});
    QCOMPARE(dlg.ProgressBar->Position(), std::int64_t{5000});
    QCOMPARE(dlg.ProgressBar->value(), dlg.ProgressBar->maximum());
    // One step of one row of cells per row, in row order.
    QCOMPARE(steps.count(), 50);
    for (int r = 0; r < 50; ++r)
        QCOMPARE(steps.at(r).at(0).toInt(), (r + 1) * 100);
    QVERIFY(!dlg.isVisible());
    QVERIFY(!dlg.Cancelled());
}

enum class Action { AbortButton, EscapeKey, TitleBarClose };
Q_DECLARE_METATYPE(Action)

void PassRunnerTest::UserActionDuringThePass_data()
{
    QTest::addColumn<Action>("action");
    QTest::addColumn<qint64>("at");  // piece that is arriving when the user acts
    QTest::addColumn<bool>("cancelled");
    QTest::addColumn<qint64>("reliefPieces");
    QTest::addColumn<qint64>("boxFaces");
    QTest::addColumn<int>("rowsShown");

    // 101 x 51: 100 pieces per row, 50 rows, then 9 box faces.
    QTest::newRow("Abort at the first piece of row 0")
        << Action::AbortButton << qint64{0} << true << qint64{100} << qint64{0} << 1;
    QTest::newRow("Abort in the middle of row 0")
        << Action::AbortButton << qint64{57} << true << qint64{100} << qint64{0} << 1;
    QTest::newRow("Abort in the middle of row 7")
        << Action::AbortButton << qint64{750} << true << qint64{800} << qint64{0} << 8;
    QTest::newRow("Abort in the last row")
        << Action::AbortButton << qint64{4999} << true << qint64{5000} << qint64{0} << 50;
    QTest::newRow("Escape in row 3")
        << Action::EscapeKey << qint64{320} << true << qint64{400} << qint64{0} << 4;
    QTest::newRow("title-bar close in row 3, the pass goes on")
        << Action::TitleBarClose << qint64{320} << false << qint64{5000} << kBoxFaces << 50;
    QTest::newRow("Abort among the box faces comes too late")
        << Action::AbortButton << qint64{5003} << false << qint64{5000} << kBoxFaces << 50;
}

void PassRunnerTest::UserActionDuringThePass()
{
    QFETCH(Action, action);
    QFETCH(qint64, at);
    QFETCH(bool, cancelled);
    QFETCH(qint64, reliefPieces);
    QFETCH(qint64, boxFaces);
    QFETCH(int, rowsShown);

    TFortschrittDlg dlg;
    const TPicture picture = Gradient(101, 51);
    Recorder recorder;
    std::optional<bool> visibleBefore, visibleAfter;
    recorder.At = at;
    recorder.OnUiThread = [&] {
        visibleBefore = dlg.isVisible();
        switch (action) {
        case Action::AbortButton:
            QTest::mouseClick(dlg.CancelBtn, Qt::LeftButton);
            break;
        case Action::EscapeKey:
            QTest::keyClick(dlg.focusWidget() ? dlg.focusWidget() : &dlg, Qt::Key_Escape);
            break;
        case Action::TitleBarClose:
            dlg.close();
            break;
        }
        visibleAfter = dlg.isVisible();
    };

    const TPassResult result = RunPass(dlg, picture, recorder);

    QCOMPARE(visibleBefore, std::optional<bool>(true));
    QCOMPARE(visibleAfter, std::optional<bool>(false));  // gone at once, not after the row
    QCOMPARE(result.Cancelled, cancelled);
    QCOMPARE(dlg.Cancelled(), cancelled);
    QCOMPARE(recorder.ReliefPieces, reliefPieces);
    QCOMPARE(recorder.BoxFaces, boxFaces);
    QCOMPARE(result.SurfaceCount, reliefPieces + boxFaces);
    QCOMPARE(recorder.LastRow, qint64{rowsShown - 1});
    const QString label = dlg.LabelFortschritt->text();
    QVERIFY2(label.startsWith(ThreeLines(rowsShown, 50, rowsShown * 100, 5000)),
             qPrintable(label));
    QCOMPARE(dlg.ProgressBar->Position(), qint64{rowsShown} * 100);
    QVERIFY(!dlg.isVisible());
}

void PassRunnerTest::ErrorReachesTheCallerAndHidesTheDialog()
{
    TFortschrittDlg dlg;
    const TPicture picture = Gradient(101, 51);
    Recorder failing;
    failing.At = 250;
    failing.ThrowInstead = true;
    try {
        RunPass(dlg, picture, failing);
        QFAIL("the error of the consumer did not reach the caller");
    } catch (const FileError& e) {
        QCOMPARE(QString::fromUtf8(e.what()),
                 QStringLiteral("Cannot write \"/tmp/out.stl\": no space left on device"));
    }
    QVERIFY(!dlg.isVisible());
    QVERIFY(dlg.LabelFortschritt->text().startsWith(ThreeLines(2, 50, 200, 5000)));

    // The same dialog serves the next pass in full.
    Recorder next;
    const TPassResult result = RunPass(dlg, picture, next);
    QVERIFY(!result.Cancelled);
    QCOMPARE(result.SurfaceCount, 5000 + kBoxFaces);
    QVERIFY(dlg.LabelFortschritt->text().startsWith(ThreeLines(50, 50, 5000, 5000)));
    QVERIFY(!dlg.isVisible());
}

void PassRunnerTest::PicturesWithoutCells_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<QString>("label");  // empty: the label keeps its text
    QTest::newRow("one pixel high") << 40 << 1 << QString();
    QTest::newRow("one pixel wide") << 1 << 5 << ThreeLines(4, 4, 0, 0);
}

void PassRunnerTest::PicturesWithoutCells()
{
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(QString, label);

    TFortschrittDlg dlg;
    const QString designed = dlg.LabelFortschritt->text();
    const TPicture picture = Gradient(width, height);
    Recorder recorder;
    const TPassResult result = RunPass(dlg, picture, recorder);

    QVERIFY(!result.Cancelled);
    QCOMPARE(recorder.ReliefPieces, std::int64_t{0});
    QCOMPARE(result.SurfaceCount, recorder.BoxFaces);
    QCOMPARE(dlg.ProgressBar->Max(), std::int64_t{0});
    QCOMPARE(dlg.ProgressBar->Position(), std::int64_t{0});
    if (label.isEmpty()) {
        QCOMPARE(dlg.LabelFortschritt->text(), designed);
    } else {
        QVERIFY2(dlg.LabelFortschritt->text().startsWith(label),
                 qPrintable(dlg.LabelFortschritt->text()));
        QVERIFY(IsDurationLine(dlg.LabelFortschritt->text()));
    }
    QVERIFY(!dlg.isVisible());
}

QTEST_MAIN(PassRunnerTest)
#include "pass_runner_test.moc"
