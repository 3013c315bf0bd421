#pragma once
// Helpers shared by the program's windows.
class QWidget;

// Enables or disables the controls that sit directly in `cadre` (controls of a nested frame are
// left alone; the nested frame itself is switched). A line (a QFrame drawn as a horizontal or
// vertical line) is not disabled: it is drawn black when enabled and grey when not.
void ActiverControlesDuCadre(QWidget *cadre, bool actif);
