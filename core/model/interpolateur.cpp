/*
 * Gives the program a single way to the board's library, through Interpolateur(), which returns
 * the installed replacement or else the production binding. Each production entry first calls
 * Liee(), which tries the binding once and remembers the outcome, so callers need no set-up and
 * get a fixed fallback when the library is missing.
 */
#include "core/model/interpolateur.h"

#include "platform/core/dialogs.h"
#include "texts/model/textes.h"

#include <QCoreApplication>
#include <QDir>

namespace {

// Null means the production binding is in force. The object is not owned, so it must outlive its
// installation.
BibliothequeInterpolateur *installee = nullptr;

constexpr int MessageDllTropAncienne = 5;
constexpr int MessageDllAbsente = 7;

void AfficherMessageCritique(int numero)
{
    platform::dialogs().message(MessagesLangue.Texte(numero), MessagesLangue.Titre(numero),
                                platform::MessageIcon::Critical, platform::MessageButtons::Ok,
                                numero);
}

} // namespace

BibliothequeInterpolateur::~BibliothequeInterpolateur() = default;

BibliothequeVexlorCom::BibliothequeVexlorCom(QString dossier) : dossier_(std::move(dossier)) {}

bool BibliothequeVexlorCom::Liee()
{
    if (etat_ != Etat::NonEssayee) {
        return etat_ == Etat::Liee;
    }
    // Recorded before trying, so every early return below leaves the failure final and no later
    // call tries again.
    etat_ = Etat::Absente;
    QString dossier = dossier_;
    // applicationDirPath needs the application object; a first call made before it exists, with no
    // folder given, fails for the whole run.
    if (dossier.isEmpty() && QCoreApplication::instance()) {
        dossier = QCoreApplication::applicationDirPath();
    }
    // An absolute path only: the library is never looked for along a search path.
    if (dossier.isEmpty() || !QDir::isAbsolutePath(dossier)) {
        return false;
    }
    library_.setFileName(QDir(dossier).absoluteFilePath(QStringLiteral("libVexlorCom.so")));
    if (!library_.load()) {
        return false;
    }
    version_ = reinterpret_cast<FonctionVersion>(library_.resolve("Vexlor_Dll_Version"));
    connecte_ = reinterpret_cast<FonctionConnecte>(library_.resolve("Vexlor_IsConnected"));
    envoi_ = reinterpret_cast<FonctionEnvoi>(library_.resolve("Vexlor_Send"));
    // All or nothing: one missing entry clears the three pointers, so none can be called from a
    // partial binding.
    if (!version_ || !connecte_ || !envoi_) {
        version_ = nullptr;
        connecte_ = nullptr;
        envoi_ = nullptr;
        return false;
    }
    etat_ = Etat::Liee;
    return true;
}

std::optional<int32_t> BibliothequeVexlorCom::Vexlor_Dll_Version()
{
    if (!Liee()) {
        return std::nullopt;
    }
    return version_();
}

int32_t BibliothequeVexlorCom::Vexlor_IsConnected()
{
    return Liee() ? connecte_() : 0;
}

int32_t BibliothequeVexlorCom::Vexlor_Send(uint8_t *Tampon, int32_t &Parametre)
{
    // When the library is missing, neither Tampon nor Parametre is touched.
    return Liee() ? envoi_(Tampon, &Parametre) : StatutBibliothequeAbsente;
}

BibliothequeInterpolateur &Interpolateur()
{
    static BibliothequeVexlorCom production;
    return installee ? *installee : production;
}

BibliothequeInterpolateur *DefinirInterpolateur(BibliothequeInterpolateur *bibliotheque)
{
    // Handing back the previous library lets temporary installations nest, provided they are
    // undone in reverse order.
    BibliothequeInterpolateur *precedente = installee;
    installee = bibliotheque;
    return precedente;
}

bool VerifierVersionDllInterpolateur()
{
    const std::optional<int32_t> version = Interpolateur().Vexlor_Dll_Version();
    if (!version) {
        AfficherMessageCritique(MessageDllAbsente);
        return true;
    }
    if (*version < VersionDllInterpolateurMinimale) {
        AfficherMessageCritique(MessageDllTropAncienne);
        return false;
    }
    return true;
}
