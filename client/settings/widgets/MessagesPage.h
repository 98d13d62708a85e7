#pragma once

#include <QWidget>

class QCheckBox;
class QComboBox;
struct UserOptions;

// "Nachrichten": the longest SMS the user sends, and the flash option.
class MessagesPage : public QWidget
{
    Q_OBJECT

public:
    explicit MessagesPage(QWidget* parent = nullptr);

    void load(const UserOptions& options);
    void store(UserOptions& options) const;

    QComboBox* lengthList() const { return m_length; }
    QCheckBox* flashBox() const { return m_flash; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QComboBox* m_length;
    QCheckBox* m_flash;
};
