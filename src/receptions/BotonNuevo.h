#pragma once
// The "+" button of the register windows.
#include <QString>

class QPushButton;
class QWidget;

// The light blue "+" button named Command1 (a green plus picture), with its
// tool tip, never the default button.
QPushButton* BotónNuevo(QWidget* padre, const QString& ayuda);
