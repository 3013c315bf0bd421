#pragma once
// A message of the table shown with the critical icon and an OK button, through the dialog
// service (text and title of the interface language).
void AfficherMessageCritique(int numero);
