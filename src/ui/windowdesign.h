// The window as designed for a 96-dpi screen, the way a form file describes a form: every control
// with its name, kind, text, place, font and tooltip. It builds the window, tells a substitute
// font how much room each text has, and tells the tests what to find.
#pragma once

#include <QList>
#include <QRect>
#include <QSize>
#include <QString>

inline constexpr QSize designedClientSize{506, 376};

enum class ControlKind { Label, Bevel, PushButton, TextBox };

enum class FontRole {
    Tagline, // the window's own font, MS Sans Serif 11 px: every label but the title, every button
    Title,   // Comic Sans MS, 20 px
    Insult,  // Comic Sans MS, 15 px
};

struct ControlDesign
{
    QString name; // its objectName, which tests and screen readers find it by
    ControlKind kind;
    QString text; // "&" marks a button's mnemonic
    // A label's size is the one its text takes in the designed font: it sizes itself to it.
    QRect geometry;
    FontRole font;
    QString toolTip;
    int tabPosition; // -1 for a control the focus never reaches
};

// In the order they are created: later ones lie above earlier ones.
const QList<ControlDesign> &windowDesign();

// The width that a control's text may take, at 96 dpi: a label's own, a button's less its edges.
int roomForText(const ControlDesign &control);

// The height of the role's font at 96 dpi, in pixels.
int designedPixelSize(FontRole role);
