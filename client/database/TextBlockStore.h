#pragma once

#include "database/TableStore.h"

#include <QList>
#include <QString>

#include <optional>

class DatabaseConnection;

// One row of the table textbaustein: a reusable message text.
struct TextBlockRecord
{
    qint32 id = 0;
    QString name; // bezeichnung
    QString text; // nachricht
};

// The table textbaustein. The caller has (re)opened the connection.
class TextBlockStore : public TableStore
{
public:
    explicit TextBlockStore(DatabaseConnection& connection);

    // Every text block, by name.
    std::optional<QList<TextBlockRecord>> list();
    std::optional<qint32> insert(const QString& name, const QString& text);
    // False with rowGone() when the block is no longer there.
    bool updateText(qint32 id, const QString& text);
    bool remove(qint32 id);
};
