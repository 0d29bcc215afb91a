#pragma once

#include <QString>

namespace qel {

// Hands the address to the desktop (platform/desktop_open.h). When nothing
// takes it, raises an error that says in Polish what the system lacks: a mail
// program for "mailto:", a dialler for "tel:", a browser for anything else.
// An address that is not what it claims to be (IsSafeDesktopAddress) is
// refused with a Polish message and nothing is started.
void OpenAddressOrRaise(const QString& url);

// A web page only over http or https with a host, mail only as "mailto:" with
// one plain address, a number only as "tel:" with digits (a leading "+").
// Everything else a link or a record of a shared file may hold
// ("file:///…/x.desktop", other schemes, blanks or control characters) is not.
bool IsSafeDesktopAddress(const QString& url);

}  // namespace qel
