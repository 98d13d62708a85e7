/*
 * Lays out and paints the printed page of a send report. layout() computes each line's text,
 * position, size and weight in device pixels scaled from the page width. paint() draws the lines
 * in that order and turns each line's top into a baseline.
 */
#include "messaging/widgets/SendReportPage.h"

#include <QFont>
#include <QFontMetrics>
#include <QPainter>

#include <cmath>

int SendReportPage::scaled(int pageWidth, int units)
{
    // Example: for a page 4960 pixels wide, k is about 1.078, so 100 units become 107.8, truncated
    // to 107.
    const double k = double(pageWidth) / 4600.0;
    return int(std::trunc(k * units));
}

QList<SendReportPage::Line> SendReportPage::layout(int pageWidth, const SendReport& report)
{
    const auto k = [pageWidth](int units) { return scaled(pageWidth, units); };
    const int left = k(100);
    const int top = k(120);

    QList<Line> lines;
    // 8-point header at k(20), above the heading at k(120).
    lines.append({report.headerLine(), left, k(20), 8, false});
    lines.append({QStringLiteral("an folgende Empfänger konnte keine SMS gesendet werden:"), left, top, 12, true});
    // Rows start k(100) below the heading and are k(120) apart. On a 4600-pixel page the first row
    // is at 340 and the second at 460.
    int y = top + k(100);
    for (const FailureRecord& failure : report.failures) {
        y += k(120);
        lines.append({failure.name, left, y, 12, false});
        lines.append({failure.number, left + k(2000), y, 12, false});
        lines.append({QStringLiteral("Fehler: %1").arg(failure.code), left + k(3500), y, 12, false});
    }
    // The legend title goes k(200) below the last row, or below the heading's gap when there are
    // no failures. Each legend line follows k(90) further down.
    y += k(200);
    lines.append({QStringLiteral("Erläuterung zur Fehlernummer:"), left, y, 10, false});
    for (const QString& legend : {QStringLiteral("Fehler 10: API-Key / Kundennummer / Passwort falsch"),
                                  QStringLiteral("Fehler 20: kein Guthaben vorhanden"),
                                  QStringLiteral("Fehler 30: Empfängernummer hat falsches Format bzw. wird nicht "
                                                 "unterstützt")}) {
        y += k(90);
        lines.append({legend, left, y, 10, false});
    }
    return lines;
}

void SendReportPage::paint(QPainter& painter, int pageWidth, const SendReport& report)
{
    // Saves and restores the painter's state, so pen and font changes do not reach the caller's
    // painter.
    painter.save();
    painter.setPen(Qt::black);
    QFont font = painter.font();
    for (const Line& line : layout(pageWidth, report)) {
        font.setPointSize(line.pointSize);
        font.setBold(line.bold);
        painter.setFont(font);
        // The position is the top left of the text, as a printer places it.
        const int baseline = line.y + painter.fontMetrics().ascent();
        painter.drawText(QPoint(line.x, baseline), line.text);
    }
    painter.restore();
}
