// Tvanne: the fourteen parts of the current insult, kept so the journal can lay them out again.
#pragma once

#include <QString>

struct Tvanne
{
    QString partie1;
    QString partie2;
    QString partie3;
    QString partie4;
    QString partie5;
    QString partie6;
    QString partie7;
    QString partie8;
    QString partie9;
    QString partie10;
    QString partie11;
    QString partie12;
    QString partie13;
    QString partie14;
};
