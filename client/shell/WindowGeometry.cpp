#include "shell/WindowGeometry.h"

#include <QByteArray>
#include <QDataStream>
#include <QGuiApplication>
#include <QRect>
#include <QScreen>
#include <QString>
#include <QWidget>

#include <algorithm>
#include <optional>

namespace {

// What QWidget::saveGeometry() writes first: a magic number, its format
// version and the frame rectangle, the same since Qt 4.
constexpr quint32 kGeometryMagic = 0x1D9D0CB;

std::optional<QRect> savedFrame(const QByteArray& geometry)
{
    QDataStream stream(geometry);
    stream.setVersion(QDataStream::Qt_4_0);
    quint32 magic = 0;
    quint16 majorVersion = 0;
    quint16 minorVersion = 0;
    QRect frame;
    stream >> magic >> majorVersion >> minorVersion >> frame;
    if (stream.status() != QDataStream::Ok || magic != kGeometryMagic || !frame.isValid())
        return std::nullopt;
    return frame;
}

// Qt would pull a window from a screen that is gone onto another one, keeping
// an odd size and place; a window whose middle lies on no screen starts as
// a new one instead.
bool onSomeScreen(const QRect& frame)
{
    const QList<QScreen*> screens = QGuiApplication::screens();
    return std::any_of(screens.begin(), screens.end(),
                       [&frame](const QScreen* screen) { return screen->geometry().contains(frame.center()); });
}

} // namespace

namespace WindowGeometry {

QString saved(const QWidget& window)
{
    return QString::fromLatin1(window.saveGeometry().toBase64());
}

bool restore(QWidget& window, const QString& stored)
{
    if (stored.isEmpty())
        return false;
    const QByteArray::FromBase64Result decoded =
        QByteArray::fromBase64Encoding(stored.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded)
        return false;
    const std::optional<QRect> frame = savedFrame(*decoded);
    if (!frame || !onSomeScreen(*frame))
        return false;
    return window.restoreGeometry(*decoded);
}

} // namespace WindowGeometry
