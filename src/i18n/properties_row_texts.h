#pragma once
// The properties-row texts of a language (Str_MotAbout, Str_MotAboutAscii, Str_DateCreation,
// Str_Auteur); Verbaro::TraduisAPropos applies them to the application object.
#include <QString>

class Verbaro;

namespace i18n {

// Sets the four texts of app for the code; any code outside 1-19 gets the English ones.
void SetPropertiesRowTexts(Verbaro &app, qint64 code);

// The words before the creation date (Str_DateCreation) in the language of the code, without
// setting anything.
QString CreationWords(qint64 code);

}  // namespace i18n
