#include "geometry_library/src/lecture.h"

#include "geometry_library/src/listes.h"

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <fcntl.h>
#include <new>
#include <stdexcept>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace mordrix {

namespace {

// From this size on, a text lies on blocks of the points' memory.
constexpr std::size_t kTexteProjete = std::size_t{8} << 20;

std::size_t BlocsDuTexte(std::size_t octets)
{
    return octets / kTailleBlocBrut + (octets % kTailleBlocBrut != 0);
}

} // namespace

template <class T> T *AllocateurTexte<T>::allocate(std::size_t n)
{
    if (n > SIZE_MAX / sizeof(T)) {
        throw std::bad_alloc();
    }
    if (n * sizeof(T) < kTexteProjete) {
        return static_cast<T *>(::operator new(n * sizeof(T)));
    }
    return static_cast<T *>(PrendreBlocsBruts(BlocsDuTexte(n * sizeof(T))));
}

template <class T> void AllocateurTexte<T>::deallocate(T *p, std::size_t n) noexcept
{
    if (n * sizeof(T) < kTexteProjete) {
        ::operator delete(p);
    } else {
        RendreBlocsBruts(p, BlocsDuTexte(n * sizeof(T)));
    }
}

template struct AllocateurTexte<char>;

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

int32_t ChargerFichier(const char *chemin, TexteFichier &texte)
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
        // An allocation the machine cannot give fails here, before any reading.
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
