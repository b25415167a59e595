// picture intake in the window: statistics, picture type, the edge hint and
// the edge colour buttons, and a failed load that changes nothing.
#include <sys/stat.h>

#include <QAction>
#include <QBuffer>
#include <QCheckBox>
#include <QFile>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <memory>

#include "app/main_window.h"
#include "app/open_picture_dialog.h"
#include "app/preview_image.h"
#include "app/speed_button_group.h"
#include "app_test_support.h"

using namespace korvante;
using namespace korvante_test;

// Qt Test runs each private slot as one test function. A slot with a matching _data slot runs once
// per row, and QFETCH reads that row's columns. Most functions build their own MainWindow, show
// it, and write the picture into a QTemporaryDir, so no state passes between them except through
// settings.
class IntakeTest : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls init before every test function and before each of its data rows, so every
    // case starts after clearSettings.
    void init() { clearSettings(); }

    // Each row is a 5×4 picture. For "grayscale", 20 + x*10 + y with x in 0..4 and y in 0..3 runs
    // from 20 to 20+40+3 = 63, and every (x, y) pair gives a different value, so there are 20
    // levels. Only exactly 0 and 255 count as black/white, which is why the 0/254 row is still
    // "Grayscale".
    void statisticsAndType_data()
    {
        QTest::addColumn<QImage>("picture");
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("minZ");
        QTest::addColumn<QString>("maxZ");
        QTest::addColumn<QString>("levels");
        QTest::newRow("grayscale") << grayPicture(5, 4, [](int x, int y) { return 20 + x * 10 + y; }) << "Grayscale"
                                   << "20" << "63" << "20";
        QTest::newRow("black and white") << grayPicture(5, 4, [](int x, int) { return x % 2 ? 255 : 0; })
                                         << "Black/white" << "0" << "255" << "2";
        QTest::newRow("0 and 254 is gray") << grayPicture(5, 4, [](int x, int) { return x % 2 ? 254 : 0; })
                                           << "Grayscale" << "0" << "254" << "2";
        QTest::newRow("one gray") << grayPicture(5, 4, [](int, int) { return 77; }) << "Grayscale" << "77" << "77"
                                  << "1";
        // All pixels are 128 except one pure red one. The expected minimum of 85 equals
        // (255+0+0)/3, not the 87 that Qt's qGray weighting gives for that red, and the level
        // count of 2 counts the red pixel as one more level.
        QImage colour = grayPicture(5, 4, [](int, int) { return 128; });
        colour.setPixel(3, 2, qRgb(255, 0, 0));
        QTest::newRow("one colour pixel") << colour << "Color image" << "85" << "128" << "2";
    }

    // Writes the row's picture as a BMP, loads it, and checks every readout, the status text, the
    // preview tooltip, the aspect ratio, the enabled commands and the recent-files list.
    void statisticsAndType()
    {
        QFETCH(QImage, picture);
        QFETCH(QString, type);
        QFETCH(QString, minZ);
        QFETCH(QString, maxZ);
        QFETCH(QString, levels);
        QTemporaryDir dir;
        const QString path = writeBmp(dir, "p.bmp", picture);
        MainWindow w;
        w.show();
        QVERIFY(w.loadPicture(path));
        QCOMPARE(w.readout(MainWindow::Readout::PictureType), type);
        QCOMPARE(w.readout(MainWindow::Readout::MinGray), minZ);
        QCOMPARE(w.readout(MainWindow::Readout::MaxGray), maxZ);
        QCOMPARE(w.readout(MainWindow::Readout::GrayLevels), levels);
        // For 8-bit pictures the level range text is fixed, and the elevation and scale readouts
        // stay empty; only grid files fill those in.
        QCOMPARE(w.readout(MainWindow::Readout::LevelRange), QStringLiteral("(0 black, 255 white)"));
        QCOMPARE(w.readout(MainWindow::Readout::Elevation), QString());
        QCOMPARE(w.readout(MainWindow::Readout::Scale), QString());
        QCOMPARE(w.readout(MainWindow::Readout::PictureWidth), QString::number(picture.width()));
        QCOMPARE(w.readout(MainWindow::Readout::PictureHeight), QString::number(picture.height()));
        // The pixel count is padded with spaces on the right to 14 characters. For 5×4, that is
        // "20" followed by 12 spaces.
        QCOMPARE(w.readout(MainWindow::Readout::PixelCount), QString::number(picture.width() * picture.height()).leftJustified(14));
        // The colour notice is replaced by the load notice once loading ends.
        QCOMPARE(w.statusText(), QStringLiteral("File %1 loaded").arg(path));
        QVERIFY(child<PreviewImage>(w, "pictureView")->toolTip().startsWith(QStringLiteral("Preview grayscale image\n")));
        QVERIFY(child<PreviewImage>(w, "pictureView")->toolTip().endsWith(path));
        // For the 5×4 rows this is 5/4 = 1.25.
        QCOMPARE(w.document().aspectRatio(), double(picture.width()) / picture.height());
        // The recent-files menu is checked through its menuAction, so all three entries can be
        // tested as QActions in one loop.
        for (QAction* a : {child<QAction>(w, "saveAction"), child<QAction>(w, "previewAction"), child<QMenu>(w, "recentMenu")->menuAction()})
            QVERIFY(a->isEnabled());
        QVERIFY(child<QToolButton>(w, "darkEdgeButton")->isEnabled());
        QVERIFY(child<QToolButton>(w, "brightEdgeButton")->isEnabled());
        // Exactly one entry, because init cleared settings before the load.
        QCOMPARE(w.recentFiles(), QStringList{path});
    }

    // Files of more levels than a byte holds open as pictures do; their
    // statistics are in their own levels.
    void heightFilesOpen_data()
    {
        // Each row gives raw file bytes and a file name. The name's extension is part of the
        // input, since the test writes the content under that name before loading it.
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("minZ");
        QTest::addColumn<QString>("maxZ");
        QTest::addColumn<QString>("levels");
        QTest::addColumn<QString>("levelRange");
        QTest::addColumn<QString>("elevation");
        QTest::addColumn<QString>("scale");
        // Three cells of 5 m are 10 m between the outer centres: 50 mm for
        // them (the default width) is 1:200.
        QTest::newRow("ESRI ASCII grid")
            << "terrain.asc" << QByteArray("ncols 3\nnrows 2\ncellsize 5\n1 2 3\n4 5 6\n") << "0"
            << "65535" << "6" << "(0 lowest, 65535 highest)" << "1 – 6" << "1:200";
        // Here the -9999 cell is no-data. It is left out of the statistics, which gives 5 levels
        // (1, 3, 4, 5, 6.5) and an elevation of "1 – 6.5". With a cellsize of 5000, the outer
        // centres are 10,000 m apart; over 50 mm that is 10,000 / 0.05 = 1:200,000.
        QTest::newRow("ESRI ASCII grid with no-data")
            << "holes.asc"
            << QByteArray("ncols 3\nnrows 2\ncellsize 5000\nNODATA_value -9999\n1 -9999 3\n4 5 6.5\n")
            << "0" << "65534" << "5" << "(0 lowest, 65534 highest)" << "1 – 6.5" << "1:200,000";
        // A 3×2 16-bit picture whose values are 1000 + 7001*i for i = 0..5, which gives 1000 up to
        // 1000 + 35005 = 36005 in six distinct levels.
        QImage wide(3, 2, QImage::Format_Grayscale16);
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 3; ++x)
                reinterpret_cast<quint16*>(wide.scanLine(y))[x] = static_cast<quint16>(1000 + 7001 * (x + 3 * y));
        // The picture is encoded to PNG in memory through a QBuffer, so this row carries file
        // bytes just like the grid rows.
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        wide.save(&buffer, "PNG");
        // A PNG has no cell size, so the elevation and scale stay empty. Its level range is named
        // black/white instead of lowest/highest.
        QTest::newRow("16-bit PNG") << "wide.png" << png << "1000" << "36005" << "6"
                                    << "(0 black, 65535 white)" << "" << "";
    }

    void heightFilesOpen()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, content);
        QFETCH(QString, minZ);
        QFETCH(QString, maxZ);
        QFETCH(QString, levels);
        QFETCH(QString, levelRange);
        QFETCH(QString, elevation);
        QFETCH(QString, scale);
        QTemporaryDir dir;
        const QString path = dir.filePath(name);
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // The write is checked against the full length, so a short write fails here and not later
        // as a confusing load result.
        QCOMPARE(file.write(content), content.size());
        file.close();
        MainWindow w;
        w.show();
        QVERIFY(w.loadPicture(path));
        QCOMPARE(w.readout(MainWindow::Readout::MinGray), minZ);
        QCOMPARE(w.readout(MainWindow::Readout::MaxGray), maxZ);
        QCOMPARE(w.readout(MainWindow::Readout::GrayLevels), levels);
        QCOMPARE(w.readout(MainWindow::Readout::LevelRange), levelRange);
        QCOMPARE(w.readout(MainWindow::Readout::Elevation), elevation);
        QCOMPARE(w.readout(MainWindow::Readout::Scale), scale);
        // All three rows are 3 cells wide, so the width readout is the same for each.
        QCOMPARE(w.readout(MainWindow::Readout::PictureWidth), QStringLiteral("3"));
        QCOMPARE(w.statusText(), QStringLiteral("File %1 loaded").arg(path));
        QVERIFY(child<QAction>(w, "saveAction")->isEnabled());
    }

    // A 2×2 checkerboard is shown much larger than its size. If the view smoothed while scaling,
    // the pixels at the borders between black and white cells would take in-between grays.
    void grayPictureIsShownWithoutSmoothing()
    {
        QTemporaryDir dir;
        MainWindow w;
        w.show();
        QVERIFY(w.loadPicture(writeBmp(dir, "chess.bmp", grayPicture(2, 2, [](int x, int y) { return (x + y) % 2 ? 255 : 0; }))));
        const QImage shown = child<PreviewImage>(w, "pictureView")->grab().toImage();
        // The grab must be magnified. A grab only 2 pixels wide would pass the pixel check without
        // testing any scaling.
        QVERIFY(shown.width() > 50);
        for (int y = 0; y < shown.height(); ++y)
            for (int x = 0; x < shown.width(); ++x) {
                const int g = qGray(shown.pixel(x, y));
                // Every grabbed pixel must be exactly black or exactly white, and the message
                // names the first stray gray and where it is.
                QVERIFY2(g == 0 || g == 255, qPrintable(QString("gray %1 at %2,%3").arg(g).arg(x).arg(y)));
            }
    }

    // The hint shows whenever the document wants an edge colour; the button
    // of a frame already uniform is down, the bright one where both are.
    void edgeHintAndButtonsAfterLoad_data()
    {
        // The cube column sets the closed-box check before the load. darkDown and brightDown are
        // the expected button states right after the load. A single-gray picture has a frame that
        // is uniform at both extremes, and it expects only the bright button down.
        QTest::addColumn<QImage>("picture");
        QTest::addColumn<bool>("cube");
        QTest::addColumn<bool>("darkDown");
        QTest::addColumn<bool>("brightDown");
        QTest::newRow("ragged edge with box") << raggedEdgePicture() << true << false << false;
        QTest::newRow("ragged edge without box") << raggedEdgePicture() << false << false << false;
        QTest::newRow("darkest frame") << uniformFramePicture(0, 50) << true << true << false;
        QTest::newRow("brightest frame") << uniformFramePicture(255, 50) << true << false << true;
        QTest::newRow("one gray") << grayPicture(4, 4, [](int, int) { return 99; }) << true << false << true;
    }

    void edgeHintAndButtonsAfterLoad()
    {
        QFETCH(QImage, picture);
        QFETCH(bool, cube);
        QFETCH(bool, darkDown);
        QFETCH(bool, brightDown);
        QTemporaryDir dir;
        MainWindow w;
        w.show();
        // This is set before the load, so the load already sees the box setting when it decides on
        // the hint and the buttons.
        child<QCheckBox>(w, "closedBoxCheck")->setChecked(cube);
        QVERIFY(w.loadPicture(writeBmp(dir, "edge.bmp", picture)));
        // The hint label is compared with the document's own wantsEdgeColour and not with a fixed
        // value, so the window only has to mirror the document for each row.
        QCOMPARE(!child<QLabel>(w, "edgeHintLabel")->isHidden(), w.document().wantsEdgeColour());
        QCOMPARE(child<QToolButton>(w, "darkEdgeButton")->isChecked(), darkDown);
        QCOMPARE(child<QToolButton>(w, "brightEdgeButton")->isChecked(), brightDown);
        // Right after a load the group allows all buttons up; see
        // downButtonMayBeReleasedRightAfterALoad for what changes once a button is used.
        QVERIFY(child<SpeedButtonGroup>(w, "edgeButtons")->allowAllUp());
    }

    // With the window's starting box setting, a ragged picture shows the hint. Each click on the
    // box check flips it, and the hint hides and shows again without a reload.
    void hintFollowsTheBox()
    {
        QTemporaryDir dir;
        MainWindow w;
        w.show();
        QVERIFY(w.loadPicture(writeBmp(dir, "ragged.bmp", raggedEdgePicture())));
        QVERIFY(!child<QLabel>(w, "edgeHintLabel")->isHidden());
        QTest::mouseClick(child<QCheckBox>(w, "closedBoxCheck"), Qt::LeftButton);
        QVERIFY(child<QLabel>(w, "edgeHintLabel")->isHidden());
        QTest::mouseClick(child<QCheckBox>(w, "closedBoxCheck"), Qt::LeftButton);
        QVERIFY(!child<QLabel>(w, "edgeHintLabel")->isHidden());
    }

    // Pressing an edge button repaints the picture's frame with the picture's darkest or brightest
    // gray. The test then checks the buttons, the document, the hint, the status text, the
    // repainted preview pixels and the surface count.
    void edgeColourButtonsPaintTheFrame()
    {
        QTemporaryDir dir;
        MainWindow w;
        w.show();
        QVERIFY(w.loadPicture(writeBmp(dir, "ragged.bmp", raggedEdgePicture())));
        QCOMPARE(w.readout(MainWindow::Readout::MinGray), QStringLiteral("10"));
        // The surface count before any painting is kept, so the count after the bright frame can
        // be shown to differ.
        const QString count = w.readout(MainWindow::Readout::Surfaces);

        QTest::mouseClick(child<QToolButton>(w, "darkEdgeButton"), Qt::LeftButton);
        QVERIFY(child<QToolButton>(w, "darkEdgeButton")->isChecked());
        QVERIFY(!child<QToolButton>(w, "brightEdgeButton")->isChecked());
        QVERIFY(w.document().frameIsUniform(false));
        QVERIFY(child<QLabel>(w, "edgeHintLabel")->isHidden());
        QCOMPARE(w.statusText(), QStringLiteral("Edgecolor changed"));
        // The dark frame takes the minimum gray read just above, 10, at both pixels that are
        // checked.
        QCOMPARE(qGray(child<PreviewImage>(w, "pictureView")->picture().pixel(0, 0)), 10);
        QCOMPARE(qGray(child<PreviewImage>(w, "pictureView")->picture().pixel(11, 8)), 10);

        QTest::mouseClick(child<QToolButton>(w, "brightEdgeButton"), Qt::LeftButton);
        QVERIFY(child<QToolButton>(w, "brightEdgeButton")->isChecked());
        QVERIFY(!child<QToolButton>(w, "darkEdgeButton")->isChecked());
        QVERIFY(w.document().frameIsUniform(true));
        // The bright frame takes the maximum gray read from the window, not a fixed 255.
        const int maxGray = w.readout(MainWindow::Readout::MaxGray).toInt();
        QCOMPARE(qGray(child<PreviewImage>(w, "pictureView")->picture().pixel(5, 0)), maxGray);
        // The painted frame reaches the figures (inner walls, see the document's test).
        QCOMPARE(w.readout(MainWindow::Readout::Surfaces), QString::number(w.document().figures()->surfaces));
        QVERIFY(w.readout(MainWindow::Readout::Surfaces) != count);

        // Once a button was used, clicking the down one keeps it down.
        QTest::mouseClick(child<QToolButton>(w, "brightEdgeButton"), Qt::LeftButton);
        QVERIFY(child<QToolButton>(w, "brightEdgeButton")->isChecked());
    }

    // After a load that pressed a button, one click on it may release it. That first release turns
    // allowAllUp off, so of the next two clicks the first presses the button and the second leaves
    // it down.
    void downButtonMayBeReleasedRightAfterALoad()
    {
        QTemporaryDir dir;
        MainWindow w;
        w.show();
        QVERIFY(w.loadPicture(writeBmp(dir, "framed.bmp", uniformFramePicture(0, 50))));
        QVERIFY(child<QToolButton>(w, "darkEdgeButton")->isChecked());
        QTest::mouseClick(child<QToolButton>(w, "darkEdgeButton"), Qt::LeftButton);
        QVERIFY(!child<QToolButton>(w, "darkEdgeButton")->isChecked());
        QVERIFY(!child<SpeedButtonGroup>(w, "edgeButtons")->allowAllUp());
        QTest::mouseClick(child<QToolButton>(w, "darkEdgeButton"), Qt::LeftButton);
        QTest::mouseClick(child<QToolButton>(w, "darkEdgeButton"), Qt::LeftButton);
        QVERIFY(child<QToolButton>(w, "darkEdgeButton")->isChecked());
    }

    // The blink timer runs from the moment the window is shown, even before any picture is loaded.
    // The test calls blinkEdgeHint directly instead of waiting for the one-second ticks.
    void hintBlinksRedAndGrayWhileShown()
    {
        QTemporaryDir dir;
        MainWindow w;
        w.show();
        QCOMPARE(child<QTimer>(w, "blinkTimer")->interval(), 1000);
        QVERIFY(child<QTimer>(w, "blinkTimer")->isActive());
        QVERIFY(w.loadPicture(writeBmp(dir, "ragged.bmp", raggedEdgePicture())));
        auto colour = [&] { return child<QLabel>(w, "edgeHintLabel")->palette().color(QPalette::WindowText); };
        // A hint that has just appeared starts red, and each blink alternates between red and
        // gray.
        QCOMPARE(colour(), QColor(255, 0, 0));
        w.blinkEdgeHint();
        QCOMPARE(colour(), QColor(128, 128, 128));
        w.blinkEdgeHint();
        QCOMPARE(colour(), QColor(255, 0, 0));
        // This third blink would leave the hint gray. The box is then unchecked, which hides the
        // hint, and after one more blink it is still gray and has not gone back to red.
        w.blinkEdgeHint();
        child<QCheckBox>(w, "closedBoxCheck")->setChecked(false);
        QVERIFY(child<QLabel>(w, "edgeHintLabel")->isHidden());
        w.blinkEdgeHint();
        QCOMPARE(colour(), QColor(128, 128, 128));
    }

    // Three ways a load can fail: text under a .bmp name, a BMP cut off after a few header bytes,
    // and a file that is never created.
    void failedLoadKeepsThePreviousPicture_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("name");
        QTest::newRow("not a picture") << QByteArray("this is text, not a bitmap\n") << "broken.bmp";
        QTest::newRow("truncated bitmap") << QByteArray("BM\x36\x00\x00\x00\x00\x00", 8) << "cut.bmp";
        QTest::newRow("missing file") << QByteArray() << "gone.bmp";
    }

    void failedLoadKeepsThePreviousPicture()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, name);
        QTemporaryDir dir;
        // A good picture is loaded first, so the failed load has a state it must leave alone.
        const QString good = writeBmp(dir, "good.bmp", uniformFramePicture(0, 50));
        const QString bad = dir.filePath(name);
        // An empty content stands for the "missing file" row: nothing is written, so the bad path
        // does not exist.
        if (!content.isEmpty()) {
            QFile f(bad);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(content);
        }
        // Error messages are collected in dialogs.errors instead of being shown, so the test can
        // count them and read their text.
        FakeDialogs dialogs;
        MainWindow w;
        w.setUserDialogs(&dialogs);
        w.show();
        QVERIFY(w.loadPicture(good));
        // A snapshot of every readout that a load rewrites, plus the status text, compared as one
        // list after the failure.
        const QStringList before{w.readout(MainWindow::Readout::PictureWidth), w.readout(MainWindow::Readout::PictureHeight), w.readout(MainWindow::Readout::PixelCount),
                                 w.readout(MainWindow::Readout::GrayLevels), w.readout(MainWindow::Readout::PictureType), w.readout(MainWindow::Readout::Surfaces),
                                 w.fileSizeReadout(FormatId::Iges), w.readout(MainWindow::Readout::ReliefHeight), w.statusText()};
        const QImage shown = child<PreviewImage>(w, "pictureView")->picture();

        QVERIFY(!w.loadPicture(bad));
        // Exactly one error is reported, and it names the bad file.
        QCOMPARE(dialogs.errors.size(), 1);
        QVERIFY2(dialogs.errors.first().contains(name), qPrintable(dialogs.errors.first()));

        const QStringList after{w.readout(MainWindow::Readout::PictureWidth), w.readout(MainWindow::Readout::PictureHeight), w.readout(MainWindow::Readout::PixelCount),
                                w.readout(MainWindow::Readout::GrayLevels), w.readout(MainWindow::Readout::PictureType), w.readout(MainWindow::Readout::Surfaces),
                                w.fileSizeReadout(FormatId::Iges), w.readout(MainWindow::Readout::ReliefHeight), w.statusText()};
        QCOMPARE(after, before);
        QCOMPARE(w.document().fileName(), good);
        // The document still holds the good picture, whose width is 8.
        QCOMPARE(w.document().picture().raster.width(), 8);
        QCOMPARE(child<PreviewImage>(w, "pictureView")->picture(), shown);
        QCOMPARE(w.recentFiles(), QStringList{good});
        QVERIFY(child<QAction>(w, "saveAction")->isEnabled());
        QVERIFY(child<QToolButton>(w, "darkEdgeButton")->isChecked());
        // No override cursor is left set after the failure.
        QVERIFY(QGuiApplication::overrideCursor() == nullptr);
    }

    // The real dialog: its title, its filters and the preview of the file
    // under the cursor.
    void openDialogHasItsFiltersAndAPreview()
    {
        QTemporaryDir dir;
        const QString path = writeBmp(dir, "choice.bmp", uniformFramePicture(0, 90));
        // A null parent gives a top-level dialog. The unique_ptr owns it and deletes it when the
        // test ends.
        const std::unique_ptr<QFileDialog> dialog = makeOpenPictureDialog(nullptr);
        QCOMPARE(dialog->windowTitle(), QStringLiteral("Open image"));
        QCOMPARE(dialog->nameFilters(),
                 (QStringList{"Images and grids (*.bmp *.jpg *.jpeg *.png *.tif *.tiff *.asc)", "Bitmaps (*.bmp)",
                              "Jpeg (*.jpg *.jpeg)", "PNG (*.png)", "TIFF and GeoTIFF (*.tif *.tiff)",
                              "ESRI ASCII grids (*.asc)", "All (*.*)"}));
        QCOMPARE(dialog->fileMode(), QFileDialog::ExistingFile);
        // The preview counts as shown when any label inside the dialog holds a non-null pixmap.
        const auto previewShown = [&dialog] {
            for (QLabel* label : dialog->findChildren<QLabel*>())
                if (!label->pixmap().isNull())
                    return true;
            return false;
        };
        QVERIFY(!previewShown());
        // Emitting currentChanged by hand stands in for the cursor moving onto a file, with no
        // user interaction.
        emit dialog->currentChanged(path);
        QVERIFY(previewShown());
        // Moving to a path that does not exist clears the preview again.
        emit dialog->currentChanged(dir.filePath("not-there.bmp"));
        QVERIFY(!previewShown());
    }

    void openDialogStartsInTheFolderItIsGiven()
    {
        QTemporaryDir dir;
        const std::unique_ptr<QFileDialog> there = makeOpenPictureDialog(nullptr, dir.path());
        // Both sides are canonicalised, so a temporary path reached through a symlink still
        // compares equal.
        QCOMPARE(QDir(there->directory()).canonicalPath(), QDir(dir.path()).canonicalPath());
        // A folder that is gone is not asked for: the dialog starts where Qt
        // would start it anyway.
        const std::unique_ptr<QFileDialog> gone = makeOpenPictureDialog(nullptr, dir.filePath("gone"));
        // Only the start folder's existence is checked, not which folder it is.
        QVERIFY(gone->directory().exists());
    }

    void openCommandLoadsTheChoice_data()
    {
        QTest::addColumn<bool>("accept");
        QTest::newRow("chosen") << true;
        QTest::newRow("cancelled") << false;
    }

    // The open command asks the dialogs for a path exactly once. An empty answer means cancel:
    // nothing is loaded, save stays disabled, and no error is reported.
    void openCommandLoadsTheChoice()
    {
        QFETCH(bool, accept);
        QTemporaryDir dir;
        const QString path = writeBmp(dir, "choice.bmp", uniformFramePicture(0, 90));
        FakeDialogs dialogs;
        if (accept)
            dialogs.openAnswer = path;
        MainWindow w;
        w.setUserDialogs(&dialogs);
        w.show();
        child<QAction>(w, "openAction")->trigger();
        QCOMPARE(dialogs.openAsked, 1);
        QCOMPARE(w.document().picture().loaded(), accept);
        QCOMPARE(w.document().fileName(), accept ? path : QString());
        QCOMPARE(child<QAction>(w, "saveAction")->isEnabled(), accept);
        QVERIFY(dialogs.errors.isEmpty());
    }

    // When the very first load fails, the window reports one error, keeps its commands disabled,
    // shows "-" for the width and adds nothing to the recent files.
    void failedFirstLoadLeavesCommandsDisabled()
    {
        FakeDialogs dialogs;
        MainWindow w;
        w.setUserDialogs(&dialogs);
        w.show();
        QVERIFY(!w.loadPicture(QStringLiteral("/nonexistent/folder/picture.bmp")));
        QCOMPARE(dialogs.errors.size(), 1);
        QVERIFY(dialogs.errors.first().contains("picture.bmp"));
        QVERIFY(!child<QAction>(w, "saveAction")->isEnabled());
        QVERIFY(!child<QAction>(w, "previewAction")->isEnabled());
        QVERIFY(!child<QToolButton>(w, "darkEdgeButton")->isEnabled());
        QVERIFY(!w.document().picture().loaded());
        QCOMPARE(w.readout(MainWindow::Readout::PictureWidth), QStringLiteral("-"));
        QVERIFY(w.recentFiles().isEmpty());
    }

    // A FIFO (e.g. from the recent-files list) would wait for a writer
    // forever: the window refuses it at once and says why.
    void aFifoIsRefusedWithoutWaiting()
    {
        // The FIFO is given a .png name, so its extension alone would let it through. mkfifo
        // returns 0 on success. Opening a FIFO for reading blocks until a writer appears, so
        // loadPicture must refuse it before reading from it.
        QTemporaryDir dir;
        const QString fifo = dir.filePath(QStringLiteral("picture.png"));
        QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
        FakeDialogs dialogs;
        MainWindow w;
        w.setUserDialogs(&dialogs);
        QVERIFY(!w.loadPicture(fifo));
        QCOMPARE(dialogs.errors.size(), 1);
        QVERIFY2(dialogs.errors.first().contains(QStringLiteral("not a regular file")),
                 qPrintable(dialogs.errors.first()));
        // The refused FIFO leaves no picture loaded.
        QVERIFY(!w.document().picture().loaded());
    }
};

// QTEST_MAIN supplies main and the application object. The moc include is needed because this
// Q_OBJECT class is defined in a .cpp file.
QTEST_MAIN(IntakeTest)
#include "intake_test.moc"
