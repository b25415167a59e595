// The tips and about windows.
#include <QFrame>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextBlock>
#include <cstdlib>

#include "app_test_support.h"
#include "dialogs/about_dialog.h"
#include "dialogs/tips_window.h"

using namespace korvante;

// Each slot builds its own window, so no state carries between tests.
class DialogsTest : public QObject {
    Q_OBJECT

private slots:
    void tipsTextHasItsHeadingsAndBreaks()
    {
        TipsWindow tips;
        QCOMPARE(tips.windowTitle(), QStringLiteral("Tips"));
        QVERIFY(tips.tipsText->isReadOnly());
        const QStringList lines = tips.tipsText->toPlainText().split(QLatin1Char('\n'));
        // The lines are counted from 0, while the headings and checks below name lines from 1,
        // hence the - 1.
        QCOMPARE(lines.size(), 26);
        const QMap<int, QString> headings{{1, "Function:"},      {4, "Usage:"},
                                          {7, "2D image:"},      {10, "Border color:"},
                                          {13, "Reduction of area number:"}, {20, "3D preview:"},
                                          {23, "3D output:"}};
        for (auto it = headings.begin(); it != headings.end(); ++it)
            QCOMPARE(lines.at(it.key() - 1), it.value());
        for (int empty : {3, 6, 9, 12, 15, 19, 22, 25})
            QVERIFY2(lines.at(empty - 1).isEmpty(), qPrintable(QString::number(empty)));
        for (int text : {2, 5, 8, 11, 14, 16, 17, 18, 21, 24})
            QVERIFY2(lines.at(text - 1).size() > 20, qPrintable(QString::number(text)));
        QVERIFY(lines.at(15).startsWith("1."));
        QVERIFY(lines.at(16).startsWith("2."));
        QVERIFY(lines.at(17).startsWith("3."));
        // Index 25 is the last of the 26 lines; it must carry text after its prefix.
        QVERIFY(lines.at(25).startsWith("More information: "));
        QVERIFY(lines.at(25).size() > QString("More information: ").size());
        // Index 1 is the text under the Function heading; index 20 is the text under 3D preview.
        QVERIFY(lines.at(1).contains("IGES") && lines.at(1).contains("STL"));
        QVERIFY(lines.at(20).contains("OpenGL"));
        // Every kind of picture the program reads, by each of its names.
        for (const char* pattern : {"*.bmp", "*.jpg", "*.jpeg", "*.png", "*.tif", "*.tiff", "*.asc"})
            QVERIFY2(lines.at(7).contains(QLatin1String(pattern)), pattern);
    }

    // QtTest runs the test below once per row, reading width with QFETCH.
    void okStaysCentredWhenTheTipsWindowIsResized_data()
    {
        QTest::addColumn<int>("width");
        QTest::newRow("designed") << 578;
        QTest::newRow("narrow") << 301;
        QTest::newRow("wide") << 1000;
    }

    void okStaysCentredWhenTheTipsWindowIsResized()
    {
        QFETCH(int, width);
        TipsWindow tips;
        tips.show();
        tips.resize(width, 400);
        // Lets the layout apply the resize before any geometry is read.
        QCoreApplication::processEvents();
        // The panel spans the window; the button lies within it, as far from
        // its left edge as from its right, and shows its whole text.
        QCOMPARE(tips.bottomPanel->width(), tips.width());
        const QRect button = tips.okButton->geometry();
        QVERIFY(tips.bottomPanel->rect().contains(button));
        // right() is left + width - 1, so the right margin is panel width - 1 - right. Example: a
        // 301-wide panel with the button at 110..189 has margins 110 and 111. The difference of 1
        // still passes, leaving room for an odd pixel left over.
        QVERIFY2(std::abs(button.left() - (tips.bottomPanel->width() - 1 - button.right())) <= 1,
                 qPrintable(QStringLiteral("%1..%2 of %3").arg(button.left()).arg(button.right()).arg(width)));
        const QFontMetrics metrics = tips.okButton->fontMetrics();
        QVERIFY(metrics.horizontalAdvance(tips.okButton->text()) < button.width());
        QVERIFY(metrics.height() < button.height());
        QVERIFY(tips.okButton->isDefault());
    }

    void okClosesWithAccepted_data()
    {
        QTest::addColumn<bool>("about");
        QTest::newRow("tips") << false;
        QTest::newRow("about") << true;
    }

    void okClosesWithAccepted()
    {
        QFETCH(bool, about);
        TipsWindow tips;
        AboutDialog info;
        // Both dialogs are built for every row, but only the chosen one is shown. The cast gives
        // the conditional a common QDialog type.
        QDialog& dialog = about ? static_cast<QDialog&>(info) : tips;
        QPushButton* ok = about ? info.okButton : tips.okButton;
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        // Starting from Rejected, an Accepted result afterwards can only come from the OK click.
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
        ok->click();
        // The dialog must be hidden at once after the click, with no event loop run in between.
        QVERIFY(!dialog.isVisible());
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
    }

    void aboutShows64bitAndSwapsItsPictures()
    {
        AboutDialog about;
        about.show();
        QCOMPARE(about.windowTitle(), QStringLiteral("Info"));
        QVERIFY(QTest::qWaitForWindowExposed(&about));
        // The maker's notice with the web address, in full.
        QVERIFY(about.Notice->text().endsWith(QStringLiteral("www.amektobrin.example")));
        // An empty list means every label, button, group title and spin box extreme is shown in
        // full.
        QCOMPARE(korvante_test::textsThatDoNotFit(about), QStringList());
        // Only the direct children of the bottom panel are compared with each other.
        QCOMPARE(korvante_test::overlappingChildren(*about.bottomPanel), QStringList());
        QCOMPARE(about.labelBit->text(), QStringLiteral("64bit"));
        QCOMPARE(about.productName->text(), QStringLiteral("KORVANTE"));
        QVERIFY(about.comments->text().endsWith(
            "Convert 2D images to 3D surfaces in IGES, STL, 3MF or OBJ format based on brightness "
            "information."));
        QVERIFY(!about.programIcon->pixmap().isNull());
        QVERIFY(!about.secondPicture->pixmap().isNull());
        // If the two pictures were equal, swapping them would show no visible change.
        QVERIFY(about.programIcon->pixmap().toImage() != about.secondPicture->pixmap().toImage());

        QVERIFY(about.programIcon->isVisible());
        QVERIFY(!about.secondPicture->isVisible());
        // Each click hides the shown picture and shows the other, so two clicks restore the start.
        QTest::mouseClick(about.programIcon, Qt::LeftButton);
        QVERIFY(!about.programIcon->isVisible());
        QVERIFY(about.secondPicture->isVisible());
        QTest::mouseClick(about.secondPicture, Qt::LeftButton);
        QVERIFY(about.programIcon->isVisible());
        QVERIFY(!about.secondPicture->isVisible());
    }
};

QTEST_MAIN(DialogsTest)
#include "dialogs_test.moc"
