#include "shell/DialogCloser.h"

#include "shell/QtUserPrompts.h"

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QTimer>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

TEST(DialogCloser, cancelsTheOpenDialogAndEveryOneOpenedOnTheWayOut)
{
    DialogCloser closer;
    QtUserPrompts prompts;
    QDialog typing;
    auto* field = new QLineEdit(&typing);
    int afterwards = -1;
    bool answeredLater = true;

    // The user is typing into a dialog when the session ends.
    QTimer::singleShot(0, [&] {
        field->setText(u"halb getippt"_s);
        closer.closeFromNowOn();
    });
    const int result = typing.exec();
    // On the way out the program asks once more; nobody answers.
    answeredLater = prompts.ask({u"Nochmals senden?"_s, u"Senden"_s, {}}).accepted;
    QMessageBox box(QMessageBox::Information, u"Sendora"_s, u"Hinweis"_s);
    afterwards = box.exec();

    EXPECT_EQ(result, QDialog::Rejected) << "cancelled, as its cancel button would";
    EXPECT_FALSE(answeredLater);
    EXPECT_NE(afterwards, int(QMessageBox::Ok));
    EXPECT_TRUE(closer.isActive());
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}
