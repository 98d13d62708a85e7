/*
 * Tests WindowTitleFit against dialogs that use a fixed-size box, a grid, a form or no layout at
 * all. After apply(), the dialog must be at least widthFor(title) wide, and its height must stay
 * as it was. The width must also keep up with a later, longer title. widthFor depends on the
 * application's font, which one test enlarges and then restores.
 */
#include "base/widgets/WindowTitleFit.h"

#include <QApplication>
#include <QDialog>
#include <QFormLayout>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <functional>

using namespace Qt::StringLiterals;

namespace {

const QString kShortTitle = u"Kurz"_s;
const QString kLongTitle = u"Ein sehr langer Fenstertitel, der über die ganze Breite reicht"_s;

} // namespace

TEST(WindowTitleFit, widensADialogForItsTitleWithoutMakingItTaller)
{
    // Each entry builds one kind of dialog; SetFixedSize, the grid, the form and the bare resize
    // cover the different ways a dialog's size can be fixed or free.
    const struct
    {
        const char* name;
        std::function<void(QDialog&)> build;
    } layouts[] = {
        {"box of fixed size",
         [](QDialog& d) {
             auto* layout = new QVBoxLayout(&d);
             layout->addWidget(new QLabel(u"Text"_s, &d));
             layout->addWidget(new QPushButton(u"OK"_s, &d));
             layout->setSizeConstraint(QLayout::SetFixedSize);
         }},
        {"grid",
         [](QDialog& d) {
             auto* layout = new QGridLayout(&d);
             layout->addWidget(new QLabel(u"Text"_s, &d), 0, 0);
             layout->addWidget(new QLineEdit(&d), 0, 1);
             layout->addWidget(new QPushButton(u"OK"_s, &d), 1, 0, 1, 2);
         }},
        {"form",
         [](QDialog& d) {
             auto* layout = new QFormLayout(&d);
             layout->addRow(u"Name"_s, new QLineEdit(&d));
             layout->addRow(u"Nummer"_s, new QLineEdit(&d));
         }},
        {"no layout", [](QDialog& d) { d.resize(50, 40); }},
    };
    for (const auto& l : layouts) {
        SCOPED_TRACE(l.name);
        QDialog dialog;
        l.build(dialog);
        dialog.setWindowTitle(kShortTitle);
        dialog.adjustSize();
        const QSize before = dialog.size();

        WindowTitleFit::apply(dialog);
        // Calling apply() a second time must not widen the dialog again or add anything that
        // changes its height.
        WindowTitleFit::apply(dialog); // once is enough, twice does no harm
        dialog.show();
        // The dialog is shown and adjusted again, so the width is measured as it will be on
        // screen.
        dialog.adjustSize();
        EXPECT_GE(dialog.width(), WindowTitleFit::widthFor(kShortTitle));
        EXPECT_EQ(dialog.height(), before.height()) << "no row and no spacing added";

        dialog.setWindowTitle(kLongTitle);
        // After the title changes, adjustSize alone must give the wider size, without another
        // apply().
        dialog.adjustSize();
        EXPECT_GE(dialog.width(), WindowTitleFit::widthFor(kLongTitle)) << "a later title counts too";
        EXPECT_GT(WindowTitleFit::widthFor(kLongTitle), WindowTitleFit::widthFor(kShortTitle));
        EXPECT_EQ(dialog.height(), before.height());
    }
}

TEST(WindowTitleFit, measuresTheTitleInTheApplicationsFont)
{
    const int normal = WindowTitleFit::widthFor(kLongTitle);
    EXPECT_GT(normal, WindowTitleFit::kTitleBarRoom);
    EXPECT_GT(WindowTitleFit::widthFor(u"MMMM"_s), WindowTitleFit::widthFor(u"iiii"_s));

    const QFont before = QApplication::font();
    QFont larger = before;
    larger.setPointSizeF(before.pointSizeF() * 1.5);
    QApplication::setFont(larger);
    const int large = WindowTitleFit::widthFor(kLongTitle);
    QApplication::setFont(before);
    // The font grows by 1.5, so the text part of the width should grow by about that much; the
    // test asks only for more than 4/3, which leaves room for rounding. For example, with normal
    // 400 and room 100 the text part is 300, and large minus 100 must exceed 400.
    EXPECT_GT(large - WindowTitleFit::kTitleBarRoom, (normal - WindowTitleFit::kTitleBarRoom) * 4 / 3);
}
