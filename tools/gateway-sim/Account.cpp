/*
 * Every read and charge takes the same mutex, so one thread's check and subtraction cannot
 * interleave with another's.
 */
#include "Account.h"

Account::Account(qint64 balanceCents)
    : m_balanceCents(balanceCents)
{
}

qint64 Account::balanceCents() const
{
    const std::lock_guard lock(m_mutex);
    return m_balanceCents;
}

std::optional<qint64> Account::charge(qint64 priceCents)
{
    const std::lock_guard lock(m_mutex);
    // With a balance of 100, a price of 100 leaves 0 and is allowed. A price of 101 would give -1,
    // so it is refused and the balance stays as it is.
    if (m_balanceCents - priceCents < 0)
        return std::nullopt;
    m_balanceCents -= priceCents;
    return m_balanceCents;
}
