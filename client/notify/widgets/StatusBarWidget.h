#pragma once

#include "notify/StatusPanels.h"

#include <QWidget>

// Draws the three status panels side by side, each its own text on its own
// background, and reports clicks on the send-time panel and on links.
class StatusBarWidget : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kPanelWidths[3] = {220, 240, 200};

    explicit StatusBarWidget(const StatusPanels& panels, QWidget* parent = nullptr);

    QSize sizeHint() const override;
    // The panel under a horizontal position, or -1 beyond the last panel.
    static int panelAt(int x);
    QRect panelRect(int index) const;

signals:
    void sendTimePanelClicked();
    // A click on a panel whose text is a link.
    void linkActivated(StatusPanelId panel);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    bool isLinkAt(int x) const;

    const StatusPanels& m_panels;
};
