// The program's whole vocabulary: twelve word tables, built in, read-only once filled.
#pragma once

#include <QStringList>

#include <array>

using WordTable = QStringList;

inline constexpr int wordTableCount = 12;

// The built-in entries of every table, in index order; element 0 is tableau1.
const std::array<WordTable, wordTableCount> &builtInWordTables();
