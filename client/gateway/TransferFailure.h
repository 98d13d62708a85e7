#pragma once

// Why a transfer did not complete, as far as a caller needs to tell: no
// connection could be made at all, or the gateway did not answer in time.
enum class TransferFailure { None, Connection, Timeout, Other };
