// The program as the user starts it, on a real display: its windows are
// created, a sample picture is loaded, and a picture of the main window is
// left in the build folder for a person to look at.
#include <QCheckBox>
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
#include "dialogs/tips_window.h"
#include "app_test_support.h"

using namespace korvante;
using namespace korvante_test;

class ScreenshotTest : public QObject {
    Q_OBJECT

private slots:
    void mainWindowWithASamplePicture()
    {
        if (QGuiApplication::platformName() == QLatin1String("offscreen"))
            QSKIP("no display; run the suite under xvfb-run (./test)");
        clearSettings();
        Program program;
        MainWindow& w = *program.mainWindow;
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));

        QString sample = QStringLiteral(KORVANTE_SOURCE_DIR "/examples/text-plate.bmp");
        QTemporaryDir dir;
        if (!QFile::exists(sample)) {
            // A ragged-edged gradient with a dark disc, when no sample is at hand.
            sample = writeBmp(dir, "sample.bmp", grayPicture(240, 160, [](int x, int y) {
                const int dx = x - 150, dy = y - 80;
                return dx * dx + dy * dy < 50 * 50 ? 20 : 60 + (x + y) % 190;
            }));
        }
        // The pointer of a fresh display sits mid-screen; keep its hints out.
        QCursor::setPos(0, 0);
        QVERIFY(w.loadPicture(sample));
        QTest::qWait(200);
        QVERIFY(w.statusText().contains(QDir::toNativeSeparators(sample)));
        QVERIFY(w.readout(MainWindow::Readout::Surfaces) != QStringLiteral("-"));
        QVERIFY(child<PreviewImage>(w, "pictureView")->width() > 100);

        const QImage shot = w.grab().toImage();
        QCOMPARE(shot.size(), w.size() * shot.devicePixelRatio());
        const QString out = QStringLiteral(KORVANTE_SCREENSHOT);
        QFile::remove(out);
        QVERIFY(shot.save(out, "PNG"));
        QVERIFY(QFile::exists(out));
        qInfo("screenshot: %s", qPrintable(out));

        // The other drawing of the box: the relief standing on it, dark low.
        QTest::mouseClick(child<QCheckBox>(w, "embossedCheck"), Qt::LeftButton);
        QTest::mouseClick(child<QToolButton>(w, "darkLowButton"), Qt::LeftButton);
        QTest::qWait(100);
        const QString embossed = QStringLiteral(KORVANTE_SCREENSHOT).replace(".png", "-embossed.png");
        QVERIFY(w.grab().toImage().save(embossed, "PNG"));

        program.aboutDialog->show();
        QVERIFY(QTest::qWaitForWindowExposed(program.aboutDialog.get()));
        const QString about = QStringLiteral(KORVANTE_SCREENSHOT).replace("main-window", "about");
        QVERIFY(program.aboutDialog->grab().toImage().save(about, "PNG"));
        program.aboutDialog->hide();
        program.tipsWindow->show();
        QVERIFY(QTest::qWaitForWindowExposed(program.tipsWindow.get()));
        const QString tips = QStringLiteral(KORVANTE_SCREENSHOT).replace("main-window", "tips");
        QVERIFY(program.tipsWindow->grab().toImage().save(tips, "PNG"));
        program.tipsWindow->hide();
        w.close();
    }

    // Last: the catalogue stays installed. German captions are longer; the
    // picture shows whether they still fit.
    void germanMainWindow()
    {
        if (QGuiApplication::platformName() == QLatin1String("offscreen"))
            QSKIP("no display; run the suite under xvfb-run (./test)");
        clearSettings();
        QVERIFY(installTranslation(*QCoreApplication::instance(), "de", {KORVANTE_LANGUAGES_DIR}));
        Program program;
        MainWindow& w = *program.mainWindow;
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QCursor::setPos(0, 0);
        QTest::qWait(100);
        QCOMPARE(child<QMenu>(w, "fileMenu")->title(), QStringLiteral("&Datei"));
        const QString out = QStringLiteral(KORVANTE_SCREENSHOT).replace(".png", "-de.png");
        QVERIFY(w.grab().toImage().save(out, "PNG"));
        w.close();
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
