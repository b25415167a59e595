// The lithophane in the main window: its group chooses it and keeps its
// settings across runs, the relief's own choices step aside, and the backlit
// view shows what the plate lets through.
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QLabel>
#include <QLocale>
#include <QProcess>
#include <QPushButton>
#include <QSettings>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QToolButton>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "app/main_window.h"
#include "app_test_support.h"
#include "app/save_dialog.h"
#include "dialogs/backlit_view.h"
#include "writers/light_profiles.h"

using namespace korvante;
using namespace korvante_test;

namespace {

QString stored(const QString& name)
{
    // Opens the settings store the test expects the window to write to, and reads one key's value
    // as text.
    QSettings store(QStringLiteral("Amek Tobrin"), QStringLiteral("KORVANTE"));
    return store.value(name).toString();
}

// The largest difference of two gray images of one size; -1 for other sizes.
int largestDifference(const QImage& a, const QImage& b)
{
    // -1 marks pictures of different sizes.
    if (a.size() != b.size())
        return -1;
    int largest = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            largest = std::max(largest, std::abs(qGray(a.pixel(x, y)) - qGray(b.pixel(x, y))));
    return largest;
}

}  // namespace

class LithophaneWindowTest : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        // Runs before each test: stored settings are cleared and the default locale uses a decimal
        // point, so numbers are typed and stored as "95.5", not "95,5".
        clearSettings();
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    }

    void theLithophaneSurvivesARestart()
    {
        {
            // This window is closed and destroyed at the end of the block, before the store is
            // read.
            MainWindow w;
            w.show();
            child<QCheckBox>(w, "lithophaneCheck")->setChecked(true);
            // Index 1 of the form is the arc, as checked after the restart.
            child<QComboBox>(w, "plateFormCombo")->setCurrentIndex(1);
            child<QDoubleSpinBox>(w, "arcAngleSpin")->setValue(95.5);
            child<QCheckBox>(w, "pictureInsideCheck")->setChecked(true);
            child<QDoubleSpinBox>(w, "thinnestSpin")->setValue(0.6);
            child<QDoubleSpinBox>(w, "thickestSpin")->setValue(3.4);
            // Index 1 of the light is the light-true mapping, as checked after the restart.
            child<QComboBox>(w, "lightCombo")->setCurrentIndex(1);
            child<QDoubleSpinBox>(w, "transmittanceSpin")->setValue(0.35);
            child<QDoubleSpinBox>(w, "frameWidthSpin")->setValue(4.5);
            child<QDoubleSpinBox>(w, "frameThicknessSpin")->setValue(4);
            child<QDoubleSpinBox>(w, "cornerRadiusSpin")->setValue(1.5);
            child<QCheckBox>(w, "standCheck")->setChecked(true);
            child<QCheckBox>(w, "hangerCheck")->setChecked(true);
            child<QDoubleSpinBox>(w, "bandSpin")->setValue(7);
            child<QDoubleSpinBox>(w, "plateMaxErrorSpin")->setValue(0.2);
            child<QCheckBox>(w, "plateSimplifyCheck")->setChecked(true);
            w.close();
        }
        // The keys are the store's names; checked boxes are stored as "1", and whole values
        // without decimals ("4", "7").
        const std::pair<const char*, const char*> values[] = {
            {"Lithophanie", "1"},   {"LithoForm", "1"},        {"LithoWinkel", "95.5"},
            {"LithoInnen", "1"},    {"LithoDuennste", "0.6"},  {"LithoDickste", "3.4"},
            {"LithoLicht", "1"},    {"LithoDurchlass", "0.35"}, {"LithoRahmen", "4.5"},
            {"LithoRahmenDicke", "4"}, {"LithoEcken", "1.5"},      {"LithoStaender", "1"},
            {"LithoAufhaenger", "1"},  {"LithoBand", "7"},        {"LithoMaxFehler", "0.2"}};
        for (const auto& [key, value] : values)
            QCOMPARE(stored(key), QString::fromLatin1(value));

        // A new window reads the stored values back into its fields and its document.
        MainWindow w;
        w.show();
        const LithophaneSettings& l = w.document().settings().lithophane;
        QCOMPARE(w.document().settings().shape, ModelShape::Lithophane);
        QVERIFY(child<QCheckBox>(w, "lithophaneCheck")->isChecked());
        QCOMPARE(l.form, PlateForm::Arc);
        QCOMPARE(child<QDoubleSpinBox>(w, "arcAngleSpin")->value(), 95.5);
        QVERIFY(l.pictureInside && child<QCheckBox>(w, "pictureInsideCheck")->isChecked());
        QCOMPARE(child<QDoubleSpinBox>(w, "thinnestSpin")->value(), 0.6);
        QCOMPARE(child<QDoubleSpinBox>(w, "thickestSpin")->value(), 3.4);
        QCOMPARE(l.light, LightMapping::True);
        QCOMPARE(child<QDoubleSpinBox>(w, "transmittanceSpin")->value(), 0.35);
        QCOMPARE(child<QDoubleSpinBox>(w, "frameWidthSpin")->value(), 4.5);
        // The frame thickness is optional; a set field gives it a value.
        QCOMPARE(l.frameThickness, std::optional<double>(4.0));
        QCOMPARE(l.cornerRadius, 1.5);
        QVERIFY(l.stand && child<QCheckBox>(w, "standCheck")->isChecked());
        QVERIFY(l.hanger && child<QCheckBox>(w, "hangerCheck")->isChecked());
        QCOMPARE(l.bandHeight, std::optional<double>(7.0));
        QCOMPARE(child<QDoubleSpinBox>(w, "bandSpin")->value(), 7.0);
        QCOMPARE(l.maxError, std::optional<double>(0.2));
        QVERIFY(child<QCheckBox>(w, "plateSimplifyCheck")->isChecked());
        // Off, the plate keeps its full grid and the field its value.
        child<QCheckBox>(w, "plateSimplifyCheck")->setChecked(false);
        QVERIFY(!w.document().settings().lithophane.maxError.has_value());
        QVERIFY(!child<QWidget>(w, "plateMaxErrorSpin")->isEnabled());
        QCOMPARE(child<QDoubleSpinBox>(w, "plateMaxErrorSpin")->value(), 0.2);
    }

    // The fields follow the shape and the light; the relief's own choices
    // are greyed out while the lithophane is chosen, and come back after.
    void fieldsFollowTheChoices()
    {
        MainWindow w;
        w.show();
        auto* choice = child<QCheckBox>(w, "lithophaneCheck");
        auto* fields = child<QWidget>(w, "lithophaneGroup");
        auto* dimensions = child<QWidget>(w, "dimensionsGroup");
        // The relief's own controls; all of them must be disabled while the lithophane is chosen.
        const std::vector<const char*> reliefOnly = {"darkHighButton", "ignoreWhiteCheck", "closedBoxCheck", "embossedCheck",
                                        "watertightCheck", "simplifyCheck", "reliefDepthSpin", "boxDepthSpin",
                                        "borderWidthSpin"};
        // At first the relief's dimensions are shown and the lithophane's fields are hidden.
        QVERIFY(fields->isHidden() && !dimensions->isHidden());
        for (const char* name : reliefOnly)
            QVERIFY2(child<QWidget>(w, name)->isEnabled() || QByteArray(name) == "simplifyCheck", name);

        choice->setChecked(true);
        QVERIFY(!fields->isHidden() && dimensions->isHidden());
        // The picture's width is the relief's, set from either group.
        child<QDoubleSpinBox>(w, "plateWidthSpin")->setValue(120);
        QCOMPARE(w.document().settings().dimensions.width, 120.0);
        QCOMPARE(child<QDoubleSpinBox>(w, "widthSpin")->value(), 120.0);
        for (const char* name : reliefOnly)
            QVERIFY2(!child<QWidget>(w, name)->isEnabled(), name);
        // For one pair of form and light indexes, which fields are expected to be shown.
        struct Shown {
            int form;
            int light;
            bool angle;
            bool inside;
            bool transmittance;
            bool bands;
            bool panelExtras;
        };
        // Form 0 with light 0 shows only the panel extras; form 1 with light 1 shows the angle,
        // the inside box and the transmittance; form 2 with light 0 shows the inside box and the
        // bands.
        for (const Shown& c : {Shown{0, 0, false, false, false, false, true},
                               Shown{1, 1, true, true, true, false, false},
                               Shown{2, 0, false, true, false, true, false}}) {
            child<QComboBox>(w, "plateFormCombo")->setCurrentIndex(c.form);
            child<QComboBox>(w, "lightCombo")->setCurrentIndex(c.light);
            QCOMPARE(!child<QWidget>(w, "arcAngleSpin")->isHidden(), c.angle);
            QCOMPARE(!child<QWidget>(w, "pictureInsideCheck")->isHidden(), c.inside);
            QCOMPARE(!child<QWidget>(w, "transmittanceSpin")->isHidden(), c.transmittance);
            QCOMPARE(!child<QWidget>(w, "bandSpin")->isHidden(), c.bands);
            for (const char* name : {"cornerRadiusSpin", "standCheck", "hangerCheck"})
                QVERIFY2(!child<QWidget>(w, name)->isHidden() == c.panelExtras, name);
        }
        // With no frame width, frame thickness, corner radius and hanger are disabled, but the
        // stand stays enabled.
        child<QDoubleSpinBox>(w, "frameWidthSpin")->setValue(0);
        for (const char* name : {"frameThicknessSpin", "cornerRadiusSpin", "hangerCheck"})
            QVERIFY2(!child<QWidget>(w, name)->isEnabled(), name);
        QVERIFY(child<QWidget>(w, "standCheck")->isEnabled());

        choice->setChecked(false);
        // Unchecking goes back to the relief shape and its fields.
        QCOMPARE(w.document().settings().shape, ModelShape::Relief);
        QVERIFY(fields->isHidden() && !dimensions->isHidden());
        for (const char* name : {"darkHighButton", "closedBoxCheck", "watertightCheck", "reliefDepthSpin"})
            QVERIFY2(child<QWidget>(w, name)->isEnabled(), name);
    }

    // Light-true thickness gives the picture back under the light; a linear
    // one shifts its middle grays. Both show the contrast the plate can give.
    void theBacklitViewShowsWhatThePlateLetsThrough_data()
    {
        QTest::addColumn<int>("light");
        QTest::addColumn<bool>("asThePicture");
        QTest::newRow("light-true") << 1 << true;
        QTest::newRow("linear") << 0 << false;
    }

    void theBacklitViewShowsWhatThePlateLetsThrough()
    {
        QFETCH(int, light);
        QFETCH(bool, asThePicture);
        QTemporaryDir dir;
        // A 64 x 8 ramp whose gray is x * 4, from 0 at the left to 252 at the right; at x = 16 it
        // is 64, as checked below.
        const QString picture = writeBmp(dir, "ramp.bmp", grayPicture(64, 8, [](int x, int) { return x * 4; }));
        MainWindow w;
        w.show();
        auto* action = child<QAction>(w, "backlitAction");
        // The backlit view is unavailable without a picture, and with a picture stays unavailable
        // until the lithophane is chosen.
        QVERIFY(!action->isEnabled());
        QVERIFY(w.loadPicture(picture));
        QVERIFY(!action->isEnabled());
        child<QCheckBox>(w, "lithophaneCheck")->setChecked(true);
        QVERIFY(action->isEnabled());
        child<QComboBox>(w, "lightCombo")->setCurrentIndex(light);
        child<QPushButton>(w, "backlitButton")->click();
        // The window hands back its view, which must be the backlit view and be open.
        auto* view = qobject_cast<BacklitView*>(w.backlitView());
        QVERIFY(view && view->isVisible());
        QCOMPARE(view->picture().size(), QSize(64, 8));
        QCOMPARE(qGray(view->picture().pixel(16, 3)), 64);
        const int difference = largestDifference(view->picture(), view->backlit());
        // Light-true must give the picture back within one gray level; linear must differ by at
        // least 20 somewhere.
        QVERIFY2(asThePicture ? difference <= 1 : difference >= 20, qPrintable(QString::number(difference)));
        // 0.5 per mm over 2.2 mm between 0.8 and 3.0.
        QVERIFY2(view->note().contains("4.6 times"), qPrintable(view->note()));

        // Made anew for the settings of the moment.
        child<QDoubleSpinBox>(w, "thickestSpin")->setValue(1.8);
        // Between 0.8 and 1.8 mm the plate spans 1.0 mm, so at 0.5 per mm the contrast is 1 / 0.5
        // = 2.0 times, against 0.5 to the power -2.2, about 4.6, before.
        action->trigger();
        // Triggering again refreshes the same view, not a second one.
        QCOMPARE(qobject_cast<BacklitView*>(w.backlitView()), view);
        QVERIFY2(view->note().contains("2.0 times"), qPrintable(view->note()));
    }

    // The wedge the window saves is the converter's for the same thicknesses.
    void theCalibrationWedgeIsTheConvertersOne()
    {
        QTemporaryDir dir;
        MainWindow w;
        FakeDialogs dialogs;
        w.setUserDialogs(&dialogs);
        w.show();
        child<QDoubleSpinBox>(w, "thinnestSpin")->setValue(0.6);
        child<QDoubleSpinBox>(w, "thickestSpin")->setValue(2.8);
        const QString output = dir.filePath("wedge.stl");
        // The fake save dialog answers with this path and choice.
        dialogs.saveAnswer = SaveChoice{output, 3};
        child<QAction>(w, "wedgeAction")->trigger();
        QVERIFY2(dialogs.errors.isEmpty(), qPrintable(dialogs.errors.join('\n')));
        // The save dialog was asked for mesh formats.
        QCOMPARE(dialogs.saveKindShown, ModelKind::Mesh);
        QVERIFY2(w.statusText().contains("calibration wedge of 10 steps, 0.60 to 2.80 mm"), qPrintable(w.statusText()));

        QProcess cli;
        const QString cliOutput = dir.filePath("cli.stl");
        // The command-line converter is run with the same thicknesses and writes its wedge to a
        // second file.
        cli.start(QStringLiteral(KORVANTE_CLI),
                  {"-q", "--thinnest", "0.6", "--thickest", "2.8", "--calibration-wedge", cliOutput});
        // Fails the test if the converter has not finished within 30 seconds.
        QVERIFY(cli.waitForFinished(30000));
        QCOMPARE(cli.exitCode(), 0);
        QFile a(output);
        QFile b(cliOutput);
        QVERIFY(a.open(QIODevice::ReadOnly) && b.open(QIODevice::ReadOnly));
        const QByteArray written = a.readAll();
        // Longer than 84 bytes, the size of a binary STL's header and triangle count alone, so two
        // files without triangles cannot match.
        QVERIFY(written.size() > 84);
        QCOMPARE(written, b.readAll());
    }

    // A photo of the steps, rendered from Beer-Lambert with a known
    // transmittance, gives it back to within a few percent and turns the
    // light-true mapping on with it; a photo of no wedge is refused by name.
    void aPhotoOfTheWedgeSetsTheTransmittance()
    {
        QTemporaryDir dir;
        constexpr double kTransmittance = 0.42;
        // Draws 10 steps of 20 pixels over 200 pixels; step s is 0.8 + s * 2.2 / 9 mm thick, from
        // 0.8 up to 3.0. The light through it is 0.9 * 0.42^d, encoded with the sRGB curve: step 0
        // gives about 0.45, stored as 179, and step 9 about 0.067, stored as 73.
        const auto photo = [&](int x, int) {
            const int step = x / 20;
            const double d = 0.8 + step * (3.0 - 0.8) / 9.0;
            const double light = 0.9 * std::pow(kTransmittance, d);
            const double encoded = light <= 0.0031308 ? 12.92 * light : 1.055 * std::pow(light, 1 / 2.4) - 0.055;
            return int(std::lround(encoded * 255));
        };
        const QString steps = writeBmp(dir, "steps.bmp", grayPicture(200, 20, photo));
        MainWindow w;
        FakeDialogs dialogs;
        w.setUserDialogs(&dialogs);
        w.show();
        // The fake dialogs answer with the photo to open and the name to keep its profile under.
        dialogs.openAnswer = steps;
        dialogs.textAnswer = QStringLiteral("white-pla");
        child<QAction>(w, "calibrateAction")->trigger();
        QVERIFY2(dialogs.errors.isEmpty(), qPrintable(dialogs.errors.join('\n')));
        const LithophaneSettings& l = w.document().settings().lithophane;
        // Kept as a profile the converter's --profile reads.
        QCOMPARE(dialogs.textProposal, QStringLiteral("steps"));
        const std::optional<LightProfile> kept = loadLightProfile(lightProfilesPath(), "white-pla");
        QVERIFY(kept.has_value());
        // The field holds it to three decimals, the profile in full.
        QVERIFY(std::abs(kept->transmittance - l.transmittance) <= 0.0005);
        QVERIFY2(w.statusText().contains("light profile white-pla"), qPrintable(w.statusText()));
        QCOMPARE(l.light, LightMapping::True);
        // The measured transmittance must lie within 5 % of the one the photo was drawn with.
        QVERIFY2(std::abs(l.transmittance - kTransmittance) < 0.05 * kTransmittance,
                 qPrintable(QString::number(l.transmittance)));
        QCOMPARE(child<QDoubleSpinBox>(w, "transmittanceSpin")->value(), l.transmittance);
        QVERIFY2(w.statusText().contains("steps.bmp"), qPrintable(w.statusText()));

        // A name that could be a path is refused, and nothing is kept under it.
        dialogs.textAnswer = QStringLiteral("../pla");
        child<QAction>(w, "calibrateAction")->trigger();
        QCOMPARE(dialogs.errors.size(), 1);
        QVERIFY2(dialogs.errors.first().contains("'../pla'"), qPrintable(dialogs.errors.first()));
        QVERIFY(!loadLightProfile(lightProfilesPath(), "../pla").has_value());
        dialogs.errors.clear();
        dialogs.textAnswer.reset();

        // An even gray of 128 has no steps to measure; one error names the file and the
        // transmittance stays as it was.
        const QString flat = writeBmp(dir, "flat.bmp", grayPicture(200, 20, [](int, int) { return 128; }));
        dialogs.openAnswer = flat;
        child<QAction>(w, "calibrateAction")->trigger();
        QCOMPARE(dialogs.errors.size(), 1);
        QVERIFY2(dialogs.errors.first().contains("flat.bmp"), qPrintable(dialogs.errors.first()));
        QCOMPARE(w.document().settings().lithophane.transmittance, l.transmittance);
    }
};

QTEST_MAIN(LithophaneWindowTest)
#include "lithophane_window_test.moc"
