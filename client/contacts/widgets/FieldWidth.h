#pragma once

class QComboBox;
class QLineEdit;

// Makes a field wide enough to show the longest value it takes: the given
// number of characters of the field's font, whatever the font size and the
// scaling are.
void showCharacters(QLineEdit* edit, int characters);
void showCharacters(QComboBox* combo, int characters);
