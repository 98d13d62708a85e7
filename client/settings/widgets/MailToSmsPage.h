#pragma once

#include "settings/MailToSmsOptions.h"

#include <QWidget>

#include <array>

class QCheckBox;
class QLineEdit;

// "MailToSMS": which parts of a forwarded e-mail become the SMS. Nothing
// in the dialog selects the page; it is loaded only when it is shown.
class MailToSmsPage : public QWidget
{
    Q_OBJECT

public:
    explicit MailToSmsPage(QWidget* parent = nullptr);

    void load(const MailToSmsOptions& options);
    MailToSmsOptions options() const;
    bool isLoaded() const { return m_loaded; }

private:
    struct PartControls
    {
        QCheckBox* used = nullptr;
        QCheckBox* limited = nullptr;
        QLineEdit* maxLength = nullptr;
    };

    std::array<PartControls, 3> m_parts;
    bool m_loaded = false;
};
