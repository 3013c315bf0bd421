#pragma once
// A message of the interface language's table (text and title by number) through the dialog
// service, with the icon and buttons the caller chooses.
#include "platform/core/dialogs.h"

platform::MessageAnswer
AfficherMessageTable(int numero, platform::MessageIcon icone,
                     platform::MessageButtons boutons = platform::MessageButtons::Ok);
