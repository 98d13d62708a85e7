#pragma once

#include "messaging/SendReport.h"

#include <QList>
#include <QString>

class QPainter;

// The printed send error report: one page with a small header line (when,
// from whom, which message), a bold heading, one line per failed recipient
// (name, number, "Fehler: " and code) and the legend of the codes. Every
// distance is a fixed number of 4600ths of the page width, truncated to
// whole device pixels; the header sits above the heading's place.
struct SendReportPage
{
    struct Line
    {
        QString text;
        int x = 0;
        int y = 0; // top of the text
        int pointSize = 12;
        bool bold = false;
    };

    // trunc(pageWidth / 4600 * units)
    static int scaled(int pageWidth, int units);

    // Where every text of the page goes, in the order it is printed.
    static QList<Line> layout(int pageWidth, const SendReport& report);

    // Draws the page onto any painter whose device is pageWidth pixels wide
    // (a printer, a PDF file, an image).
    static void paint(QPainter& painter, int pageWidth, const SendReport& report);
};
