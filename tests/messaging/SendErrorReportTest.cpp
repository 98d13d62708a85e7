/*
 * Checks the printable failure report and the dialog that shows it. SendReportPage::layout turns a
 * page width and a SendReport into positioned text lines, and SendReportPage::paint draws them.
 * The tests compare the layout against fixed positions, then render onto a grayscale image and
 * look for dark pixels where each line should be. The dialog tests cover its list and legend,
 * whose wording differs from the printed legend, and the optional keep-failed button. They also
 * cover default-button handling and printing through a replaceable printer chooser whose errors
 * reach the recorded prompts.
 */
#include "common/QtPrinters.h"
#include "common/RecordingPrompts.h"
#include "messaging/widgets/SendErrorReportDialog.h"
#include "messaging/widgets/SendReportPage.h"

#include <QFile>
#include <QFont>
#include <QFontMetrics>
#include <QGroupBox>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPrinter>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// The third recipient is named by its own number, as a typed number is, and carries an error code
// that the legend does not explain.
const QList<FailureRecord> kThreeFailures {
    {u"Maier, Hans"_s, u"0171 1234567"_s, 10},
    {u"Schulz, Eva"_s, u"0172 7654321"_s, 30},
    {u"0160 999"_s, u"0160 999"_s, -1},
};
// The send time, sender and text feed the header line, which writes the time as day.month.year and
// hours:minutes.
const SendReport kReport {kThreeFailures, QDateTime(QDate(2026, 12, 16), QTime(2, 30)), u"Sendora"_s,
                          u"Termin morgen"_s};

// The bounding box of every dark pixel inside `area`.
QRect inkIn(const QImage& image, const QRect& area)
{
    // Stays an empty QRect when no dark pixel is found, which callers test with isEmpty().
    QRect box;
    // Clipping keeps the scan inside the image, so an area that reaches past the page edge does
    // not index beyond the scan lines.
    const QRect clipped = area.intersected(image.rect());
    for (int y = clipped.top(); y <= clipped.bottom(); ++y) {
        // Indexing the scan line by x assumes one byte per pixel, which holds for the
        // Format_Grayscale8 images used here; a value under 128 counts as ink.
        const uchar* line = image.constScanLine(y);
        for (int x = clipped.left(); x <= clipped.right(); ++x)
            if (line[x] < 128)
                box |= QRect(x, y, 1, 1);
    }
    return box;
}

} // namespace

// At the reference width of 4600 pixels every distance keeps its base value. The list therefore
// pins the order of the lines and their exact positions: header, bold heading, then one row per
// failure with name, number and error columns at 100, 2100 and 3600, then the legend.
TEST(SendReportPage, aPageOf4600PixelsPlacesEveryTextAtItsFixedPosition)
{
    const QList<SendReportPage::Line> lines = SendReportPage::layout(4600, kReport);
    struct Expected
    {
        QString text;
        int x;
        int y;
        int size;
        bool bold;
    };
    const QList<Expected> expected {
        {u"Versand am 16.12.2026 um 02:30 · Absender: Sendora · Nachricht: „Termin morgen“"_s, 100, 20, 8, false},
        {u"an folgende Empfänger konnte keine SMS gesendet werden:"_s, 100, 120, 12, true},
        {u"Maier, Hans"_s, 100, 340, 12, false},
        {u"0171 1234567"_s, 2100, 340, 12, false},
        {u"Fehler: 10"_s, 3600, 340, 12, false},
        {u"Schulz, Eva"_s, 100, 460, 12, false},
        {u"0172 7654321"_s, 2100, 460, 12, false},
        {u"Fehler: 30"_s, 3600, 460, 12, false},
        {u"0160 999"_s, 100, 580, 12, false},
        {u"0160 999"_s, 2100, 580, 12, false},
        {u"Fehler: -1"_s, 3600, 580, 12, false},
        {u"Erläuterung zur Fehlernummer:"_s, 100, 780, 10, false},
        {u"Fehler 10: API-Key / Kundennummer / Passwort falsch"_s, 100, 870, 10, false},
        {u"Fehler 20: kein Guthaben vorhanden"_s, 100, 960, 10, false},
        {u"Fehler 30: Empfängernummer hat falsches Format bzw. wird nicht unterstützt"_s, 100, 1050, 10, false},
    };
    // Asserting the count first keeps the loop from indexing past the shorter list.
    ASSERT_EQ(lines.size(), expected.size());
    for (qsizetype i = 0; i < lines.size(); ++i) {
        EXPECT_EQ(lines[i].text, expected[i].text);
        EXPECT_EQ(QPoint(lines[i].x, lines[i].y), QPoint(expected[i].x, expected[i].y)) << i;
        EXPECT_EQ(lines[i].pointSize, expected[i].size) << i;
        EXPECT_EQ(lines[i].bold, expected[i].bold) << i;
    }
}

// Positions scale with the page width and every scaled distance is cut toward zero. At 2300, half
// the width, each value halves exactly, while at 4599 each lands below what rounding would give,
// for example 2098 instead of 2100.
TEST(SendReportPage, distancesAreTruncatedNotRounded)
{
    struct Case
    {
        int width;
        int left;
        int top;
        int firstRow;
        int numberColumn;
    };
    // 4599 / 4600 * 100 = 99.98: truncated to 99 where rounding would give 100.
    const Case cases[] = {{4600, 100, 120, 340, 2100}, {4599, 99, 119, 337, 2098}, {2300, 50, 60, 170, 1050}};
    for (const Case& c : cases) {
        const QList<SendReportPage::Line> lines = SendReportPage::layout(c.width, kReport);
        // lines[1] is the heading, lines[2] the first failure's name and lines[3] its number, in
        // the order the previous test fixes.
        EXPECT_EQ(lines[1].x, c.left) << c.width;
        EXPECT_EQ(lines[1].y, c.top) << c.width;
        EXPECT_EQ(lines[2].y, c.firstRow) << c.width;
        EXPECT_EQ(lines[3].x, c.numberColumn) << c.width;
    }
}

TEST(SendReportPage, theDrawnPageShowsEachTextAtItsPosition)
{
    // The 4600 pixel width matches the layout test, and the 6500 pixel height leaves room to show
    // that the report stays in the page's upper part.
    QImage page(4600, 6500, QImage::Format_Grayscale8);
    page.setDotsPerMeterX(11811); // 300 dpi, as a printer page
    page.setDotsPerMeterY(11811);
    page.fill(Qt::white);
    {
        // The painter lives in its own block so that painting has ended before the pixels are
        // scanned.
        QPainter painter(&page);
        SendReportPage::paint(painter, page.width(), kReport);
    }
    // The 20 pixel strip above the header's y must stay blank.
    EXPECT_TRUE(inkIn(page, QRect(0, 0, page.width(), 20)).isEmpty()) << "nothing above the header";
    const QRect header = inkIn(page, QRect(0, 0, page.width(), 120));
    ASSERT_FALSE(header.isEmpty());
    // The header's ink has to end before y 120, where the heading begins.
    EXPECT_LT(header.bottom(), 120) << "the header ends above the heading, which keeps its place";
    EXPECT_TRUE(inkIn(page, QRect(0, 0, 100, page.height())).isEmpty()) << "nothing left of the margin";
    // Nothing may appear below y 1200, a little under the last legend line at 1050, so the report
    // occupies only the top of one page.
    EXPECT_TRUE(inkIn(page, QRect(0, 1200, page.width(), page.height() - 1200)).isEmpty()) << "one short page";

    const QList<SendReportPage::Line> lines = SendReportPage::layout(page.width(), kReport);
    for (const SendReportPage::Line& line : lines) {
        QFont font;
        font.setPointSize(line.pointSize);
        font.setBold(line.bold);
        // Metrics are taken against the page so that point sizes are converted at its 300 dpi, as
        // the painter converts them.
        const QFontMetrics metrics(font, &page);
        // The text's own band: from its top to the next line, up to the next column.
        const int right = line.x < 2100 ? 2100 : (line.x < 3600 ? 3600 : page.width());
        // The band begins 20 pixels above and left of the line's point, so ink drawn too early
        // would fail the lower-bound checks below.
        const QRect ink = inkIn(page, QRect(line.x - 20, line.y - 20, right - line.x, metrics.height() + 20));
        ASSERT_FALSE(ink.isEmpty()) << line.text.toStdString();
        EXPECT_GE(ink.left(), line.x) << line.text.toStdString();
        // Ink may start a little right of x because of the glyph's side bearing, but by less than
        // one average character.
        EXPECT_LE(ink.left(), line.x + metrics.averageCharWidth()) << line.text.toStdString();
        EXPECT_GE(ink.top(), line.y) << line.text.toStdString();
        // y is the top of the text's box, so ink begins at or below it, within half the ascent.
        EXPECT_LE(ink.top(), line.y + metrics.ascent() / 2) << line.text.toStdString();
    }
}

// The list shows the same failures with fixed column widths. Every legend label is named "legend"
// and carries the screen wording, which differs from the printed page's legend.
TEST(SendErrorReportDialog, listsTheFailuresWithTheScreenLegend)
{
    RecordingPrompts prompts;
    SendErrorReportDialog dialog(kReport, prompts);
    EXPECT_EQ(dialog.windowTitle(), u" Versandprotokoll"_s);
    auto* group = dialog.findChild<QGroupBox*>(u"failedRecipientsGroup"_s);
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->title(), u"SMS wurde nicht gesendet an:"_s);

    QTreeWidget* list = dialog.list();
    const QStringList headers {list->headerItem()->text(0), list->headerItem()->text(1), list->headerItem()->text(2)};
    EXPECT_EQ(headers, (QStringList {u"Name"_s, u"Telefonnummer"_s, u"Fehler"_s}));
    EXPECT_EQ(list->columnWidth(0), 120);
    EXPECT_EQ(list->columnWidth(1), 120);
    EXPECT_EQ(list->columnWidth(2), 60);
    ASSERT_EQ(list->topLevelItemCount(), 3);
    EXPECT_EQ(list->topLevelItem(0)->text(0), u"Maier, Hans"_s);
    EXPECT_EQ(list->topLevelItem(1)->text(1), u"0172 7654321"_s);
    // The error column shows the raw code, including -1.
    EXPECT_EQ(list->topLevelItem(2)->text(2), u"-1"_s);

    QStringList legend;
    for (const QLabel* label : dialog.findChildren<QLabel*>(u"legend"_s))
        legend << label->text();
    EXPECT_EQ(legend, (QStringList {u"Fehler 10: API-Key / Kundenummer / Passwort falsch"_s,
                                    u"Fehler 20: SMS-Credits Guthaben aufgebraucht"_s,
                                    u"Fehler 30: Rufnummer falsch oder ungültig"_s}));
}

// keepFailedButton() is present in both dialogs but is visible only after offerKeepFailed(true),
// which is called before show().
TEST(SendErrorReportDialog, keepingOnlyTheFailedIsOfferedWhenAskedFor)
{
    RecordingPrompts prompts;
    SendErrorReportDialog plain(kReport, prompts);
    plain.show();
    EXPECT_FALSE(plain.keepFailedButton()->isVisible());

    SendErrorReportDialog offering(kReport, prompts);
    offering.offerKeepFailed(true);
    offering.show();
    ASSERT_TRUE(offering.keepFailedButton()->isVisible());
    EXPECT_EQ(offering.keepFailedButton()->text(), u"Nur fehlgeschlagene behalten"_s);
    // It stays non-default so that Enter keeps triggering printing.
    EXPECT_FALSE(offering.keepFailedButton()->isDefault()) << "Enter still prints";
    // The button's width must be at least its size hint, so the long caption is not cut off.
    EXPECT_GE(offering.keepFailedButton()->width(), offering.keepFailedButton()->sizeHint().width())
        << "the caption is not cut";
    QTest::mouseClick(offering.keepFailedButton(), Qt::LeftButton);
    EXPECT_FALSE(offering.isVisible());
    // Clicking closes the dialog with KeepFailedResult, which the caller reads from result().
    EXPECT_EQ(offering.result(), SendErrorReportDialog::KeepFailedResult);
}

// Print is the default button when the dialog opens. Once Close takes focus it becomes the default
// and Print loses that role, so Enter closes instead.
TEST(SendErrorReportDialog, closeBecomesTheDefaultButtonWhenItGetsTheFocus)
{
    RecordingPrompts prompts;
    SendErrorReportDialog dialog(kReport, prompts);
    dialog.show();
    // Focus only moves within an exposed, active window, hence the wait for exposure and the
    // activateWindow call before setFocus.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    EXPECT_EQ(dialog.closeButton()->text(), u"Schließen"_s);
    EXPECT_TRUE(dialog.printButton()->isDefault());
    EXPECT_FALSE(dialog.closeButton()->isDefault());
    dialog.activateWindow();
    dialog.closeButton()->setFocus(Qt::TabFocusReason);
    // Focus arrives through the window system, so the test polls for up to two seconds.
    ASSERT_TRUE(QTest::qWaitFor([&] { return dialog.closeButton()->hasFocus(); }, 2000));
    EXPECT_TRUE(dialog.closeButton()->isDefault());
    EXPECT_FALSE(dialog.printButton()->isDefault());
}

// Each print click asks the printer chooser, which the test replaces. The dialog stays open
// whatever the outcome, and only a printer that cannot start raises an error prompt.
TEST(SendErrorReportDialog, printingKeepsTheReportOpenAndAPrinterThatFailsIsReported)
{
    QTemporaryDir dir;
    const QString pdf = dir.filePath(u"report.pdf"_s);
    RecordingPrompts prompts;
    SendErrorReportDialog dialog(kReport, prompts);
    dialog.show();

    int asked = 0;
    // Returning false acts as a cancelled print dialog: the chooser is asked once and nothing is
    // written.
    dialog.setPrinterChooser([&](QPrinter&) {
        ++asked;
        return false;
    });
    QTest::mouseClick(dialog.printButton(), Qt::LeftButton);
    EXPECT_EQ(asked, 1);
    EXPECT_TRUE(dialog.isVisible()) << "a cancelled print dialog leaves the report open";
    EXPECT_FALSE(QFile::exists(pdf));

    // A printer that cannot start: said so, nothing else happens.
    dialog.setPrinterChooser([&](QPrinter& printer) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        // The subfolder does not exist in the temporary directory, so the PDF file cannot be
        // opened and printing cannot begin.
        printer.setOutputFileName(dir.filePath(u"fehlt/report.pdf"_s));
        return true;
    });
    QTest::mouseClick(dialog.printButton(), Qt::LeftButton);
    ASSERT_EQ(prompts.errors.size(), 1);
    EXPECT_TRUE(prompts.errors[0].contains(u"konnte nicht gestartet werden"_s)) << prompts.errors[0].toStdString();
    EXPECT_TRUE(dialog.isVisible());

    dialog.setPrinterChooser([&](QPrinter& printer) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        return true;
    });
    QTest::mouseClick(dialog.printButton(), Qt::LeftButton);
    EXPECT_TRUE(dialog.isVisible()) << "printed, the report stays for another copy or the next step";
    // The error count is still the single one from the failed attempt.
    EXPECT_EQ(prompts.errors.size(), 1);
    QFile file(pdf);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    EXPECT_TRUE(bytes.startsWith("%PDF"));
    // Matching the newline or carriage return after "/Type /Page" keeps "/Type /Pages" out of the
    // count, so a count of one means a single page object.
    EXPECT_EQ(bytes.count("/Type /Page\n") + bytes.count("/Type /Page\r"), 1) << "one page";
}
