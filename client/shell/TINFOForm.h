#pragma once

#include <QDialog>

class QLabel;
struct MakerLinks;

// "Info über Sendora": program version and the maker's details.
class TINFOForm : public QDialog
{
    Q_OBJECT

public:
    TINFOForm(const QString& appversion, const MakerLinks& links, QWidget* parent = nullptr);

    QLabel* lbl_version;
};
