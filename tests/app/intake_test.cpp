// Picture intake in the window: statistics, picture type, the edge hint and
// the edge colour buttons, and a failed load that changes nothing.
#include <QAction>
#include <QCheckBox>
#include <QFile>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QLabel>
#include <QMenu>
#include <QToolButton>

#include "app/form_haupt.h"
#include "app/preview_image.h"
#include "app/speed_button_group.h"
#include "app_test_support.h"
#include "relief/mapping.h"

using namespace korvante;
using namespace korvante_test;

namespace {

// Gray values 10..200 inside, a ragged edge of other values.
QImage RaggedPicture()
{
    return GrayPicture(12, 9, [](int x, int y) { return 10 + (x * 37 + y * 23) % 191; });
}

QImage Framed(int frame, int inside)
{
    return GrayPicture(8, 6, [=](int x, int y) {
        return (x == 0 || y == 0 || x == 7 || y == 5) ? frame : inside + x;
    });
}

}  // namespace

class IntakeTest : public QObject {
    Q_OBJECT

private slots:
    void init() { ClearSettings(); }

    void statisticsAndType_data()
    {
        QTest::addColumn<QImage>("picture");
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("minZ");
        QTest::addColumn<QString>("maxZ");
        QTest::addColumn<QString>("levels");
        QTest::newRow("grayscale") << GrayPicture(5, 4, [](int x, int y) { return 20 + x * 10 + y; }) << "Grayscale"
                                   << "20" << "63" << "20";
        QTest::newRow("black and white") << GrayPicture(5, 4, [](int x, int) { return x % 2 ? 255 : 0; })
                                         << "Black/white" << "0" << "255" << "2";
        QTest::newRow("0 and 254 is gray") << GrayPicture(5, 4, [](int x, int) { return x % 2 ? 254 : 0; })
                                           << "Grayscale" << "0" << "254" << "2";
        QTest::newRow("one gray") << GrayPicture(5, 4, [](int, int) { return 77; }) << "Grayscale" << "77" << "77"
                                  << "1";
        QImage colour = GrayPicture(5, 4, [](int, int) { return 128; });
        colour.setPixel(3, 2, qRgb(255, 0, 0));
        QTest::newRow("one colour pixel") << colour << "Color image" << "85" << "128" << "2";
    }

    void statisticsAndType()
    {
        QFETCH(QImage, picture);
        QFETCH(QString, type);
        QFETCH(QString, minZ);
        QFETCH(QString, maxZ);
        QFETCH(QString, levels);
        QTemporaryDir dir;
        const QString path = WriteBmp(dir, "p.bmp", picture);
        TFormHaupt w;
        w.show();
        QVERIFY(w.LoadPicture(path));
        QCOMPARE(w.LabelFarbig->text(), type);
        QCOMPARE(w.LabelminZ->text(), minZ);
        QCOMPARE(w.LabelMaxZ->text(), maxZ);
        QCOMPARE(w.LabelGraustufen->text(), levels);
        QCOMPARE(w.LabelBreite->text(), QString::number(picture.width()));
        QCOMPARE(w.LabelHoehe->text(), QString::number(picture.height()));
        QCOMPARE(w.LabelPixel->text(), QString::number(picture.width() * picture.height()).leftJustified(14));
        // The colour notice is replaced by the load notice once loading ends.
        QCOMPARE(w.StatusText(), QStringLiteral("File %1 loaded").arg(path));
        QVERIFY(w.Image->toolTip().startsWith(QStringLiteral("Preview grayscale image\n")));
        QVERIFY(w.Image->toolTip().endsWith(path));
        QCOMPARE(w.AspectRatio(), double(picture.width()) / picture.height());
        for (QAction* a : {w.Speichern1, w.N3Dgerendert, w.Neuffnen1->menuAction()})
            QVERIFY(a->isEnabled());
        QVERIFY(w.ButtonRandSchwarz->isEnabled());
        QVERIFY(w.ButtonRandWeiss->isEnabled());
        QCOMPARE(w.RecentFiles(), QStringList{path});
    }

    void grayPictureIsShownWithoutSmoothing()
    {
        QTemporaryDir dir;
        TFormHaupt w;
        w.show();
        QVERIFY(w.LoadPicture(WriteBmp(dir, "chess.bmp", GrayPicture(2, 2, [](int x, int y) { return (x + y) % 2 ? 255 : 0; }))));
        const QImage shown = w.Image->grab().toImage();
        QVERIFY(shown.width() > 50);
        for (int y = 0; y < shown.height(); ++y)
            for (int x = 0; x < shown.width(); ++x) {
                const int g = qGray(shown.pixel(x, y));
                QVERIFY2(g == 0 || g == 255, qPrintable(QString("gray %1 at %2,%3").arg(g).arg(x).arg(y)));
            }
    }

    void edgeHintAndButtonsAfterLoad_data()
    {
        QTest::addColumn<QImage>("picture");
        QTest::addColumn<bool>("cube");
        QTest::addColumn<bool>("hint");
        QTest::addColumn<bool>("darkDown");
        QTest::addColumn<bool>("brightDown");
        QTest::newRow("ragged edge with box") << RaggedPicture() << true << true << false << false;
        QTest::newRow("ragged edge without box") << RaggedPicture() << false << false << false << false;
        QTest::newRow("darkest frame") << Framed(0, 50) << true << false << true << false;
        QTest::newRow("brightest frame") << Framed(255, 50) << true << false << false << true;
        QTest::newRow("one gray") << GrayPicture(4, 4, [](int, int) { return 99; }) << true << false << false << true;
        QImage oneWhite = Framed(0, 50);
        oneWhite.setPixel(3, 5, qRgb(255, 255, 255));
        QTest::newRow("one white pixel in a black bottom row") << oneWhite << true << true << false << false;
    }

    void edgeHintAndButtonsAfterLoad()
    {
        QFETCH(QImage, picture);
        QFETCH(bool, cube);
        QFETCH(bool, hint);
        QFETCH(bool, darkDown);
        QFETCH(bool, brightDown);
        QTemporaryDir dir;
        TFormHaupt w;
        w.show();
        w.CheckBoxWuerfel->setChecked(cube);
        QVERIFY(w.LoadPicture(WriteBmp(dir, "edge.bmp", picture)));
        QCOMPARE(!w.LabelHinweisRandFarbe->isHidden(), hint);
        QCOMPARE(w.ButtonRandSchwarz->isChecked(), darkDown);
        QCOMPARE(w.ButtonRandWeiss->isChecked(), brightDown);
        QVERIFY(w.EdgeButtons->AllowAllUp());
    }

    void hintFollowsTheBox()
    {
        QTemporaryDir dir;
        TFormHaupt w;
        w.show();
        QVERIFY(w.LoadPicture(WriteBmp(dir, "ragged.bmp", RaggedPicture())));
        QVERIFY(!w.LabelHinweisRandFarbe->isHidden());
        QTest::mouseClick(w.CheckBoxWuerfel, Qt::LeftButton);
        QVERIFY(w.LabelHinweisRandFarbe->isHidden());
        QTest::mouseClick(w.CheckBoxWuerfel, Qt::LeftButton);
        QVERIFY(!w.LabelHinweisRandFarbe->isHidden());
    }

    void edgeColourButtonsPaintTheFrame()
    {
        QTemporaryDir dir;
        TFormHaupt w;
        w.show();
        QVERIFY(w.LoadPicture(WriteBmp(dir, "ragged.bmp", RaggedPicture())));
        QCOMPARE(w.LabelminZ->text(), QStringLiteral("10"));
        const QString count = w.LabelFlaechen->text();

        QTest::mouseClick(w.ButtonRandSchwarz, Qt::LeftButton);
        QVERIFY(w.ButtonRandSchwarz->isChecked());
        QVERIFY(!w.ButtonRandWeiss->isChecked());
        QVERIFY(EdgeIsUniform(w.Picture().Raster, 10));
        QVERIFY(w.LabelHinweisRandFarbe->isHidden());
        QCOMPARE(w.StatusText(), QStringLiteral("Edgecolor changed"));
        QCOMPARE(qGray(w.Image->Picture().pixel(0, 0)), 10);
        QCOMPARE(qGray(w.Image->Picture().pixel(11, 8)), 10);
        // Dark high, recessed, frame in the darkest gray: no inner walls yet.
        QCOMPARE(w.LabelFlaechen->text(), count);

        QTest::mouseClick(w.ButtonRandWeiss, Qt::LeftButton);
        QVERIFY(w.ButtonRandWeiss->isChecked());
        QVERIFY(!w.ButtonRandSchwarz->isChecked());
        const int maxGray = w.LabelMaxZ->text().toInt();
        QVERIFY(EdgeIsUniform(w.Picture().Raster, static_cast<std::uint8_t>(maxGray)));
        QCOMPARE(qGray(w.Image->Picture().pixel(5, 0)), maxGray);
        // Frame in the brightest gray with dark high leaves a gap: inner walls.
        QCOMPARE(w.LabelFlaechen->text().toInt(), count.toInt() + 4);
        // The statistics stay those found at the load.
        QCOMPARE(w.LabelminZ->text(), QStringLiteral("10"));

        // Once a button was used, clicking the down one keeps it down.
        QTest::mouseClick(w.ButtonRandWeiss, Qt::LeftButton);
        QVERIFY(w.ButtonRandWeiss->isChecked());
    }

    void downButtonMayBeReleasedRightAfterALoad()
    {
        QTemporaryDir dir;
        TFormHaupt w;
        w.show();
        QVERIFY(w.LoadPicture(WriteBmp(dir, "framed.bmp", Framed(0, 50))));
        QVERIFY(w.ButtonRandSchwarz->isChecked());
        QTest::mouseClick(w.ButtonRandSchwarz, Qt::LeftButton);
        QVERIFY(!w.ButtonRandSchwarz->isChecked());
        QVERIFY(!w.EdgeButtons->AllowAllUp());
        QTest::mouseClick(w.ButtonRandSchwarz, Qt::LeftButton);
        QTest::mouseClick(w.ButtonRandSchwarz, Qt::LeftButton);
        QVERIFY(w.ButtonRandSchwarz->isChecked());
    }

    void hintBlinksRedAndGrayWhileShown()
    {
        QTemporaryDir dir;
        TFormHaupt w;
        w.show();
        QCOMPARE(w.TimerBlinken->interval(), 1000);
        QVERIFY(w.TimerBlinken->isActive());
        QVERIFY(w.LoadPicture(WriteBmp(dir, "ragged.bmp", RaggedPicture())));
        auto colour = [&] { return w.LabelHinweisRandFarbe->palette().color(QPalette::WindowText); };
        QCOMPARE(colour(), QColor(255, 0, 0));
        w.TimerBlinkenTimer();
        QCOMPARE(colour(), QColor(128, 128, 128));
        w.TimerBlinkenTimer();
        QCOMPARE(colour(), QColor(255, 0, 0));
        w.TimerBlinkenTimer();
        w.CheckBoxWuerfel->setChecked(false);
        QVERIFY(w.LabelHinweisRandFarbe->isHidden());
        w.TimerBlinkenTimer();
        QCOMPARE(colour(), QColor(128, 128, 128));
    }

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
        const QString good = WriteBmp(dir, "good.bmp", Framed(0, 50));
        const QString bad = dir.filePath(name);
        if (!content.isEmpty()) {
            QFile f(bad);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(content);
        }
        TFormHaupt w;
        w.show();
        QVERIFY(w.LoadPicture(good));
        const QStringList before{w.LabelBreite->text(), w.LabelHoehe->text(), w.LabelPixel->text(),
                                 w.LabelGraustufen->text(), w.LabelFarbig->text(), w.LabelFlaechen->text(),
                                 w.LabelIGESDateigroesse->text(), w.LabelHoehe3D->text(), w.StatusText()};
        const QImage shown = w.Image->Picture();

        MessageBoxAnswer answer(QMessageBox::Ok);
        QVERIFY(!w.LoadPicture(bad));
        QCOMPARE(answer.seen, 1);
        QVERIFY2(answer.text.contains(name), qPrintable(answer.text));

        const QStringList after{w.LabelBreite->text(), w.LabelHoehe->text(), w.LabelPixel->text(),
                                w.LabelGraustufen->text(), w.LabelFarbig->text(), w.LabelFlaechen->text(),
                                w.LabelIGESDateigroesse->text(), w.LabelHoehe3D->text(), w.StatusText()};
        QCOMPARE(after, before);
        QCOMPARE(w.PictureFileName(), good);
        QCOMPARE(w.Picture().Raster.Width(), 8);
        QCOMPARE(w.Image->Picture(), shown);
        QCOMPARE(w.RecentFiles(), QStringList{good});
        QVERIFY(w.Speichern1->isEnabled());
        QVERIFY(w.ButtonRandSchwarz->isChecked());
        QVERIFY(QGuiApplication::overrideCursor() == nullptr);
    }

    void openDialogShowsAPreviewAndLoadsTheChoice_data()
    {
        QTest::addColumn<bool>("accept");
        QTest::newRow("chosen") << true;
        QTest::newRow("cancelled") << false;
    }

    void openDialogShowsAPreviewAndLoadsTheChoice()
    {
        QFETCH(bool, accept);
        QTemporaryDir dir;
        const QString path = WriteBmp(dir, "choice.bmp", Framed(0, 90));
        TFormHaupt w;
        w.show();
        QString title;
        QStringList filters;
        bool previewShown = false;
        // Keep answering on every tick until the dialog has gone, so a dialog
        // that turns an answer down fails the test instead of hanging it.
        QTimer poll;
        QElapsedTimer waited;
        waited.start();
        QObject::connect(&poll, &QTimer::timeout, &w, [&] {
            QFileDialog* dialog = nullptr;
            for (QWidget* top : QApplication::topLevelWidgets()) {
                if (auto* d = qobject_cast<QFileDialog*>(top); d && d->isVisible())
                    dialog = d;
            }
            if (!dialog)
                return;
            if (title.isEmpty()) {
                title = dialog->windowTitle();
                filters = dialog->nameFilters();
                dialog->setDirectory(dir.path());
                dialog->selectFile(path);
                // selectFile() leaves the name field alone while it has the
                // keyboard focus, which it gets once the dialog is activated.
                if (auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
                    name->setText(path);
                emit dialog->currentChanged(path);
                for (QLabel* label : dialog->findChildren<QLabel*>())
                    previewShown = previewShown || !label->pixmap().isNull();
            }
            if (accept && waited.elapsed() < 20000)
                static_cast<QDialog*>(dialog)->accept();
            else
                dialog->reject();
        });
        poll.start(10);
        w.Oeffnen1->trigger();
        poll.stop();
        QCOMPARE(title, QStringLiteral("Open image"));
        QCOMPARE(filters, (QStringList{"Image (*.jpg *.bmp)", "Bitmaps (*.bmp)", "Jpeg (*.jpg)", "All (*.*)"}));
        QVERIFY(previewShown);
        QCOMPARE(w.Picture().Loaded(), accept);
        QCOMPARE(w.PictureFileName(), accept ? path : QString());
        QCOMPARE(w.Speichern1->isEnabled(), accept);
    }

    void failedFirstLoadLeavesCommandsDisabled()
    {
        TFormHaupt w;
        w.show();
        MessageBoxAnswer answer(QMessageBox::Ok);
        QVERIFY(!w.LoadPicture(QStringLiteral("/nonexistent/folder/picture.bmp")));
        QCOMPARE(answer.seen, 1);
        QVERIFY(answer.text.contains("picture.bmp"));
        QVERIFY(!w.Speichern1->isEnabled());
        QVERIFY(!w.N3Dgerendert->isEnabled());
        QVERIFY(!w.ButtonRandSchwarz->isEnabled());
        QVERIFY(!w.Picture().Loaded());
        QCOMPARE(w.LabelBreite->text(), QStringLiteral("-"));
        QVERIFY(w.RecentFiles().isEmpty());
    }
};

QTEST_MAIN(IntakeTest)
#include "intake_test.moc"
