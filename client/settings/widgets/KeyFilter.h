#pragma once

class QLineEdit;

// What a field lets the user type; anything else is dropped as it is typed
// or pasted.
enum class KeyFilter {
    // Digits, the letters A to Z and a to z, the blank and "+".
    NumberOrName,
    Digits,
};

void applyKeyFilter(QLineEdit* field, KeyFilter filter);
