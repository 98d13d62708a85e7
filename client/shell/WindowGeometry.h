#pragma once

class QString;
class QWidget;

// A window's size, position and state between program runs, kept as the
// Base64 form of QWidget::saveGeometry().
namespace WindowGeometry {

// The stored form of the window's geometry.
QString saved(const QWidget& window);

// Applies a stored form before the window shows. False, with the window left
// as it was, when the form cannot be read or would put the window on no
// screen (one that is no longer attached, say).
bool restore(QWidget& window, const QString& stored);

} // namespace WindowGeometry
