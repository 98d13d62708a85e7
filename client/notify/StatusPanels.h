#pragma once

#include <QObject>
#include <QString>

#include <array>

// The three panels of the main window's status bar, left to right.
enum class StatusPanelId { SendState = 0, SendTime = 1, Account = 2 };

// What a panel's background says; the status bar chooses the colours.
enum class PanelTone { Plain, Success, Alert };

struct StatusPanel
{
    StatusPanelId id = StatusPanelId::SendState;
    QString text;
    PanelTone tone = PanelTone::Plain;
    bool link = false; // a click on the text leads to where it can be mended
};

// The three panel records of the main window's status bar: the send state,
// the send time and the account. Writers change a panel only through the two
// operations below; the status bar widget repaints on `changed`.
class StatusPanels : public QObject
{
    Q_OBJECT

public:
    static constexpr int kPanelCount = 3;
    static constexpr int kMaxTextLength = 60;

    explicit StatusPanels(QObject* parent = nullptr);

    void setText(StatusPanelId id, const QString& text);
    void setTone(StatusPanelId id, PanelTone tone);
    // A panel whose text is a link until the next setText().
    void setLink(StatusPanelId id, bool link);

    const StatusPanel& panel(StatusPanelId id) const;

signals:
    void changed(StatusPanelId id);

private:
    std::array<StatusPanel, kPanelCount> m_panels;
};
