#pragma once
// The language of Qt's own widgets and dialogs (calendars, print and file
// dialogs, standard buttons): Spanish, with Venezuela's formats. The figures
// the program writes itself (amounts, quantities, dates) do not depend on it:
// they follow the plant's format in Numeros whatever the locale.
#include <QLocale>

// Spanish (Venezuela): the default locale the widgets take.
QLocale LocalePrograma();
// Makes it the default locale and loads Qt's Spanish translations (Qt's own
// texts and the serial port's). Call once the application object exists.
// Returns false when the translations are not installed (the widgets then
// keep Qt's English texts; the formats are Spanish all the same).
bool FijarIdiomaPrograma();
