/*
 * Joins the fourteen parts of a Tvanne into two paragraphs, with partie13 placed after partie5 and
 * partie14 after partie7.
 */
#include "composition.h"

using namespace Qt::StringLiterals;

QString displayText(const Tvanne &v)
{
    return v.partie1 + u' ' + v.partie2 + u' ' + v.partie3 + u", "_s + v.partie4 + u' ' +
           v.partie5 + u", "_s + v.partie13 + u' ' + v.partie6 + u' ' + v.partie7 + u" et "_s +
           v.partie14 + u' ' + v.partie8 + u' ' + v.partie9 + u". \r\n\r\n"_s + v.partie10 + u' ' +
           v.partie11 + u' ' + v.partie12 + u'.';
}
