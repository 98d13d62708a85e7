#pragma once

class QApplication;

// What the program sets on its application object before any window
// exists: its name, that closing the last window does not end it (the
// tray keeps it), German dates, numbers and Qt dialogs.
void setUpApplication(QApplication& app);
