/*
 * Takes text and title under the same number, passes that number to the dialog service and returns
 * the user's answer.
 */
#include "cutting/windows/message_table.h"

#include "texts/model/textes.h"

platform::MessageAnswer AfficherMessageTable(int numero, platform::MessageIcon icone,
                                             platform::MessageButtons boutons)
{
    return platform::dialogs().message(MessagesLangue.Texte(numero), MessagesLangue.Titre(numero),
                                       icone, boutons, numero);
}
