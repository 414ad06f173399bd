// The colours the window takes from the desktop's colour scheme, kept readable on its black
// window whatever the scheme: light, dark, high contrast or its inverse.
#pragma once

#include <QColor>
#include <QPalette>

// How `colour` stands out against black: from 1 (black itself) to 21 (white), as the Web's
// accessibility guidelines reckon contrast. Text wants 4.5 at least, a line 3.
double contrastOnBlack(const QColor &colour);

// The taglines' colour, light on the black window: the scheme's base colour, white in the default
// scheme, where it stands out; in a dark scheme, which makes it dark, the scheme's window-text
// colour, which that scheme makes light; white where neither does.
QColor lightOnBlack(const QPalette &scheme);

// The bevel around the taglines: the scheme's own edges where both stand out against the black
// window; else edges drawn from the taglines' colour as the default scheme draws them from white,
// the sunken side at 159/255 of it.
QPalette bevelColours(const QPalette &scheme);
