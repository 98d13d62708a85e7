#pragma once

#include <QColor>

#include <optional>

enum class PanelTone;

// The colours of a status panel. Plain panels keep the system's button face
// (no colour of their own); success is green and an alert red, as the
// program has always shown them.
std::optional<QColor> panelColor(PanelTone tone);

// Black or white text for a panel background, whichever reads better.
QColor contrastTextColor(const std::optional<QColor>& background);
