// Who made the program: one place for the names its window, journal and web button show.
#pragma once

#include <QString>

// "http://" and the maker's host name, without a trailing slash.
QString makerSiteAddress();

// The credit rows of the journal's banner.
QString makerName();
QString makerNotice();
