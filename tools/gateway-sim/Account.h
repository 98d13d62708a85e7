#pragma once

#include <QtGlobal>

#include <mutex>
#include <optional>

// The simulated customer account. Requests arrive on several server
// threads, so checking and lowering the balance is one locked step.
class Account
{
public:
    explicit Account(qint64 balanceCents);

    qint64 balanceCents() const;

    // Takes the price off and returns the new balance, or nothing when the
    // balance would fall below zero (the balance then stays as it is).
    std::optional<qint64> charge(qint64 priceCents);

private:
    mutable std::mutex m_mutex;
    qint64 m_balanceCents;
};
