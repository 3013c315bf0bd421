/*
 * Looks up a numbered message's text and title in the language table and passes them, with the
 * number, to the dialog service.
 */
#include "main_window/model/message_critique.h"

#include "texts/model/textes.h"

void AfficherMessageTable(int numero, platform::MessageIcon icone)
{
    platform::dialogs().message(MessagesLangue.Texte(numero), MessagesLangue.Titre(numero), icone,
                                platform::MessageButtons::Ok, numero);
}

void AfficherMessageCritique(int numero)
{
    AfficherMessageTable(numero, platform::MessageIcon::Critical);
}
