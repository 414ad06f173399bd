// How an insult is assembled: which table feeds which slot, and the text shown to the user.
#pragma once

#include "uvanne.h"

#include <array>

struct SlotDraw
{
    QString Tvanne::*slot;
    int table; // 0 for tableau1
};

// One draw per slot, always in this order; tableau4 is drawn three times, independently.
inline constexpr std::array<SlotDraw, 14> drawOrder = {{
    {&Tvanne::partie1, 0},
    {&Tvanne::partie2, 1},
    {&Tvanne::partie3, 2},
    {&Tvanne::partie4, 3},
    {&Tvanne::partie5, 4},
    {&Tvanne::partie6, 5},
    {&Tvanne::partie7, 6},
    {&Tvanne::partie8, 7},
    {&Tvanne::partie9, 8},
    {&Tvanne::partie10, 9},
    {&Tvanne::partie11, 10},
    {&Tvanne::partie12, 11},
    {&Tvanne::partie13, 3},
    {&Tvanne::partie14, 3},
}};

// Two sentences separated by an empty line, CR LF line ends.
QString displayText(const Tvanne &vanne);
