// The program: Qt's application object, the production dialogs, one running copy, then the
// start-up sequence; afterwards the main window's events drive everything.
#include "core/model/boucles_machine.h"
#include "main_window/windows/demarrage_programme.h"
#include "main_window/windows/fenetre_principale.h"
#include "platform/core/dialogs.h"
#include "platform/core/single_instance.h"
#include "platform/core/stop_signals.h"
#include "platform/widgets/qt_dialogs.h"
#include "vectoriser/windows/vectorisation_fenetre.h"

#include <QApplication>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tarvelo"));
    // The main window's close procedure decides when the program ends.
    QApplication::setQuitOnLastWindowClosed(false);
    // Logout, shutdown, kill or Ctrl+C end the program as its close answered Yes does.
    platform::StopSignals signauxArret(FinDemandeeParSignal);
    platform::QtDialogService dialogues;
    platform::ScopedDialogs installes(dialogues);
    platform::SingleInstance instance(QStringLiteral("tarvelo.lock"));
    // Every window goes before the application object, however the program ends.
    const FenetresProgramme fenetres;
    // A stop signal during start-up is acted on once start-up is over (no loop to exit yet).
    if (!DemarrerProgramme(instance) || FermetureDemandee || platform::StopSignals::received())
        return 0;
    SecuriserSortiesImprevues();
    BrancherVectorisation(FenetrePrincipale());
    return QApplication::exec();
}
