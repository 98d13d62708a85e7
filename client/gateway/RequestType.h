#pragma once

// Which request a job makes: one per recipient for an SMS or a fax, or a
// single update query.
enum class RequestType { Sms, Fax, Update };
