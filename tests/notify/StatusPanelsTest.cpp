/*
 * Tests how status bar panels get their text and colours. contrastTextColor picks black or white
 * text for a background, and panelColor maps each tone to a background. StatusPanels stores the
 * text and tone of each panel and emits changed. StatusBarWidget draws the panels and reports
 * clicks only on the send time panel.
 */
#include "notify/StatusPanels.h"

#include "notify/widgets/PanelColors.h"
#include "notify/widgets/StatusBarWidget.h"

#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

TEST(contrastTextColor, picksReadableTextForBackground)
{
    struct Case
    {
        std::optional<QColor> background;
        QColor expected;
    };
    // Each background is paired with the text colour expected on it, and no background stands for
    // the system button face.
    const Case cases[] = {
        {std::nullopt, Qt::black},             // system button face
        {QColor(0xFF, 0xFF, 0xFF), Qt::black}, // pure white
        {QColor(0x00, 0x00, 0x80), Qt::white}, // dark blue
        {QColor(0x00, 0x80, 0x00), Qt::white}, // send success green
        {QColor(0xFF, 0x00, 0x00), Qt::white}, // send failure red
        {QColor(0xFF, 0xFF, 0x00), Qt::black}, // yellow
        {QColor(0x00, 0x00, 0x00), Qt::white}, // black keeps its text readable
    };
    for (const Case& c : cases) {
        EXPECT_EQ(contrastTextColor(c.background), c.expected)
            << (c.background ? c.background->name().toStdString() : "system");
    }
    // Grey 0x80 has darkness 1 - 128/255 = 0.498: just below the threshold.
    EXPECT_EQ(contrastTextColor(QColor(0x80, 0x80, 0x80)), QColor(Qt::black));
    // 0x7F gives a darkness of 1 - 127/255 = 0.502, just above the threshold, so the text turns
    // white.
    EXPECT_EQ(contrastTextColor(QColor(0x7F, 0x7F, 0x7F)), QColor(Qt::white));
}

TEST(PanelColors, eachToneHasItsColour)
{
    // Plain has no colour of its own and gives nullopt, the case contrastTextColor answers with
    // black.
    EXPECT_FALSE(panelColor(PanelTone::Plain).has_value()) << "the system's button face";
    EXPECT_EQ(panelColor(PanelTone::Success), QColor(0, 128, 0));
    EXPECT_EQ(panelColor(PanelTone::Alert), QColor(255, 0, 0));
}

TEST(StatusPanels, textIsCutAfterSixtyCharactersAndEmptyClears)
{
    StatusPanels panels;
    QSignalSpy changed(&panels, &StatusPanels::changed);

    // 70 characters are cut to the first 60.
    panels.setText(StatusPanelId::SendTime, QString(70, QLatin1Char('x')));
    EXPECT_EQ(panels.panel(StatusPanelId::SendTime).text, QString(60, QLatin1Char('x')));
    // 59 letters and one emoji make 61 UTF-16 units; a cut at 60 would split the surrogate pair,
    // so the whole emoji goes and 59 remain.
    panels.setText(StatusPanelId::SendTime, QString(59, QLatin1Char('a')) + QStringLiteral("😀"));
    EXPECT_EQ(panels.panel(StatusPanelId::SendTime).text, QString(59, QLatin1Char('a')))
        << "half of a surrogate pair must not stay behind";
    panels.setText(StatusPanelId::SendTime, QString());
    EXPECT_TRUE(panels.panel(StatusPanelId::SendTime).text.isEmpty());
    // Each of the three setText calls emits changed once, the clearing one included.
    EXPECT_EQ(changed.count(), 3);
    EXPECT_TRUE(panels.panel(StatusPanelId::SendState).text.isEmpty()) << "the other panels stay as they were";
}

TEST(StatusPanels, toneChangesOnlyTheGivenPanel)
{
    StatusPanels panels;
    panels.setTone(StatusPanelId::SendState, PanelTone::Success);
    EXPECT_EQ(panels.panel(StatusPanelId::SendState).tone, PanelTone::Success);
    EXPECT_EQ(panels.panel(StatusPanelId::SendTime).tone, PanelTone::Plain);
    // Setting Plain again restores the default tone.
    panels.setTone(StatusPanelId::SendState, PanelTone::Plain);
    EXPECT_EQ(panels.panel(StatusPanelId::SendState).tone, PanelTone::Plain);
}

TEST(StatusBarWidget, onlyTheSendTimePanelReactsToClicks)
{
    StatusPanels panels;
    StatusBarWidget bar(panels);
    bar.resize(bar.sizeHint());
    bar.show();
    QSignalSpy clicked(&bar, &StatusBarWidget::sendTimePanelClicked);

    // Clicks fall on the vertical middle, and the x positions mean that at the size hint panel 0
    // spans 0 to 219 and panel 1 spans 220 to 459.
    const int y = bar.height() / 2;
    QTest::mouseClick(&bar, Qt::LeftButton, {}, QPoint(10, y));  // panel 0
    QTest::mouseClick(&bar, Qt::LeftButton, {}, QPoint(219, y)); // last pixel of panel 0
    QTest::mouseClick(&bar, Qt::LeftButton, {}, QPoint(500, y)); // panel 2
    EXPECT_EQ(clicked.count(), 0);
    // Both edge pixels of panel 1 count, so its hit area includes both ends.
    QTest::mouseClick(&bar, Qt::LeftButton, {}, QPoint(220, y)); // first pixel of panel 1
    QTest::mouseClick(&bar, Qt::LeftButton, {}, QPoint(459, y)); // last pixel of panel 1
    EXPECT_EQ(clicked.count(), 2);
}

TEST(StatusBarWidget, paintsEachPanelInItsColourWithContrastingText)
{
    StatusPanels panels;
    StatusBarWidget bar(panels);
    bar.resize(bar.sizeHint());
    panels.setTone(StatusPanelId::SendState, PanelTone::Alert);
    panels.setText(StatusPanelId::SendState, QStringLiteral("0 SMS wurden versendet"));

    const QImage image = bar.grab().toImage();
    // Pixel (200, 1) lies in panel 0, the send state panel, now red for Alert.
    EXPECT_EQ(image.pixelColor(200, 1), QColor(0xFF, 0x00, 0x00));
    bool whiteText = false;
    // The left part of panel 0 is searched for any pure white pixel, stopping at the first one, to
    // show that the text is drawn in the contrasting colour.
    for (int x = 4; x < 150 && !whiteText; ++x)
        for (int y = 2; y < image.height() && !whiteText; ++y)
            whiteText = image.pixelColor(x, y) == QColor(Qt::white);
    EXPECT_TRUE(whiteText) << "text on red is drawn in white";
    EXPECT_NE(image.pixelColor(300, 1), QColor(0xFF, 0x00, 0x00)) << "panel 1 keeps its colour";
}
