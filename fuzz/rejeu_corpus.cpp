// Replays every file of the folders given on the command line through the fuzz target, as
// libFuzzer would, without libFuzzer: the normal build's check that the committed corpus still
// goes through.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size);

int main(int argc, char **argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s corpus-folder...\n", argv[0]);
        return 2;
    }
    size_t rejoues = 0;
    for (int i = 1; i < argc; ++i) {
        std::error_code erreur;
        std::filesystem::directory_iterator dossier(argv[i], erreur);
        if (erreur) {
            std::fprintf(stderr, "%s: %s\n", argv[i], erreur.message().c_str());
            return 1;
        }
        for (const auto &entree : dossier) {
            if (!entree.is_regular_file()) {
                continue;
            }
            std::ifstream fichier(entree.path(), std::ios::binary);
            const std::vector<char> octets((std::istreambuf_iterator<char>(fichier)),
                                           std::istreambuf_iterator<char>());
            LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t *>(octets.data()), octets.size());
            ++rejoues;
        }
    }
    if (rejoues == 0) {
        std::fprintf(stderr, "no input replayed\n");
        return 1;
    }
    std::printf("%zu inputs replayed\n", rejoues);
    return 0;
}
