// Writes the program's icon into an hicolor theme tree for the package:
// icon-export OUTDIR writes OUTDIR/hicolor/NxN/apps/NAME.png for the usual
// sizes and OUTDIR/hicolor/scalable/apps/NAME.svg.
#include "base/widgets/ProgramIcon.h"

#include <QDir>
#include <QFile>

#include <cstdio>

// Exits with 2 on wrong usage, 1 on the first file that cannot be written, and 0 when all are
// written.
int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fputs("Aufruf: icon-export ZIELORDNER\n", stderr);
        return 2;
    }
    const QDir out(QString::fromLocal8Bit(argv[1]));
    const QString name = ProgramIcon::themeName();

    // Each size is drawn separately rather than scaled from one image.
    for (const int size : {16, 22, 24, 32, 48, 64, 128, 256}) {
        const QString folder = QStringLiteral("hicolor/%1x%1/apps").arg(size);
        // Folders are created relative to OUTDIR; a failure in mkpath or in save stops the run.
        if (!out.mkpath(folder)
            || !ProgramIcon::draw(size).save(out.filePath(folder + u'/' + name + QStringLiteral(".png")))) {
            std::fprintf(stderr, "icon-export: %s nicht geschrieben\n", qPrintable(out.filePath(folder)));
            return 1;
        }
    }
    QFile svg(out.filePath(QStringLiteral("hicolor/scalable/apps/") + name + QStringLiteral(".svg")));
    // Writing the SVG counts as failed if the folder, open, write or flush fails.
    if (!out.mkpath(QStringLiteral("hicolor/scalable/apps")) || !svg.open(QIODevice::WriteOnly)
        || svg.write(ProgramIcon::scalable()) < 0 || !svg.flush()) {
        std::fprintf(stderr, "icon-export: %s nicht geschrieben\n", qPrintable(svg.fileName()));
        return 1;
    }
    return 0;
}
