#include "geometry_library/src/lecture.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <new>
#include <stdexcept>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace mordrix {

namespace {

struct Descripteur
{
    int fd = -1;
    ~Descripteur()
    {
        if (fd >= 0) {
            ::close(fd);
        }
    }
};

} // namespace

int32_t ChargerFichier(const char *chemin, std::string &texte)
{
    if (!chemin || !*chemin) {
        return kErreurOuverture;
    }
    Descripteur fichier;
    // Non-blocking so that a named pipe cannot stall the open; such files are refused below.
    fichier.fd = ::open(chemin, O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fichier.fd < 0) {
        return kErreurOuverture;
    }
    struct stat etat
    {
    };
    if (::fstat(fichier.fd, &etat) != 0 || !S_ISREG(etat.st_mode) || etat.st_size < 0) {
        return kErreurTaille;
    }
    // Read up to the end of the file, which may differ from the size announced (files that
    // grow, or system files that announce 0).
    const uint64_t annonce = static_cast<uint64_t>(etat.st_size);
    if (annonce > texte.max_size() - 1) {
        return kErreurMemoire;
    }
    try {
        texte.clear();
        // Claimed before touching it: an allocation the machine cannot give fails here.
        void *essai = std::malloc(static_cast<size_t>(annonce) + 1);
        if (!essai) {
            return kErreurMemoire;
        }
        std::free(essai);
        texte.reserve(static_cast<size_t>(annonce) + 1);
        char bloc[65536];
        for (;;) {
            const ssize_t lu = ::read(fichier.fd, bloc, sizeof bloc);
            if (lu < 0) {
                if (errno == EINTR) {
                    continue;
                }
                return kErreurLecture;
            }
            if (lu == 0) {
                break;
            }
            texte.append(bloc, static_cast<size_t>(lu));
        }
    } catch (const std::bad_alloc &) {
        texte.clear();
        return kErreurMemoire;
    } catch (const std::length_error &) {
        texte.clear();
        return kErreurMemoire;
    }
    return 1;
}

} // namespace mordrix
