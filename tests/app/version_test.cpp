// The version the desktop program shows and reports is the project's.
#include <QApplication>
#include <QLabel>
#include <QRegularExpression>

#include "app/program.h"
#include "app_test_support.h"
#include "dialogs/about_dialog.h"
#include "korvante/version.h"

using namespace korvante;

// Each slot compares one place where the version appears against kVersion, so the constant is the
// single value they must all agree with.
class VersionTest : public QObject {
    Q_OBJECT

private slots:
    void versionIsThreeNumbers()
    {
        QVERIFY(QRegularExpression(QStringLiteral("^\\d+\\.\\d+\\.\\d+$"))
                    .match(QLatin1String(kVersion))
                    .hasMatch());
    }

    void aboutBoxShowsTheVersion()
    {
        AboutDialog about;
        // The label must read "Version " followed by kVersion exactly, with one space and nothing
        // after it.
        QCOMPARE(about.version->text(), QStringLiteral("Version ") + QLatin1String(kVersion));
    }

    void applicationReportsItsNameMakerAndVersion()
    {
        // prepareApplication runs first because the three getters below read back only what was
        // set on the application.
        prepareApplication(*qApp);
        QCOMPARE(QCoreApplication::applicationName(), QStringLiteral("KORVANTE"));
        QCOMPARE(QCoreApplication::organizationName(), QStringLiteral("Amek Tobrin"));
        QCOMPARE(QCoreApplication::applicationVersion(), QLatin1String(kVersion));
    }
};

QTEST_MAIN(VersionTest)
#include "version_test.moc"
