#include "main_window/model/message_critique.h"

#include "platform/core/dialogs.h"
#include "texts/model/textes.h"

void AfficherMessageCritique(int numero)
{
    platform::dialogs().message(MessagesLangue.Texte(numero), MessagesLangue.Titre(numero),
                                platform::MessageIcon::Critical, platform::MessageButtons::Ok,
                                numero);
}
