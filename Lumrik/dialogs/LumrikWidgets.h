#pragma once
// Ties the library to the window side once a QApplication exists.

// Routes the core's date and number messages to the dialogs, loads the Russian translations
// of the platform's own dialogs and sets the tooltip behaviour.
void LumrikInstallWidgets();
