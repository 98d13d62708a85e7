#pragma once

#include <QDialog>

struct MakerLinks;

// "Info über Sendora": program version and the maker's details.
class InfoDialog : public QDialog
{
    Q_OBJECT

public:
    // The version shows in the label "versionLabel".
    InfoDialog(const QString& appVersion, const MakerLinks& links, QWidget* parent = nullptr);
};
