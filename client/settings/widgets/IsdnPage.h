#pragma once

#include <QWidget>

// "CAPI": the ISDN call monitor's fields. Nothing selects the page, and
// nothing on it is loaded or stored.
class IsdnPage : public QWidget
{
    Q_OBJECT

public:
    explicit IsdnPage(QWidget* parent = nullptr);
};
