#pragma once

// Compose mode of the main window: which number of a contact counts.
enum ShowType { stSMS, stFAX };
