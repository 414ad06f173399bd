/*
 * Constant credit texts; the journal's banner encodes all three, so their characters must exist in
 * Windows-1252.
 */
#include "maker.h"

using namespace Qt::StringLiterals;

QString makerSiteAddress()
{
    return u"http://vanneurs.test"_s;
}

QString makerName()
{
    return u"Les Vanneurs Kamikazes"_s;
}

QString makerNotice()
{
    return u"© 2003-2026, tous droits réservés"_s;
}
