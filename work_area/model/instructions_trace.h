#pragma once
// Drawing instructions of the work area, as plain data. The model keeps one ordered list per
// layer, each the whole content of that layer: the picture box clears itself and replays the
// persistent list, then the temporary one. Coordinates are work-area millimetres
// (Y upwards), sizes given in pixels have already been converted with the size of one pixel.
#include <cstdint>
#include <vector>

// Colour value &H00BBGGRR: red in the low byte.
constexpr uint32_t RGB(uint8_t r, uint8_t g, uint8_t b)
{
    return uint32_t(r) | (uint32_t(g) << 8) | (uint32_t(b) << 16);
}

// Persistent picture (full redraws, a finished measure) or temporary layer (feedback).
enum class Calque : uint8_t
{
    Persistant,
    Temporaire
};

enum class StyleTrait : uint8_t
{
    Plein,
    Tirets,
    Pointilles,
    TiretPoint
};

// Copy pen draws the pen colour; mask pen ANDs the pen colour with the screen.
enum class ModeDessin : uint8_t
{
    CopiePlume,
    MasquePlume
};

enum class TypeInstruction : uint8_t
{
    Ligne, // (X1, Y1) to (X2, Y2)
    Boite, // corners (X1, Y1) and (X2, Y2)
    Cercle // centre (X1, Y1), radius R
};

struct InstructionTrace
{
    TypeInstruction Type = TypeInstruction::Ligne;
    Calque Couche = Calque::Persistant;
    StyleTrait Style = StyleTrait::Plein;
    ModeDessin Mode = ModeDessin::CopiePlume;
    uint8_t Epaisseur = 1; // pixels
    bool Rempli = false;   // boxes and circles: filled with CouleurRemplissage
    uint32_t Couleur = 0;  // outline or line colour, &H00BBGGRR
    uint32_t CouleurRemplissage = 0;
    float X1 = 0, Y1 = 0, X2 = 0, Y2 = 0;
    float R = 0;
};

using ListeTrace = std::vector<InstructionTrace>;

// Appends instructions with a current pen, as a picture box's drawing state would.
class Plume
{
public:
    Plume(ListeTrace &liste, Calque couche) : liste_(liste), couche_(couche) {}

    uint32_t Couleur = 0;
    uint8_t Epaisseur = 1;
    StyleTrait Style = StyleTrait::Plein;
    ModeDessin Mode = ModeDessin::CopiePlume;

    void Ligne(float x1, float y1, float x2, float y2);
    void Boite(float x1, float y1, float x2, float y2);
    void BoitePleine(float x1, float y1, float x2, float y2, uint32_t remplissage);
    void Cercle(float x, float y, float r);
    void Disque(float x, float y, float r, uint32_t remplissage);
    // Two lines of half-size d through (x, y), as one-point profiles are drawn.
    void Croix(float x, float y, float d);

private:
    InstructionTrace Nouvelle(TypeInstruction type) const;
    ListeTrace &liste_;
    Calque couche_;
};
