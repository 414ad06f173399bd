/*
 * Holds the window's design as one constant table in 96-dpi pixels, with two helpers that turn its
 * entries into figures for fitting a font: the width a text may take and the pixel height of a
 * font role. Callers read the table through a reference to a single list, so what builds the
 * window and what checks it work from the same entries.
 */
#include "windowdesign.h"

#include "maker.h"

using namespace Qt::StringLiterals;

namespace {
// A button's caption keeps this much of its width clear, for the button's edges and margins.
constexpr int buttonEdges = 8;
} // namespace

// The list is built at the first call and lives until the program ends, so references into it stay
// valid. Bevel1 must come before the labels that lie inside it, or it would be stacked above them.
// Tab positions run 0, 1, 2, 3, 5, with a gap: they give an order, not an index.
const QList<ControlDesign> &windowDesign()
{
    using enum ControlKind;
    // One control to a line or two, as a reader compares them.
    // clang-format off
    static const QList<ControlDesign> controls{
        // name, kind, text, geometry, font, tooltip, tab position
        {u"lblTitre"_s, Label, u"Algaradix. v1.0"_s, {176, 0, 130, 28}, FontRole::Title, {}, -1},
        {u"Bevel1"_s, Bevel, {}, {16, 48, 473, 145}, FontRole::Tagline, {}, -1},
        {u"Label1"_s, Label, u"Un chef un peu prise de tête ?"_s, {24, 56, 144, 13},
         FontRole::Tagline, {}, -1},
        {u"Label2"_s, Label, u"Un(e) ex un peu collant(e) ?"_s, {24, 72, 131, 13},
         FontRole::Tagline, {}, -1},
        {u"Label3"_s, Label,
         u"Vous voudriez leur dire votre manière de penser, mais la pire insulte dont vous vous "
         u"souvenez "_s,
         {24, 96, 443, 13}, FontRole::Tagline, {}, -1},
        {u"Label4"_s, Label, u"Vous voudriez avoir la répartie qui tue de la mort qui calme ?"_s,
         {24, 128, 283, 13}, FontRole::Tagline, {}, -1},
        {u"Label6"_s, Label,
         u"Alors l'Algaradix est pour vous. Cliquez, Copiez, Collez, et envoyez lui !"_s,
         {24, 152, 326, 13}, FontRole::Tagline, {}, -1},
        {u"Label7"_s, Label,
         u"Si par la suite vous voulez vous faire pardonner, la B.Z.E. est LE complément idéal "_s,
         {24, 168, 393, 13}, FontRole::Tagline, {}, -1},
        {u"Label8"_s, Label, makerSiteAddress(), {192, 24, 94, 13}, FontRole::Tagline, {}, -1},
        {u"Label9"_s, Label, u"est \"toi même\" ?"_s, {24, 112, 78, 13}, FontRole::Tagline, {},
         -1},
        {u"btnGeneration"_s, PushButton, u"&Génération de l'UVK"_s, {16, 344, 155, 25},
         FontRole::Tagline, u"Cliquer ici pour générer une Insulte."_s, 0},
        {u"Memo1"_s, TextBox, {}, {16, 200, 473, 137}, FontRole::Insult, {}, 1},
        {u"btnQuitter"_s, PushButton, u"&Quitter"_s, {384, 344, 75, 25}, FontRole::Tagline,
         u"Quitte le programme le temps d'une pause café."_s, 2},
        {u"btnCopier"_s, PushButton, u"&Copier/Sauver"_s, {176, 344, 89, 25}, FontRole::Tagline,
         u"Ecrit l'insulte générée dans le fichier \"Insultes.txt\" et fait un \"copier\" "
         u"celle-ci."_s,
         3},
        {u"btnGo"_s, PushButton, u"?"_s, {464, 344, 25, 25}, FontRole::Tagline, u";-)"_s, 5},
    };
    // clang-format on
    return controls;
}

// btnGo, 25 pixels wide, leaves 17 for its text; Label1 may use its full 144.
int roomForText(const ControlDesign &control)
{
    const int width = control.geometry.width();
    return control.kind == ControlKind::PushButton ? width - buttonEdges : width;
}

int designedPixelSize(FontRole role)
{
    switch (role) {
    case FontRole::Title:
        return 20;
    case FontRole::Insult:
        return 15;
    case FontRole::Tagline:
        break;
    }
    // Tagline's 11 is returned after the switch so that every path yields a value; leaving out a
    // default label lets the compiler warn when a new role is not handled.
    return 11;
}
