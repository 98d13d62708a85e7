#pragma once

#include <QString>
#include <QStringList>

// Starts a program as a process of its own that lives on after the updater
// ends. Tests record what would be started instead.
class ProgramStarter
{
public:
    virtual ~ProgramStarter() = default;
    // False when the program could not be started (missing, not executable).
    virtual bool start(const QString& program, const QStringList& arguments) = 0;
};

// The real one: a detached process working in the program's own folder.
class DetachedProgramStarter final : public ProgramStarter
{
public:
    bool start(const QString& program, const QStringList& arguments) override;
};
