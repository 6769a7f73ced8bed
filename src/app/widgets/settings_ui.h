#pragma once
// The message shown once the interface speaks its language, after the settings file could
// not be read: the defaults are in use.
void ShowSettingsReadError();
