/*
 * Tests the dialog that asks for one recipient's name and number, and enterNumberManually, which
 * runs it and adds the result to a RecipientListModel. The dialog tests build a ManualEntryDialog
 * directly and find its widgets by object name through child<T>. They drive those widgets with
 * QTest key and mouse events, or with QKeyEvents and QFocusEvents built by hand. The static checks
 * okAllowed and acceptsNumberKey are tested without any widget. The ManualEntry tests pass
 * enterNumberManually a runner made by typeAndClick, which plays the user on the shown dialog and
 * returns the dialog's result.
 */
#include "contacts/widgets/ManualEntryDialog.h"

#include "common/ChildLookup.h"
#include "contacts/RecipientListModel.h"

#include <QApplication>
#include <QClipboard>
#include <QFocusEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

TEST(ManualEntryDialog, captionsFollowTheComposeMode)
{
    // The SMS captions and the starting state: a preset name and an empty number, so OK starts
    // disabled.
    ManualEntryDialog sms(ComposeMode::Sms);
    EXPECT_EQ(sms.windowTitle(), u"Telefonnummer eingeben"_s);
    EXPECT_EQ(child<QLabel>(sms, u"numberLabel"_s)->text(), u"Telefon"_s);
    EXPECT_EQ(child<QLabel>(sms, u"nameLabel"_s)->text(), u"Name"_s);
    EXPECT_EQ(child<QGroupBox>(sms, u"manualContactGroup"_s)->title(), u" Manueller Kontakt "_s);
    EXPECT_EQ(child<QLineEdit>(sms, u"nameEdit"_s)->text(), u"manuelle Eingabe"_s);
    EXPECT_TRUE(child<QLineEdit>(sms, u"numberEdit"_s)->text().isEmpty());
    EXPECT_EQ(child<QPushButton>(sms, u"okButton"_s)->text(), u"OK"_s);
    EXPECT_EQ(child<QPushButton>(sms, u"cancelButton"_s)->text(), u"Abbrechen"_s);
    EXPECT_FALSE(child<QPushButton>(sms, u"okButton"_s)->isEnabled());

    // Fax mode is checked only for its title and number label; the other captions are asserted for
    // SMS alone.
    ManualEntryDialog fax(ComposeMode::Fax);
    EXPECT_EQ(fax.windowTitle(), u"Telefaxnummer eingeben"_s);
    EXPECT_EQ(child<QLabel>(fax, u"numberLabel"_s)->text(), u"Telefax"_s);
}

TEST(ManualEntryDialog, okAllowedNeedsNameAndNumberBeyondBlanks)
{
    struct Case
    {
        QString name;
        QString number;
        bool ok;
    };
    // Blanks alone count as empty in either field, but blanks around a digit do not: " 0 " passes,
    // while "\t \n" fails like "".
    const Case cases[] = {
        {u"manuelle Eingabe"_s, u"0171"_s, true},
        {u"a"_s, u" 0 "_s, true},
        {u""_s, u"0171"_s, false},
        {u"  "_s, u"0171"_s, false},
        {u"a"_s, u""_s, false},
        {u"a"_s, u"\t \n"_s, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ManualEntryDialog::okAllowed(c.name, c.number), c.ok)
            << c.name.toStdString() << "|" << c.number.toStdString();
}

TEST(ManualEntryDialog, numberFieldDropsEverythingButDigitsPlusAndEditingKeys)
{
    ManualEntryDialog dialog(ComposeMode::Sms);
    // Keys the filter refuses never reach the field. Of "+49 (171) abc-12.x3" only the plus and
    // the digits 4,9,1,7,1,1,2,3 stay, which gives "+49171123".
    QTest::keyClicks(child<QLineEdit>(dialog, u"numberEdit"_s), u"+49 (171) abc-12.x3"_s);
    EXPECT_EQ(child<QLineEdit>(dialog, u"numberEdit"_s)->text(), u"+49171123"_s);
    // Editing keys pass the filter: Backspace removes the trailing 3, then Home and Delete remove
    // the leading plus.
    QTest::keyClick(child<QLineEdit>(dialog, u"numberEdit"_s), Qt::Key_Backspace);
    EXPECT_EQ(child<QLineEdit>(dialog, u"numberEdit"_s)->text(), u"+4917112"_s);
    QTest::keyClick(child<QLineEdit>(dialog, u"numberEdit"_s), Qt::Key_Home);
    QTest::keyClick(child<QLineEdit>(dialog, u"numberEdit"_s), Qt::Key_Delete);
    EXPECT_EQ(child<QLineEdit>(dialog, u"numberEdit"_s)->text(), u"4917112"_s);

    struct Case
    {
        int key;
        Qt::KeyboardModifiers modifiers;
        QString text;
        bool accepted;
    };
    // acceptsNumberKey is judged by the event alone. Digits 0 to 9, plus, Backspace, the Ctrl+V,
    // Ctrl+C and Ctrl+X control characters, and keys without text such as Left all pass. Letters,
    // blanks, minus, asterisk, umlauts and other digits do not.
    const Case keys[] = {
        {Qt::Key_5, Qt::NoModifier, u"5"_s, true},          {Qt::Key_Plus, Qt::ShiftModifier, u"+"_s, true},
        {Qt::Key_Backspace, Qt::NoModifier, u"\b"_s, true}, {Qt::Key_V, Qt::ControlModifier, u"\x16"_s, true},
        {Qt::Key_C, Qt::ControlModifier, u"\x03"_s, true},  {Qt::Key_X, Qt::ControlModifier, u"\x18"_s, true},
        {Qt::Key_Left, Qt::NoModifier, {}, true},           {Qt::Key_A, Qt::NoModifier, u"a"_s, false},
        {Qt::Key_Space, Qt::NoModifier, u" "_s, false},     {Qt::Key_Minus, Qt::NoModifier, u"-"_s, false},
        {Qt::Key_Asterisk, Qt::NoModifier, u"*"_s, false},  {Qt::Key_Adiaeresis, Qt::NoModifier, u"ä"_s, false},
        {Qt::Key_unknown, Qt::NoModifier, u"٣"_s, false}, // a digit, but not 0 to 9
    };
    for (const Case& c : keys) {
        const QKeyEvent event(QEvent::KeyPress, c.key, c.modifiers, c.text);
        EXPECT_EQ(ManualEntryDialog::acceptsNumberKey(event), c.accepted) << c.text.toStdString();
    }
}

// A paste does not go through the key filter, so these cases check that pasted text is also cut
// down to digits and plus and is inserted after what was typed.
TEST(ManualEntryDialog, pastedTextIsFilteredAsTypedTextIs)
{
    struct Case
    {
        QString typed; // before the paste, the cursor at its end
        QString pasted;
        QString number;
        bool ok;
    };
    // For example, "+" typed and then "49 (171) 555-12\n" pasted keeps the digits 4917155512
    // behind the plus, giving "+4917155512". A paste with no digit leaves the field empty and OK
    // off.
    const Case cases[] = {
        {{}, u"0171 555 1234"_s, u"01715551234"_s, true},
        {u"+"_s, u"49 (171) 555-12\n"_s, u"+4917155512"_s, true},
        {{}, u"Tel.: 0049\t30/1234"_s, u"0049301234"_s, true},
        {u"0"_s, u"abc ä ٣"_s, u"0"_s, true},
        {{}, u"keine Nummer"_s, {}, false},
    };
    for (const Case& c : cases) {
        ManualEntryDialog dialog(ComposeMode::Sms);
        QLineEdit* number = child<QLineEdit>(dialog, u"numberEdit"_s);
        QTest::keyClicks(number, c.typed);
        // The clipboard belongs to the whole application, so each case sets it just before its
        // paste.
        QGuiApplication::clipboard()->setText(c.pasted);
        QTest::keyClick(number, Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(number->text(), c.number) << c.pasted.toStdString();
        EXPECT_EQ(child<QPushButton>(dialog, u"okButton"_s)->isEnabled(), c.ok) << c.pasted.toStdString();
    }

    // The context menu's paste, in the middle of the number.
    ManualEntryDialog dialog(ComposeMode::Sms);
    // QLineEdit::paste, the route the context menu takes, must filter too. With the cursor at 2 in
    // "0199", the clipboard text " 5-5 " shrinks to "55", which gives "015599" with the cursor at
    // 4, after the insert.
    QLineEdit* number = child<QLineEdit>(dialog, u"numberEdit"_s);
    QTest::keyClicks(number, u"0199"_s);
    number->setCursorPosition(2);
    QGuiApplication::clipboard()->setText(u" 5-5 "_s);
    number->paste();
    EXPECT_EQ(number->text(), u"015599"_s);
    EXPECT_EQ(number->cursorPosition(), 4);
}

TEST(ManualEntryDialog, okFollowsNameAndNumber)
{
    ManualEntryDialog dialog(ComposeMode::Sms);
    // The preset name is cleared first so that a number alone can be shown to leave OK disabled.
    child<QLineEdit>(dialog, u"nameEdit"_s)->clear();
    QTest::keyClicks(child<QLineEdit>(dialog, u"numberEdit"_s), u"0171"_s);
    EXPECT_FALSE(child<QPushButton>(dialog, u"okButton"_s)->isEnabled());

    QTest::keyClicks(child<QLineEdit>(dialog, u"nameEdit"_s), u"Eva"_s);
    EXPECT_TRUE(child<QPushButton>(dialog, u"okButton"_s)->isEnabled());

    // Emptying the name after the number takes OK away again.
    child<QLineEdit>(dialog, u"nameEdit"_s)->selectAll();
    QTest::keyClick(child<QLineEdit>(dialog, u"nameEdit"_s), Qt::Key_Backspace);
    EXPECT_FALSE(child<QPushButton>(dialog, u"okButton"_s)->isEnabled());

    QTest::keyClicks(child<QLineEdit>(dialog, u"nameEdit"_s), u"Eva"_s);
    // The same check from the number side: the name is present and the number is emptied.
    child<QLineEdit>(dialog, u"numberEdit"_s)->selectAll();
    QTest::keyClick(child<QLineEdit>(dialog, u"numberEdit"_s), Qt::Key_Backspace);
    EXPECT_FALSE(child<QPushButton>(dialog, u"okButton"_s)->isEnabled());
}

TEST(ManualEntryDialog, enteringCancelMakesItTheDefaultButton)
{
    ManualEntryDialog dialog(ComposeMode::Sms);
    // OK starts as the default button. A focus-in on Cancel, as tabbing to it would send, moves
    // the default to Cancel.
    EXPECT_TRUE(child<QPushButton>(dialog, u"okButton"_s)->isDefault());
    QFocusEvent focusIn(QEvent::FocusIn, Qt::TabFocusReason);
    QApplication::sendEvent(child<QPushButton>(dialog, u"cancelButton"_s), &focusIn);
    EXPECT_TRUE(child<QPushButton>(dialog, u"cancelButton"_s)->isDefault());
    EXPECT_FALSE(child<QPushButton>(dialog, u"okButton"_s)->isDefault());

    // The dialog is shown so that Return reaches it. With Cancel as the default, Return rejects
    // and hides the dialog, even though the name and number would allow OK.
    dialog.show();
    QTest::keyClicks(child<QLineEdit>(dialog, u"numberEdit"_s), u"0171"_s);
    QTest::keyClick(&dialog, Qt::Key_Return);
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_FALSE(dialog.isVisible());
}

namespace {

// Plays the user: types into the shown dialog and clicks a button.
ManualEntryRunner typeAndClick(const QString& name, const QString& number, bool ok, const QString& paste = {})
{
    // Captures by value, because the runner is called after typeAndClick has returned.
    return [=](ManualEntryDialog& dialog) {
        dialog.show();
        child<QLineEdit>(dialog, u"nameEdit"_s)->setText(name); // keyClicks types ASCII only
        // The number is typed, so it goes through the key filter as real input would.
        QTest::keyClicks(child<QLineEdit>(dialog, u"numberEdit"_s), number);
        if (!paste.isEmpty()) {
            QGuiApplication::clipboard()->setText(paste);
            QTest::keyClick(child<QLineEdit>(dialog, u"numberEdit"_s), Qt::Key_V, Qt::ControlModifier);
        }
        // A click on a disabled OK does nothing, so result() keeps its not-accepted value and
        // enterNumberManually adds nothing.
        QTest::mouseClick(ok ? child<QPushButton>(dialog, u"okButton"_s)
                             : child<QPushButton>(dialog, u"cancelButton"_s),
                          Qt::LeftButton);
        return dialog.result();
    };
}

} // namespace

TEST(ManualEntry, addsTypedRecipientOnOkOnlyWithAcceptableNewNumber)
{
    RecipientListModel list;
    // The name is set directly and the number typed: "0171 22" loses its blank and is stored as
    // the mobile number "017122".
    EXPECT_TRUE(enterNumberManually(list, nullptr, typeAndClick(u"Müller"_s, u"0171 22"_s, true)));
    ASSERT_EQ(list.count(), 1);
    EXPECT_EQ(list.entryAt(0)->fileAs(), u"Müller"_s);
    EXPECT_EQ(list.entryAt(0)->mobile(), u"017122"_s); // the blank never got in

    // Already in the list, and cancelled.
    EXPECT_FALSE(enterNumberManually(list, nullptr, typeAndClick(u"Zweiter"_s, u"017122"_s, true)));
    // Cancel gives false even with a number that is not yet in the list.
    EXPECT_FALSE(enterNumberManually(list, nullptr, typeAndClick(u"Dritter"_s, u"0999"_s, false)));
    // An empty number leaves OK disabled: the click does nothing.
    EXPECT_FALSE(enterNumberManually(list, nullptr, typeAndClick(u"Fünfter"_s, u"abc"_s, true)));
    // None of the three refused entries reached the list.
    EXPECT_EQ(list.count(), 1);

    // A pasted number loses what typing could not bring in either.
    EXPECT_TRUE(enterNumberManually(list, nullptr, typeAndClick(u"Vierter"_s, u"0"_s, true, u"171 5"_s)));
    // Nothing is typed and the whole number is pasted; the plus survives just as it does when
    // typed.
    EXPECT_TRUE(enterNumberManually(list, nullptr, typeAndClick(u"Sechster"_s, {}, true, u"+49301"_s)));
    ASSERT_EQ(list.count(), 3);
    // The typed "0" followed by the pasted "171 5" gives "01715".
    EXPECT_EQ(list.entryAt(1)->mobile(), u"01715"_s);
    EXPECT_EQ(list.entryAt(2)->mobile(), u"+49301"_s);
}

TEST(ManualEntry, faxModeAsksForFaxNumberAndStoresIt)
{
    RecipientListModel list;
    // The list's compose mode decides which captions enterNumberManually's dialog shows and which
    // field receives the number.
    list.setComposeMode(ComposeMode::Fax);
    QString title;
    QString label;
    const ManualEntryRunner inner = typeAndClick(u"Büro"_s, u"0301"_s, true);
    // Wraps the typing runner so the captions can be read while the dialog is up, then hands the
    // dialog on to it.
    EXPECT_TRUE(enterNumberManually(list, nullptr, [&](ManualEntryDialog& dialog) {
        title = dialog.windowTitle();
        label = child<QLabel>(dialog, u"numberLabel"_s)->text();
        return inner(dialog);
    }));
    EXPECT_EQ(title, u"Telefaxnummer eingeben"_s);
    EXPECT_EQ(label, u"Telefax"_s);
    ASSERT_EQ(list.count(), 1);
    // In fax mode the number lands in businessFax and the mobile field stays empty.
    EXPECT_EQ(list.entryAt(0)->businessFax(), u"0301"_s);
    EXPECT_TRUE(list.entryAt(0)->mobile().isEmpty());
}
