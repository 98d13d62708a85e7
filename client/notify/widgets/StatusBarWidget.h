#pragma once

#include <QWidget>

class StatusPanels;

// Draws the three status panels side by side, each its own text on its own
// background, and reports clicks on the send-time panel.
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

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    const StatusPanels& m_panels;
};
