/*
 * Tests FlatButton's two static mappings: from the flags a button reports to a State, and from a
 * State to its border, face and text colours. A last test checks that a painted button uses the
 * colours of the state it reports.
 */
#include "updater/widgets/FlatButton.h"

#include <QImage>

#include <gtest/gtest.h>

using State = FlatButton::State;

TEST(FlatButton, stateFollowsWhatTheButtonReports)
{
    const struct
    {
        bool enabled, down, underMouse, focused;
        State expected;
    } cases[] = {
        {true, true, false, false, State::Hot},        {true, false, true, false, State::Hot},
        {true, true, true, true, State::Hot},          {true, false, false, true, State::Focused},
        {true, false, false, false, State::Idle},      {false, true, true, true, State::Disabled},
        {false, false, false, false, State::Disabled},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FlatButton::stateOf(c.enabled, c.down, c.underMouse, c.focused), c.expected)
            << c.enabled << c.down << c.underMouse << c.focused;
}

TEST(FlatButton, eachStateHasItsColours)
{
    const struct
    {
        State state;
        QRgb border, face, text;
    } cases[] = {
        {State::Hot, 0x08246B, 0x8492B5, 0x000000},
        {State::Focused, 0x08246B, 0xB5BACE, 0x000000},
        {State::Idle, 0x9CA6C6, 0xCED3E7, 0x000000},
        {State::Disabled, 0xC9C7BA, 0xEAE9E1, 0x808080},
    };
    for (const auto& c : cases) {
        const FlatButton::Look look = FlatButton::lookOf(c.state);
        // The 0xFFFFFF mask drops the alpha byte, so only red, green and blue are compared.
        EXPECT_EQ(look.border.rgb() & 0xFFFFFF, c.border) << int(c.state);
        EXPECT_EQ(look.face.rgb() & 0xFFFFFF, c.face) << int(c.state);
        EXPECT_EQ(look.text.rgb() & 0xFFFFFF, c.text) << int(c.state);
    }
}

TEST(FlatButton, paintsBorderAndFaceInTheColoursOfItsState)
{
    for (const bool enabled : {true, false}) {
        FlatButton button(QStringLiteral("Abbrechen"));
        button.resize(100, 30);
        button.setEnabled(enabled);
        // The button is never shown, hovered, pressed or focused, so its state can only be Idle or
        // Disabled.
        const FlatButton::Look look = FlatButton::lookOf(button.state());
        EXPECT_EQ(button.state(), enabled ? State::Idle : State::Disabled);

        const QImage picture = button.grab().toImage();
        // The two corner pixels of the 100 by 30 widget lie on the border, and (3, 15) lies inside
        // it on the face.
        EXPECT_EQ(picture.pixelColor(0, 0), look.border) << enabled;
        EXPECT_EQ(picture.pixelColor(99, 29), look.border) << enabled;
        EXPECT_EQ(picture.pixelColor(3, 15), look.face) << enabled;
    }
}
