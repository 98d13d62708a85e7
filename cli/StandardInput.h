#pragma once

#include <QString>

#include <cstdio>
#include <optional>

// Standard input read as UTF-8. Bytes that are no valid UTF-8 would turn
// into replacement characters and be stored so; they are refused instead
// (nullopt), as invalid arguments are.
class StandardInput
{
public:
    explicit StandardInput(FILE* file = stdin);

    // Everything up to the end of the input.
    std::optional<QString> readAll();
    // The first line, without its line end.
    std::optional<QString> readLine();

    static QString invalidText() { return QStringLiteral("Die Standardeingabe ist kein gültiger UTF-8-Text."); }

private:
    FILE* m_file;
};
