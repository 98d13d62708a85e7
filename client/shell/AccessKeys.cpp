#include "shell/AccessKeys.h"

#include <QAction>
#include <QList>
#include <QMenu>
#include <QSet>
#include <QString>

#include <algorithm>

namespace {

// Index of the "&" that marks the access key, or -1.
qsizetype markerOf(const QString& caption)
{
    for (qsizetype i = 0; i + 1 < caption.size(); ++i) {
        if (caption.at(i) != u'&')
            continue;
        if (caption.at(i + 1) != u'&')
            return i;
        ++i; // "&&" shows one ampersand
    }
    return -1;
}

// The access key of a caption in lower case; null when it has none.
QChar keyOf(const QString& caption)
{
    const qsizetype marker = markerOf(caption);
    return marker < 0 ? QChar() : caption.at(marker + 1).toLower();
}

QString withoutMarker(const QString& caption)
{
    const qsizetype marker = markerOf(caption);
    return marker < 0 ? caption : QString(caption).remove(marker, 1);
}

// The other menus that show the action; a key it takes must be free there too.
QList<QMenu*> otherMenus(const QAction* action, const QMenu* menu)
{
    QList<QMenu*> menus;
    for (QObject* object : action->associatedObjects()) {
        if (auto* other = qobject_cast<QMenu*>(object); other && other != menu)
            menus.append(other);
    }
    return menus;
}

QSet<QChar> keysIn(const QMenu* menu, const QAction* except)
{
    QSet<QChar> keys;
    for (const QAction* action : menu->actions()) {
        if (action != except && !action->isSeparator())
            keys.insert(keyOf(action->text()));
    }
    keys.remove(QChar());
    return keys;
}

// Puts the "&" before the first letter or digit that is not taken; the
// shortcut column after a tab is no part of the caption.
void giveKey(QAction* action, const QSet<QChar>& taken)
{
    const QString caption = action->text();
    for (qsizetype i = 0; i < caption.size() && caption.at(i) != u'\t'; ++i) {
        const QChar c = caption.at(i);
        if (c == u'&') {
            ++i; // the second "&" of a plain ampersand
            continue;
        }
        if ((c.isLetter() || c.isDigit()) && !taken.contains(c.toLower())) {
            action->setText(QString(caption).insert(i, u'&'));
            return;
        }
    }
}

} // namespace

void assignAccessKeys(QMenu* menu)
{
    if (!menu)
        return;
    QList<QAction*> entries;
    for (QAction* action : menu->actions()) {
        if (!action->isSeparator())
            entries.append(action);
    }
    // Visible entries before hidden ones, so that a hidden entry never
    // takes the key a visible one would get.
    std::stable_partition(entries.begin(), entries.end(), [](const QAction* action) { return action->isVisible(); });

    // Keys that other menus share cannot move; this menu's own entries give
    // way where they repeat one.
    QSet<QChar> taken;
    QList<QAction*> pending;
    for (const bool shared : {true, false}) {
        for (QAction* action : entries) {
            if (otherMenus(action, menu).isEmpty() == shared)
                continue;
            const QChar key = keyOf(action->text());
            if (key.isNull()) {
                pending.append(action);
            } else if (!shared && taken.contains(key)) {
                action->setText(withoutMarker(action->text()));
                pending.append(action);
            } else {
                taken.insert(key);
            }
        }
    }
    std::stable_sort(pending.begin(), pending.end(), [&entries](const QAction* a, const QAction* b) {
        return entries.indexOf(a) < entries.indexOf(b);
    });

    for (QAction* action : pending) {
        QSet<QChar> avoided = taken;
        for (const QMenu* other : otherMenus(action, menu))
            avoided.unite(keysIn(other, action));
        giveKey(action, avoided);
        taken.insert(keyOf(action->text()));
    }

    for (QAction* action : menu->actions()) {
        if (action->menu() && action->menu() != menu)
            assignAccessKeys(action->menu());
    }
}

QString withoutAccessKey(const QString& caption)
{
    QString shown;
    shown.reserve(caption.size());
    for (qsizetype i = 0; i < caption.size(); ++i) {
        if (caption.at(i) == u'&' && i + 1 < caption.size())
            ++i;
        shown.append(caption.at(i));
    }
    return shown;
}
