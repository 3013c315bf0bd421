#pragma once
// Messages of the table shown through the dialog service, with an OK button (text and title of
// the interface language).
#include "platform/core/dialogs.h"

void AfficherMessageTable(int numero, platform::MessageIcon icone);
// With the critical icon.
void AfficherMessageCritique(int numero);
