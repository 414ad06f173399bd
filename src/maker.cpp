#include "maker.h"

using namespace Qt::StringLiterals;

QString makerSiteAddress()
{
    return u"http://uvk.example"_s;
}
