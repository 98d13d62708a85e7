#pragma once

class QMenu;
class QString;

// Gives every entry of the menu that has no access key ("&" before a
// character of its caption) one: the first letter or digit of its caption
// that no other entry of the menu uses, nor any other menu showing the same
// entry. Keys already in a caption stay, except where an entry that only
// this menu shows repeats a key; "&&" is a plain ampersand. Visible entries
// choose first, hidden ones take what is left; an entry without a free
// character gets none. Goes on into the submenus. Calling it again after
// entries were added only gives the new ones keys.
void assignAccessKeys(QMenu* menu);

// The caption as it shows: without the access key's "&", "&&" as "&".
QString withoutAccessKey(const QString& caption);
