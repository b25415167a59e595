// The program as the user starts it, on a real display, in English and in
// German: its windows are created, a sample picture is loaded, saved and
// previewed, and a picture of every window is left in the build folder for a
// person to look at.
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QDoubleSpinBox>
#include <QSpinBox>
#include <QCursor>
#include <QDir>
#include <QToolButton>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QScreen>

#include "app/main_window.h"
#include "app/language.h"
#include "app/preview_image.h"
#include "app/program.h"
#include "dialogs/about_dialog.h"
#include "dialogs/progress_dialog.h"
#include "dialogs/tips_window.h"
#include "preview/preview_window.h"
#include "relief/pass.h"
#include "app_test_support.h"

using namespace korvante;
using namespace korvante_test;

namespace {

QString shotPath(const QString& name, const QString& language)
{
    QString path = QStringLiteral(KORVANTE_SCREENSHOT);
    path.replace(QStringLiteral("main-window"), name);
    if (!language.isEmpty())
        path.replace(QStringLiteral(".png"), QLatin1Char('-') + language + QStringLiteral(".png"));
    return path;
}

bool saveShot(QWidget& window, const QString& name, const QString& language)
{
    const QString out = shotPath(name, language);
    QFile::remove(out);
    const bool saved = window.grab().toImage().save(out, "PNG");
    qInfo("screenshot: %s", qPrintable(out));
    return saved;
}

QString samplePicture(const QTemporaryDir& dir)
{
    const QString sample = QStringLiteral(KORVANTE_SOURCE_DIR "/examples/text-plate.bmp");
    if (QFile::exists(sample))
        return sample;
    // A ragged-edged gradient with a dark disc, when no sample is at hand.
    return writeBmp(dir, "sample.bmp", grayPicture(240, 160, [](int x, int y) {
        const int dx = x - 150, dy = y - 80;
        return dx * dx + dy * dy < 50 * 50 ? 20 : 60 + (x + y) % 190;
    }));
}

// The preview window on the screen, once it has drawn.
PreviewWindow& shownPreview()
{
    PreviewWindow* preview = nullptr;
    for (QWidget* top : QApplication::topLevelWidgets())
        if (auto* p = qobject_cast<PreviewWindow*>(top); p && p->isVisible())
            preview = p;
    if (!preview)
        qFatal("no preview is shown");
    if (!QTest::qWaitForWindowExposed(preview))
        qFatal("the preview is not exposed");
    QTest::qWait(200);
    return *preview;
}

// The windows a user meets, each saved as a picture whose name ends in
// language ("" for English): the main window with a picture and after a
// save, larger, the About box, the progress dialog of a pass and the preview.
void shootWindows(const QString& language)
{
    clearSettings();
    Program program;
    MainWindow& w = *program.mainWindow;
    FakeDialogs dialogs;
    w.setUserDialogs(&dialogs);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));

    QTemporaryDir dir;
    const QString sample = samplePicture(dir);
    // The pointer of a fresh display sits mid-screen; keep its hints out.
    QCursor::setPos(0, 0);
    QVERIFY(w.loadPicture(sample));
    QTest::qWait(200);
    QVERIFY(w.statusText().contains(QDir::toNativeSeparators(sample)));
    QVERIFY(w.readout(MainWindow::Readout::Surfaces) != QStringLiteral("-"));
    QVERIFY(child<PreviewImage>(w, "pictureView")->width() > 100);
    const QImage shot = w.grab().toImage();
    QCOMPARE(shot.size(), w.size() * shot.devicePixelRatio());
    QVERIFY(saveShot(w, QStringLiteral("main-window"), language));

    // A save with optimisation: the longest status line there is.
    QTest::mouseClick(child<QCheckBox>(w, "mergeFlatRunsCheck"), Qt::LeftButton);
    dialogs.saveAnswer = SaveChoice{dir.filePath(QStringLiteral("a-long-name-for-the-saved-relief.stl")), 3};
    w.calculateAndSave();
    QTest::qWait(100);
    QVERIFY2(dialogs.errors.isEmpty(), qPrintable(dialogs.errors.join('\n')));
    QVERIFY(saveShot(w, QStringLiteral("main-window-saved"), language));

    // The other drawing of the box: the relief standing on it, dark low.
    QTest::mouseClick(child<QCheckBox>(w, "embossedCheck"), Qt::LeftButton);
    QTest::mouseClick(child<QToolButton>(w, "darkLowButton"), Qt::LeftButton);
    QTest::qWait(100);
    QVERIFY(saveShot(w, QStringLiteral("main-window-embossed"), language));
    w.resize(900, 760);
    QTest::qWait(100);
    QVERIFY(saveShot(w, QStringLiteral("main-window-large"), language));

    // A prepared picture at the first-start size, the least size and maximised.
    w.resize(533, 611);
    child<QComboBox>(w, "resampleCombo")->setCurrentIndex(int(Resampling::LargestSide));
    child<QSpinBox>(w, "maxSideSpin")->setValue(120);
    child<QDoubleSpinBox>(w, "smoothSpin")->setValue(1.5);
    child<QDoubleSpinBox>(w, "gammaSpin")->setValue(1.4);
    QTRY_VERIFY(w.document().preparedState() == PreparedState::Ready);
    QTest::qWait(100);
    QVERIFY(saveShot(w, QStringLiteral("main-window-prepared"), language));
    w.resize(w.minimumSizeHint());
    QTest::qWait(100);
    QVERIFY(saveShot(w, QStringLiteral("main-window-prepared-small"), language));
    // The display has no window manager to maximise it: as large as the screen.
    w.resize(w.screen()->availableGeometry().size());
    QTest::qWait(200);
    QVERIFY(saveShot(w, QStringLiteral("main-window-prepared-maximised"), language));
    w.resize(533, 611);

    // The lithophane of the prepared picture: its group, the backlit view
    // and the plate in the preview.
    child<QCheckBox>(w, "lithophaneCheck")->setChecked(true);
    QTRY_VERIFY(w.readout(MainWindow::Readout::PlateSize).contains(QLatin1Char('x')));
    QTest::qWait(100);
    QVERIFY(saveShot(w, QStringLiteral("main-window-lithophane"), language));
    w.resize(w.minimumSizeHint());
    QTest::qWait(100);
    QVERIFY(saveShot(w, QStringLiteral("main-window-lithophane-small"), language));
    w.resize(w.screen()->availableGeometry().size());
    QTest::qWait(200);
    QVERIFY(saveShot(w, QStringLiteral("main-window-lithophane-maximised"), language));
    w.resize(533, 611);
    w.showBacklitView();
    QVERIFY(w.backlitView() && QTest::qWaitForWindowExposed(w.backlitView()));
    QVERIFY(saveShot(*w.backlitView(), QStringLiteral("backlit"), language));
    w.backlitView()->close();
    w.showPreview();
    QVERIFY(saveShot(shownPreview(), QStringLiteral("preview-lithophane"), language));
    shownPreview().close();
    child<QCheckBox>(w, "lithophaneCheck")->setChecked(false);

    program.aboutDialog->show();
    QVERIFY(QTest::qWaitForWindowExposed(program.aboutDialog.get()));
    QVERIFY(saveShot(*program.aboutDialog, QStringLiteral("about"), language));
    program.aboutDialog->hide();
    program.tipsWindow->show();
    QVERIFY(QTest::qWaitForWindowExposed(program.tipsWindow.get()));
    QVERIFY(saveShot(*program.tipsWindow, QStringLiteral("tips"), language));
    program.tipsWindow->hide();

    ProgressDialog& progress = *program.progressDialog;
    progress.beginPass(3001, 2001);
    // rows done and in all, cells done and in all, surfaces, seconds
    const RowProgress row{1234, 2000, 3702000, 6000000, 0, 75};
    progress.rowDone(row);
    QVERIFY(QTest::qWaitForWindowExposed(&progress));
    QVERIFY(saveShot(progress, QStringLiteral("progress"), language));
    progress.hide();

    w.showPreview();
    QVERIFY(saveShot(shownPreview(), QStringLiteral("preview"), language));
    shownPreview().close();
    w.close();
}

}  // namespace

class ScreenshotTest : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        if (QGuiApplication::platformName() == QLatin1String("offscreen"))
            QSKIP("no display; run the suite under xvfb-run (./test)");
    }

    void englishWindows() { shootWindows(QString()); }

    // Last: the catalogue stays installed. German captions are longer; the
    // pictures show whether they still fit.
    void germanWindows()
    {
        QVERIFY(installTranslation(*QCoreApplication::instance(), "de", {KORVANTE_LANGUAGES_DIR}));
        shootWindows(QStringLiteral("de"));
    }
};

int main(int argc, char* argv[])
{
    // Without a display the test skips instead of failing to start.
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ScreenshotTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "screenshot_test.moc"
