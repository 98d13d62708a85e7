#pragma once

// What the main window composes: it decides which number of a contact
// counts (the mobile number for an SMS, the business fax for a fax).
enum class ComposeMode { Sms, Fax };
