#include "maker.h"

using namespace Qt::StringLiterals;

QString makerSiteAddress()
{
    return u"http://vanneurs.test"_s;
}
