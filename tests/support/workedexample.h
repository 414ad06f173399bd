// Insults drawn by hand: the one the given entries give, and the worked example.
#pragma once

#include "generator/composition.h"
#include "generator/wordtables.h"

using Draws = std::array<int, 14>;

// The insult that the given entry index of each draw, in drawing order, gives.
inline Tvanne insultOf(const Draws &indexes)
{
    Tvanne vanne;
    for (std::size_t i = 0; i < drawOrder.size(); ++i)
        vanne.*drawOrder[i].slot = builtInWordTables()[drawOrder[i].table].at(indexes[i]);
    return vanne;
}

// The insult drawn with the entries 4, 2, 0, 0, 2, 3, 3, 5, 1, 9, 2, 9, 6 and 15.
inline Tvanne workedExample()
{
    return insultOf({4, 2, 0, 0, 2, 3, 3, 5, 1, 9, 2, 9, 6, 15});
}

// Its nine journal lines as Windows-1252 bytes, each ended by CR LF.
inline const QByteArray workedExampleEntryBytes =
    "Petit mollusque gluant, \r\n"
    "tu es un trieur de copeaux, \r\n"
    "tu vaux moins qu' une babiole mondaine\r\n"
    "et tu ferais peur \xe0 un novembre de collection. \r\n"
    "\r\n"
    "Moi Tarzan, toi Calamar creux.  \r\n"
    " \r\n"
    "*******************************************************\r\n"
    " \r\n";
