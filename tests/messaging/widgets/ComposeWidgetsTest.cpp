/*
 * Checks two compose widgets. LimitedTextEdit refuses typed and pasted input beyond a maximum
 * length counted as the gateway counts characters, while appendUnlimited can go past that maximum.
 * SendTimeDialog builds a send moment from a date picker and a time picker, starts at the injected
 * clock's now, and accepts only a moment strictly after the clock's current time.
 */
#include "common/ChildLookup.h"
#include "common/FixedClock.h"
#include "common/QtPrinters.h"
#include "common/RecordingPrompts.h"
#include "messaging/widgets/LimitedTextEdit.h"
#include "messaging/widgets/SendTimeDialog.h"

#include <QDateEdit>
#include <QGroupBox>
#include <QMimeData>
#include <QPushButton>
#include <QTest>
#include <QTimeEdit>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// A key event with Qt::Key_unknown that carries text inserts that text as typed input, which also
// works for characters no key code names, such as an emoji.
void typeText(QWidget* widget, const QString& text)
{
    QTest::sendKeyEvent(QTest::Press, widget, Qt::Key_unknown, text, Qt::NoModifier);
    QTest::sendKeyEvent(QTest::Release, widget, Qt::Key_unknown, text, Qt::NoModifier);
}

// Makes the protected insertFromMimeData callable, so a paste can be driven without the clipboard.
class PastingEdit : public LimitedTextEdit
{
public:
    using LimitedTextEdit::insertFromMimeData;
};

} // namespace

TEST(LimitedTextEdit, typingStopsAtTheMaximumCountedAsTheGatewayCounts)
{
    LimitedTextEdit edit;
    edit.setMaximumLength(10);
    edit.setPlainText(QString(7, u'a'));
    edit.moveCursor(QTextCursor::End);

    // Seven characters plus the line break make 9 of the 10 allowed.
    QTest::keyClick(&edit, Qt::Key_Return);
    EXPECT_EQ(edit.length(), 9) << "a line break counts two";
    QTest::keyClick(&edit, Qt::Key_Return);
    EXPECT_EQ(edit.length(), 9) << "no room for a second one";
    // The emoji would raise the count to 11, so it is dropped.
    typeText(&edit, u"😀"_s);
    EXPECT_EQ(edit.text(), u"aaaaaaa\n"_s) << "an emoji takes two";
    // Ж takes the last place, counting one, and x and y find no room.
    for (const QString& key : {u"Ж"_s, u"x"_s, u"y"_s})
        typeText(&edit, key);
    EXPECT_EQ(edit.text(), u"aaaaaaa\nЖ"_s);
    EXPECT_EQ(edit.length(), 10);

    // Two backspaces remove Ж and the line break, leaving 7; the emoji then raises the count to 9.
    QTest::keyClick(&edit, Qt::Key_Backspace);
    QTest::keyClick(&edit, Qt::Key_Backspace);
    typeText(&edit, u"😀"_s);
    EXPECT_EQ(edit.text(), u"aaaaaaa😀"_s) << "typed text outside Latin-1 is kept as it is";
    EXPECT_EQ(edit.length(), 9);

    // A selection makes room for what replaces it.
    edit.selectAll();
    QTest::keyClicks(&edit, u"b"_s);
    EXPECT_EQ(edit.text(), u"b"_s);
}

TEST(LimitedTextEdit, pastedTextIsCutButTheProgramsAppendIsNot)
{
    PastingEdit edit;
    edit.setMaximumLength(5);
    edit.setPlainText(u"abc"_s);
    edit.moveCursor(QTextCursor::End);
    QMimeData pasted;
    pasted.setText(u"defgh"_s);
    // The paste is cut to the room left: with "abc" and a maximum of 5, only "de" of "defgh" goes
    // in.
    edit.insertFromMimeData(&pasted);
    EXPECT_EQ(edit.text(), u"abcde"_s);

    edit.appendUnlimited(u"\nnoch mehr"_s);
    EXPECT_EQ(edit.text(), u"abcde\nnoch mehr"_s);
    // 5 characters, 2 for the line break and 9 for the appended words give 16.
    EXPECT_EQ(edit.length(), 16);
    QTest::keyClicks(&edit, u"z"_s);
    EXPECT_EQ(edit.length(), 16) << "beyond the maximum nothing more is typed";
}

TEST(SendTimeDialog, startsAtNowFollowsBothPickersAndRefusesAMomentThatIsNotAhead)
{
    FixedClock clock(QDateTime(QDate(2024, 3, 7), QTime(9, 41, 7, 300)));
    RecordingPrompts prompts;
    // The dialog reads the time through FixedClock, so the test can move now while the dialog is
    // open.
    SendTimeDialog dialog(clock, prompts);
    EXPECT_EQ(dialog.windowTitle(), u"Versandzeitpunkt"_s);
    EXPECT_EQ(child<QGroupBox>(dialog, u"sendTimeGroup"_s)->title(), u"Zeitgesteuerte SMS"_s);
    // The value drops the clock's milliseconds.
    EXPECT_EQ(dialog.value(), u"2024-03-07 09:41:07"_s);

    auto* date = child<QDateEdit>(dialog, u"dateEdit"_s);
    auto* time = child<QTimeEdit>(dialog, u"timeEdit"_s);
    date->setDate(QDate(2001, 12, 24));
    EXPECT_EQ(dialog.value(), u"2001-12-24 09:41:07"_s);
    time->setTime(QTime(18, 5, 0));
    // Each picker changes its own half of the value and leaves the other half as it was.
    EXPECT_EQ(dialog.value(), u"2001-12-24 18:05:00"_s);

    dialog.show();
    QPushButton* ok = child<QPushButton>(dialog, u"okButton"_s);
    ok->click();
    EXPECT_TRUE(dialog.isVisible()) << "a past moment is refused, the dialog stays";
    EXPECT_EQ(prompts.errors, QStringList {u"Der Versandzeitpunkt liegt in der Vergangenheit."_s});

    // Now itself is no longer ahead; the time goes on while the dialog is open.
    date->setDate(QDate(2024, 3, 7));
    time->setTime(QTime(9, 45, 0));
    // A moment equal to the clock's now is refused as well, so accepting needs a strictly later
    // moment.
    clock.set(QDateTime(QDate(2024, 3, 7), QTime(9, 45, 0)));
    ok->click();
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(prompts.errors.size(), 2);

    // With the clock one second earlier, the chosen moment is ahead, so OK accepts and closes.
    clock.set(QDateTime(QDate(2024, 3, 7), QTime(9, 44, 59)));
    ok->click();
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.value(), u"2024-03-07 09:45:00"_s);
}
