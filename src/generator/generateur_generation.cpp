// The window's generator: word tables, the insult record and the generate command.
#include "ui/generateur.h"

#include "composition.h"

#include <QPlainTextEdit>
#include <QPushButton>

// The twelve tables and vanne are null until FormCreate() has run and again after FormDestroy();
// the methods in between dereference them without a check.
std::unique_ptr<WordTable> tableau1;
std::unique_ptr<WordTable> tableau2;
std::unique_ptr<WordTable> tableau3;
std::unique_ptr<WordTable> tableau4;
std::unique_ptr<WordTable> tableau5;
std::unique_ptr<WordTable> tableau6;
std::unique_ptr<WordTable> tableau7;
std::unique_ptr<WordTable> tableau8;
std::unique_ptr<WordTable> tableau9;
std::unique_ptr<WordTable> tableau10;
std::unique_ptr<WordTable> tableau11;
std::unique_ptr<WordTable> tableau12;
std::unique_ptr<Tvanne> vanne;

namespace {
// tableau1 to tableau12, in that order.
std::array<std::unique_ptr<WordTable> *, wordTableCount> tableaux()
{
    // Pointers to the owners, not to the tables, so that FormCreate() and FormDestroy() can fill
    // and reset the globals through them.
    return {&tableau1, &tableau2, &tableau3, &tableau4,  &tableau5,  &tableau6,
            &tableau7, &tableau8, &tableau9, &tableau10, &tableau11, &tableau12};
}
} // namespace

void TForm1::FormCreate()
{
    for (std::unique_ptr<WordTable> *table : tableaux())
        *table = std::make_unique<WordTable>();
    // Dereferences the tables, so it has to follow the loop that makes them.
    InitialiserTableaux();
    vanne = std::make_unique<Tvanne>();
    m_randomDraw.seed(RandomDraw::timeOfDaySeed(m_clock()));
}

void TForm1::FormDestroy()
{
    for (std::unique_ptr<WordTable> *table : tableaux())
        table->reset();
    vanne.reset();
}

void TForm1::InitialiserTableaux()
{
    const auto tables = tableaux();
    // The operator appends: a second call would add the same words again, not replace them.
    for (int i = 0; i < wordTableCount; ++i)
        **tables[i] << builtInWordTables()[i];
}

int TForm1::GenererChiffre(int bound)
{
    return m_randomDraw.below(bound);
}

QString TForm1::GenererPartieTexte(int index, const WordTable &table)
{
    return table.at(index);
}

void TForm1::btnGenerationClick()
{
    const auto tables = tableaux();
    // Each draw advances the one generator, so for a given seed the slot order decides the insult.
    // A table needs at least one entry, since an empty one would ask for the range 0 to −1.
    for (const SlotDraw &draw : drawOrder) {
        const WordTable &table = **tables[draw.table];
        (*vanne).*draw.slot = GenererPartieTexte(GenererChiffre(int(table.size())), table);
    }
    Memo1->setPlainText(displayText(*vanne));
    btnCopier->setEnabled(true);
}
