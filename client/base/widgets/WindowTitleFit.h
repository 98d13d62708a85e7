#pragma once

#include <QObject>

class QDialog;
class QSpacerItem;

// Keeps a dialog at least as wide as its window title needs: the title in
// the application's font, bold as title bars draw it, and room for the
// title bar's icon and buttons. It works through the dialog's layout, so
// that a layout which fixes the size and a size taken from sizeHint() both
// include it, and it follows later changes of the title and the font.
class WindowTitleFit : public QObject
{
    Q_OBJECT

public:
    // Room for the icon and the buttons of a title bar, in logical pixels
    // (Qt sizes are logical, so no scaling applies).
    static constexpr int kTitleBarRoom = 140;

    // Call once the dialog has its layout and title; the fit lives as long
    // as the dialog.
    static void apply(QDialog& dialog);

    // The width a window needs for this title.
    static int widthFor(const QString& title);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit WindowTitleFit(QDialog& dialog);
    void update();

    QDialog& m_dialog;
    int m_ownMinimumWidth;          // before the title counted
    QSpacerItem* m_strut = nullptr; // owned by the dialog's layout
};
