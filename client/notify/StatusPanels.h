#pragma once

#include <QColor>
#include <QObject>
#include <QString>

#include <array>
#include <optional>

// Background of a status panel: either the system's button-face colour
// (std::nullopt) or an explicit colour.
using PanelColor = std::optional<QColor>;

struct StatusPanel
{
    int index = 0;
    QString text;
    PanelColor color;
};

// Black or white text for a panel background, whichever reads better.
QColor contrastTextColor(const PanelColor& background);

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

    void setStatusText(const QString& text, int index);
    void setStatusColor(const PanelColor& color, int index);

    const StatusPanel& panel(int index) const;

signals:
    void changed(int index);

private:
    std::array<StatusPanel, kPanelCount> m_panels;
};
