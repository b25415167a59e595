// Real relief passes run through the runner with the progress dialog: the
// row protocol, Abort after the row in progress, errors and empty pictures.
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <stdexcept>
#include <thread>
#include <vector>

#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QtTest>

#include "dialogs/progress_dialog.h"
#include "dialogs/pass_runner.h"
#include "dialogs/progress_bar.h"
#include "relief/errors.h"
#include "relief/pass.h"

using namespace korvante;

namespace {

// A gradient, so that the edge is not uniform and the box gets no inner
// walls: 5 faces plus 4 border strips with the default border of 3.
Picture gradient(std::int32_t width, std::int32_t height)
{
    // Values are (x * 7 + y * 3) % 200, from 0 to 199. minGray and maxGray are set to that range
    // whatever the size, and aspectRatio is width over height.
    Picture picture;
    picture.raster = HeightRaster(width, height);
    for (std::int32_t y = 0; y < height; ++y)
        for (std::int32_t x = 0; x < width; ++x)
            picture.raster.set(x, y, static_cast<std::uint8_t>((x * 7 + y * 3) % 200));
    picture.minGray = 0;
    picture.maxGray = 199;
    picture.aspectRatio = double(width) / double(height);
    return picture;
}
// The 9 box faces are the 5 faces plus the 4 border strips named in the comment on gradient.
constexpr qint64 kBoxFaces = 9;

// counts relief pieces and box faces apart and can act once, on the
// user-interface thread, when a chosen piece arrives on the worker thread.
class Recorder : public QuadConsumer {
public:
    // The counters are written on the worker thread. The test reads them only after the pass has
    // ended.
    std::int64_t reliefPieces = 0;
    std::int64_t boxFaces = 0;
    std::int64_t lastRow = -1;

    // Piece number `at` (relief pieces first, then box faces, from 0).
    std::int64_t at = -1;
    std::function<void()> onUiThread;
    bool throwInstead = false;

    void addSurface(const Quad3D&) override
    {
        reach();
        ++boxFaces;
    }
    void addReliefPiece(const Quad3D&, const PieceRef& ref) override
    {
        reach();
        ++reliefPieces;
        lastRow = ref.r;
    }

private:
    void reach()
    {
        // With at = -1 no piece ever matches, so a default Recorder only counts.
        if (reliefPieces + boxFaces != at)
            return;
        // The error is thrown on the worker thread, in the middle of a row, so the test can see
        // whether it is carried back to the caller.
        if (throwInstead)
            throw FileError(ProblemId::WriteError, "/tmp/out.stl", systemErrorOf(ENOSPC));
        // The worker blocks until onUiThread has run on the application thread. A user action
        // therefore happens while the pass is held at a known piece. This works only because the
        // application thread keeps processing events during the pass.
        QMetaObject::invokeMethod(qApp, onUiThread, Qt::BlockingQueuedConnection);
    }
};

PassRunner::Work passOver(const Picture& picture, QuadConsumer& consumer)
{
    // The picture and consumer are captured by reference, so both must outlive the pass.
    return [&picture, &consumer](PassObserver& observer) {
        return computeSurfaces(picture, ReliefSettings{}, consumer, &observer);
    };
}

PassResult runPass(ProgressDialog& dlg, const Picture& picture, Recorder& recorder,
                   std::chrono::milliseconds interval = PassRunner::kDefaultProgressInterval)
{
    PassRunner runner;
    runner.setProgressInterval(interval);
    // Width and height go to the runner so the dialog can size its bar to (width - 1) x (height -
    // 1) cells before any row arrives.
    return runner.run(passOver(picture, recorder), dlg, picture.raster.width(),
                      picture.raster.height());
}

QString threeLines(int rows, int rowsTotal, qint64 cells, qint64 cellsTotal)
{
    // Only the first two lines are given here. The duration line is matched separately because its
    // seconds vary.
    return QStringLiteral("Computed records: %1 of %2\r\nComputed surfaces: %3 of %4\r\n")
        .arg(rows)
        .arg(rowsTotal)
        .arg(cells)
        .arg(cellsTotal);
}

bool isDurationLine(const QString& text)
{
    static const QRegularExpression duration(QStringLiteral("\\r\\nDuration: \\d+min \\d+s$"));
    return duration.match(text).hasMatch();
}

}  // namespace

class PassRunnerTest : public QObject {
    Q_OBJECT
private slots:
    void finishedPassFillsBarAndLabel_data();
    void finishedPassFillsBarAndLabel();
    void userActionDuringThePass_data();
    void userActionDuringThePass();
    void errorReachesTheCallerAndHidesTheDialog();
    void picturesWithoutCells_data();
    void picturesWithoutCells();
    void thePassRunsOffTheUserInterfaceThread();
    void startReturnsAtOnceAndTheEndIsSignalled_data();
    void startReturnsAtOnceAndTheEndIsSignalled();
    void onePassAtATime();
};

void PassRunnerTest::finishedPassFillsBarAndLabel_data()
{
    QTest::addColumn<int>("intervalMs");
    QTest::addColumn<QList<int>>("rowsShown");
    QList<int> everyRow;
    for (int r = 1; r <= 50; ++r)
        everyRow.append(r);
    QTest::newRow("every row") << 0 << everyRow;
    // The first row comes at once, the rest is held back until the last.
    QTest::newRow("one row an hour") << 3600 * 1000 << QList<int>{1, 50};
}

void PassRunnerTest::finishedPassFillsBarAndLabel()
{
    QFETCH(int, intervalMs);
    QFETCH(QList<int>, rowsShown);
    ProgressDialog dlg;
    QSignalSpy steps(dlg.progressBar, &QProgressBar::valueChanged);
    const Picture picture = gradient(101, 51);
    Recorder recorder;
    bool shownDuringPass = false;
    // Piece 0 is the first one, so this checks the dialog is already shown when computing begins.
    recorder.at = 0;
    recorder.onUiThread = [&] { shownDuringPass = dlg.isVisible(); };

    const PassResult result =
        runPass(dlg, picture, recorder, std::chrono::milliseconds(intervalMs));

    QVERIFY(shownDuringPass);
    QVERIFY(!result.cancelled);
    // A 101 x 51 picture has 100 x 50 = 5000 cells, one relief piece each.
    QCOMPARE(recorder.reliefPieces, std::int64_t{5000});
    QCOMPARE(recorder.boxFaces, kBoxFaces);
    QCOMPARE(result.surfaceCount, 5000 + kBoxFaces);
    const QString label = dlg.progressLabel->text();
    QVERIFY2(label.startsWith(threeLines(50, 50, 5000, 5000)), qPrintable(label));
    QVERIFY2(isDurationLine(label), qPrintable(label));
    // Exactly two CRLF separators means exactly three lines: records, surfaces and duration.
    QCOMPARE(label.count(QStringLiteral("\r\n")), 2);
    QCOMPARE(dlg.progressBar->max(), std::int64_t{5000});
    QCOMPARE(dlg.progressBar->position(), std::int64_t{5000});
    QCOMPARE(dlg.progressBar->value(), dlg.progressBar->maximum());
    // The bar stands at the cells of each row shown, in row order.
    QCOMPARE(steps.count(), rowsShown.size());
    for (int i = 0; i < rowsShown.size(); ++i)
        QCOMPARE(steps.at(i).at(0).toInt(), rowsShown[i] * 100);
    QVERIFY(!dlg.isVisible());
    QVERIFY(!dlg.cancelled());
}

enum class Action { AbortButton, EscapeKey, TitleBarClose };
Q_DECLARE_METATYPE(Action)

void PassRunnerTest::userActionDuringThePass_data()
{
    QTest::addColumn<Action>("action");
    // For example, at = 750 falls in row 7 (750 / 100). That row is finished before the pass
    // stops, giving 800 pieces, 8 rows shown and lastRow 7.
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
    // Piece 4999 is the last of row 49, so all 5000 pieces arrive, yet the cancelled pass writes
    // no box faces.
    QTest::newRow("Abort in the last row")
        << Action::AbortButton << qint64{4999} << true << qint64{5000} << qint64{0} << 50;
    QTest::newRow("Escape in row 3")
        << Action::EscapeKey << qint64{320} << true << qint64{400} << qint64{0} << 4;
    QTest::newRow("title-bar close in row 3, the pass goes on")
        << Action::TitleBarClose << qint64{320} << false << qint64{5000} << kBoxFaces << 50;
    // Pieces 5000 to 5008 are box faces, so piece 5003 comes after the last row. The abort is
    // ignored and all 9 faces are written.
    QTest::newRow("Abort among the box faces comes too late")
        << Action::AbortButton << qint64{5003} << false << qint64{5000} << kBoxFaces << 50;
}

void PassRunnerTest::userActionDuringThePass()
{
    QFETCH(Action, action);
    QFETCH(qint64, at);
    QFETCH(bool, cancelled);
    QFETCH(qint64, reliefPieces);
    QFETCH(qint64, boxFaces);
    QFETCH(int, rowsShown);

    ProgressDialog dlg;
    const Picture picture = gradient(101, 51);
    Recorder recorder;
    std::optional<bool> visibleBefore, visibleAfter;
    recorder.at = at;
    recorder.onUiThread = [&] {
        visibleBefore = dlg.isVisible();
        switch (action) {
        case Action::AbortButton:
            QTest::mouseClick(dlg.abortButton, Qt::LeftButton);
            break;
        case Action::EscapeKey:
            // The key goes to the widget with the keyboard focus, or to the dialog itself if none
            // has it.
            QTest::keyClick(dlg.focusWidget() ? dlg.focusWidget() : &dlg, Qt::Key_Escape);
            break;
        case Action::TitleBarClose:
            dlg.close();
            break;
        }
        visibleAfter = dlg.isVisible();
    };

    const PassResult result = runPass(dlg, picture, recorder);

    QCOMPARE(visibleBefore, std::optional<bool>(true));
    QCOMPARE(visibleAfter, std::optional<bool>(false));  // gone at once, not after the row
    QCOMPARE(result.cancelled, cancelled);
    QCOMPARE(dlg.cancelled(), cancelled);
    QCOMPARE(recorder.reliefPieces, reliefPieces);
    QCOMPARE(recorder.boxFaces, boxFaces);
    QCOMPARE(result.surfaceCount, reliefPieces + boxFaces);
    // Rows are numbered from 0, so the last row reached is one less than the rows shown.
    QCOMPARE(recorder.lastRow, qint64{rowsShown - 1});
    const QString label = dlg.progressLabel->text();
    QVERIFY2(label.startsWith(threeLines(rowsShown, 50, rowsShown * 100, 5000)),
             qPrintable(label));
    QCOMPARE(dlg.progressBar->position(), qint64{rowsShown} * 100);
    QVERIFY(!dlg.isVisible());
}

void PassRunnerTest::errorReachesTheCallerAndHidesTheDialog()
{
    ProgressDialog dlg;
    const Picture picture = gradient(101, 51);
    Recorder failing;
    // Piece 250 lies in row 2. Only rows 0 and 1 were reported, which is why the label shows 2
    // rows and 200 surfaces.
    failing.at = 250;
    failing.throwInstead = true;
    try {
        runPass(dlg, picture, failing);
        QFAIL("the error of the consumer did not reach the caller");
    } catch (const FileError& e) {
        QCOMPARE(e.problemId(), ProblemId::WriteError);
        QCOMPARE(e.path(), std::string("/tmp/out.stl"));
        QCOMPARE(e.systemError().value(), ENOSPC);
    }
    QVERIFY(!dlg.isVisible());
    QVERIFY(dlg.progressLabel->text().startsWith(threeLines(2, 50, 200, 5000)));

    // The same dialog serves the next pass in full.
    Recorder next;
    const PassResult result = runPass(dlg, picture, next);
    QVERIFY(!result.cancelled);
    QCOMPARE(result.surfaceCount, 5000 + kBoxFaces);
    QVERIFY(dlg.progressLabel->text().startsWith(threeLines(50, 50, 5000, 5000)));
    QVERIFY(!dlg.isVisible());
}

void PassRunnerTest::picturesWithoutCells_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<QString>("label");  // empty: the label keeps its text
    // 40 x 1 has no row of cells, so no row is reported and the label keeps its designed text. 1 x
    // 5 has 4 rows of zero cells each, which are still reported.
    QTest::newRow("one pixel high") << 40 << 1 << QString();
    QTest::newRow("one pixel wide") << 1 << 5 << threeLines(4, 4, 0, 0);
}

void PassRunnerTest::picturesWithoutCells()
{
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(QString, label);

    ProgressDialog dlg;
    const QString designed = dlg.progressLabel->text();
    const Picture picture = gradient(width, height);
    Recorder recorder;
    const PassResult result = runPass(dlg, picture, recorder);

    QVERIFY(!result.cancelled);
    QCOMPARE(recorder.reliefPieces, std::int64_t{0});
    // With no relief pieces, every surface counted is a box face.
    QCOMPARE(result.surfaceCount, recorder.boxFaces);
    QCOMPARE(dlg.progressBar->max(), std::int64_t{0});
    QCOMPARE(dlg.progressBar->position(), std::int64_t{0});
    if (label.isEmpty()) {
        QCOMPARE(dlg.progressLabel->text(), designed);
    } else {
        QVERIFY2(dlg.progressLabel->text().startsWith(label),
                 qPrintable(dlg.progressLabel->text()));
        QVERIFY(isDurationLine(dlg.progressLabel->text()));
    }
    QVERIFY(!dlg.isVisible());
}

void PassRunnerTest::thePassRunsOffTheUserInterfaceThread()
{
    ProgressDialog dlg;
    const Picture picture = gradient(21, 11);
    Recorder recorder;
    const std::thread::id uiThread = std::this_thread::get_id();
    std::optional<std::thread::id> consumerThread;
    PassRunner runner;
    std::vector<std::thread::id> rowThreads;
    std::vector<std::int64_t> rows;
    // A direct connection runs the lambda on the thread that emits rowComputed, so rowThreads
    // records which thread reports each row.
    connect(
        &runner, &PassRunner::rowComputed, &runner,
        [&](const RowProgress& progress) {
            rowThreads.push_back(std::this_thread::get_id());
            rows.push_back(progress.rowsDone);
        },
        Qt::DirectConnection);
    runner.run(
        [&](PassObserver& observer) {
            consumerThread = std::this_thread::get_id();
            return computeSurfaces(picture, ReliefSettings{}, recorder, &observer);
        },
        dlg, picture.raster.width(), picture.raster.height());

    QVERIFY(consumerThread.has_value());
    QVERIFY(*consumerThread != uiThread);
    // 21 x 11 gives 10 rows of cells, and every row is reported here whatever the display
    // interval.
    QCOMPARE(rows, (std::vector<std::int64_t>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
    for (const std::thread::id& id : rowThreads)
        QVERIFY(id == *consumerThread);
}

void PassRunnerTest::startReturnsAtOnceAndTheEndIsSignalled_data()
{
    QTest::addColumn<bool>("abortAtOnce");
    QTest::addColumn<bool>("fail");
    QTest::newRow("finished") << false << false;
    QTest::newRow("aborted through the runner in the first row") << true << false;
    QTest::newRow("failed") << false << true;
}

void PassRunnerTest::startReturnsAtOnceAndTheEndIsSignalled()
{
    QFETCH(bool, abortAtOnce);
    QFETCH(bool, fail);

    ProgressDialog dlg;
    const Picture picture = gradient(101, 51);
    Recorder recorder;
    if (fail) {
        recorder.at = 150;
        recorder.throwInstead = true;
    }
    PassRunner runner;
    QSignalSpy finished(&runner, &PassRunner::finished);
    QSignalSpy failed(&runner, &PassRunner::failed);
    if (abortAtOnce)
        connect(
            &runner, &PassRunner::rowComputed, &runner,
            [&runner](const RowProgress&) { runner.abort(); }, Qt::DirectConnection);

    runner.start(passOver(picture, recorder), dlg, picture.raster.width(),
                 picture.raster.height());
    // Nothing has been delivered yet: this thread has not returned to its loop.
    QVERIFY(runner.running());
    QVERIFY(dlg.isVisible());
    QCOMPARE(dlg.progressBar->position(), std::int64_t{0});

    // QTRY_VERIFY spins the event loop, which lets the queued progress and end signals arrive
    // until the runner has stopped or the wait times out.
    QTRY_VERIFY(!runner.running());
    QCOMPARE(finished.count(), fail ? 0 : 1);
    QCOMPARE(failed.count(), fail ? 1 : 0);
    QVERIFY(!dlg.isVisible());
    if (fail) {
        // The failure at piece 150 is in row 1, so only row 0's 100 cells reached the bar.
        QCOMPARE(dlg.progressBar->position(), std::int64_t{100});
        return;
    }
    const auto result = finished.at(0).at(0).value<PassResult>();
    QCOMPARE(result.cancelled, abortAtOnce);
    QCOMPARE(dlg.cancelled(), abortAtOnce);
    // An abort during the first row ends the pass after that row.
    QCOMPARE(recorder.reliefPieces, abortAtOnce ? std::int64_t{100} : std::int64_t{5000});
    QCOMPARE(dlg.progressBar->position(), abortAtOnce ? std::int64_t{100} : std::int64_t{5000});
}

void PassRunnerTest::onePassAtATime()
{
    ProgressDialog dlg;
    const Picture picture = gradient(101, 51);
    Recorder first, second;
    PassRunner runner;
    runner.start(passOver(picture, first), dlg, picture.raster.width(), picture.raster.height());
    // A second start while a pass runs must throw and leave its recorder untouched.
    QVERIFY_THROWS_EXCEPTION(std::logic_error,
                             runner.start(passOver(picture, second), dlg,
                                          picture.raster.width(), picture.raster.height()));
    QTRY_VERIFY(!runner.running());
    QCOMPARE(first.reliefPieces, std::int64_t{5000});
    QCOMPARE(second.reliefPieces + second.boxFaces, std::int64_t{0});

    // A runner that goes while its pass runs stops the pass and waits for it.
    Recorder third;
    {
        // The runner is destroyed at the end of the block while its pass is still running.
        PassRunner leaving;
        leaving.start(passOver(picture, third), dlg, picture.raster.width(),
                      picture.raster.height());
    }
    // At least the first row completes, since a stop takes effect only after the row in progress.
    QVERIFY(third.reliefPieces >= 100);
    QVERIFY(!dlg.isVisible());
}

QTEST_MAIN(PassRunnerTest)
#include "pass_runner_test.moc"
