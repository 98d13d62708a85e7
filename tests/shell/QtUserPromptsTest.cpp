/*
 * Shows the real Qt message boxes and secret dialog of QtUserPrompts, and answers them from a
 * zero-delay timer that fires once the prompt's modal loop is running. The timer callback finds
 * the box as the active modal widget, records its icon, text, sorted button texts and default
 * button in a shared ShownBox, then answers with a key or a click. Each test checks both the
 * recorded look of the prompt and the value the prompt returns.
 */
#include "shell/QtUserPrompts.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

// Filled inside the timer callback and read after the prompt returns; a shared_ptr lets both sides
// reach the same record.
struct ShownBox
{
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QStringList buttons;
    QString defaultButton;
    QString text;
};

} // namespace

TEST(QtUserPrompts, deleteQuestionIsAWarningWithJaAndNeinAndNeinAsDefault)
{
    QtUserPrompts prompts;
    // How the user answers: a key (Return, Escape) or, for 0, a click on "Ja".
    const struct
    {
        int key;
        bool answer;
    } cases[] = {{Qt::Key_Return, false}, {Qt::Key_Escape, false}, {0, true}};
    for (const auto& c : cases) {
        auto shown = std::make_shared<ShownBox>();
        QTimer::singleShot(0, [shown, key = c.key] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            shown->icon = box->icon();
            shown->text = box->text();
            QAbstractButton* ja = nullptr;
            for (QAbstractButton* button : box->buttons()) {
                shown->buttons << button->text();
                // The stored text keeps the & mnemonic marker, so the comparison includes it.
                if (button->text() == u"&Ja")
                    ja = button;
            }
            // Sorting makes the check independent of the order in which the platform lays out the
            // buttons.
            shown->buttons.sort();
            if (box->defaultButton())
                shown->defaultButton = box->defaultButton()->text();
            if (key != 0)
                QTest::keyClick(box, static_cast<Qt::Key>(key));
            else if (ja)
                ja->click();
            else
                box->reject();
        });
        EXPECT_EQ(prompts.confirmWarning(u"Wollen Sie diesen Kontakt wirklich löschen?"_s), c.answer) << c.key;
        EXPECT_EQ(shown->icon, QMessageBox::Warning);
        EXPECT_EQ(shown->text, u"Wollen Sie diesen Kontakt wirklich löschen?"_s);
        EXPECT_EQ(shown->buttons, (QStringList {u"&Ja"_s, u"&Nein"_s}));
        EXPECT_EQ(shown->defaultButton, u"&Nein"_s);
    }
}

TEST(QtUserPrompts, aSecretIsTypedMaskedAndItsCheckBoxReported)
{
    QtUserPrompts prompts;
    const struct
    {
        bool accept;
        bool store;
    } cases[] = {{true, true}, {true, false}, {false, true}};
    for (const auto& c : cases) {
        // Starts as Normal, so reading Password afterwards proves the callback saw a masked field.
        auto echo = std::make_shared<QLineEdit::EchoMode>(QLineEdit::Normal);
        QTimer::singleShot(0, [c, echo] {
            QWidget* dialog = QApplication::activeModalWidget();
            ASSERT_NE(dialog, nullptr);
            auto* edit = dialog->findChild<QLineEdit*>(u"secretEdit"_s);
            auto* store = dialog->findChild<QCheckBox*>(u"storeCheckBox"_s);
            ASSERT_TRUE(edit && store);
            *echo = edit->echoMode();
            QTest::keyClicks(edit, u"Kennwort"_s);
            edit->insert(u" ä"_s); // typed through an input method
            store->setChecked(c.store);
            QTest::keyClick(edit, c.accept ? Qt::Key_Return : Qt::Key_Escape);
        });
        const std::optional<UserPrompts::Secret> secret =
            prompts.askSecret(u"Kennwort für die Datenbank sendora:"_s, u"Kennwort speichern"_s);
        EXPECT_EQ(*echo, QLineEdit::Password);
        // Escape returns no secret at all, even though the box was ticked.
        ASSERT_EQ(secret.has_value(), c.accept);
        if (secret) {
            EXPECT_EQ(secret->text, u"Kennwort ä"_s);
            EXPECT_EQ(secret->checked, c.store);
        }
    }
}

TEST(QtUserPrompts, aSendQuestionHasCancelAsDefaultAndReportsItsCheckBox)
{
    QtUserPrompts prompts;
    // How the user answers: a key (Return, Space, Escape) or, for 0, ticks the
    // box and clicks "Senden".
    const struct
    {
        int key;
        bool accepted;
        bool checked;
    } cases[] = {{Qt::Key_Return, false, false},
                 {Qt::Key_Space, false, false},
                 {Qt::Key_Escape, false, false},
                 {0, true, true}};
    for (const auto& c : cases) {
        auto shown = std::make_shared<ShownBox>();
        QTimer::singleShot(0, [shown, key = c.key] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            shown->text = box->text();
            QAbstractButton* send = nullptr;
            for (QAbstractButton* button : box->buttons()) {
                shown->buttons << button->text();
                if (button->text() == u"Senden")
                    send = button;
            }
            shown->buttons.sort();
            if (box->defaultButton())
                shown->defaultButton = box->defaultButton()->text();
            // Every case expects the check box to be present, since the question is asked with a
            // check-box label.
            ASSERT_NE(box->checkBox(), nullptr);
            if (key != 0) {
                // Sends the key to the focused widget, so Space presses whichever button has
                // focus.
                QTest::keyClick(box->focusWidget() ? box->focusWidget() : box, static_cast<Qt::Key>(key));
            } else {
                box->checkBox()->setChecked(true);
                send->click();
            }
        });
        const UserPrompts::Answer answer =
            prompts.ask({u"Nachricht an 21 Empfänger senden (bis zu 21 SMS)?"_s, u"Senden"_s, u"Nicht mehr fragen"_s});
        EXPECT_EQ(answer.accepted, c.accepted) << c.key;
        // Checked stays false in the key cases because the box is never ticked there.
        EXPECT_EQ(answer.checked, c.checked) << c.key;
        EXPECT_EQ(shown->text, u"Nachricht an 21 Empfänger senden (bis zu 21 SMS)?"_s);
        EXPECT_EQ(shown->buttons, (QStringList {u"Abbrechen"_s, u"Senden"_s}));
        EXPECT_EQ(shown->defaultButton, u"Abbrechen"_s) << "a stray Enter does not send";
    }
}
