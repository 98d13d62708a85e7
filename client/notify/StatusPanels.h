#pragma once

#include <QColor>
#include <QObject>
#include <QString>

#include <array>
#include <optional>

// Background of a status panel: either the system's button-face colour
// (std::nullopt) or an explicit colour.
using PanelColor = std::optional<QColor>;

struct TStatusPanelRec
{
    int index = 0;
    QString text;
    PanelColor color;
};

// Black or white text for a panel background, whichever reads better.
QColor ContrastTextColor(const PanelColor& background);

// The three panel records of the main window's status bar: 0 send state,
// 1 send time, 2 account. Writers change a panel only through the two
// operations below; the status bar widget repaints on `changed`.
class StatusPanels : public QObject
{
    Q_OBJECT

public:
    static constexpr int kPanelCount = 3;
    static constexpr int kMaxTextLength = 60;

    explicit StatusPanels(QObject* parent = nullptr);

    void statbar_textChange(const QString& text, int index);
    void statbar_colorChange(const PanelColor& color, int index);

    const TStatusPanelRec& panel(int index) const;

signals:
    void changed(int index);

private:
    std::array<TStatusPanelRec, kPanelCount> m_panels;
};
