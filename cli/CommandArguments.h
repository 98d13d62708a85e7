#pragma once

#include <QStringList>

// The program's arguments after its name, read as UTF-8. An argument that is
// not valid UTF-8 would turn into replacement characters and be sent or
// stored so; `problem` then says which one it is and nothing must be done.
struct CommandArguments
{
    QStringList arguments;
    QString problem; // German, empty when every argument is valid UTF-8

    static CommandArguments decode(int argc, const char* const* argv);
};
