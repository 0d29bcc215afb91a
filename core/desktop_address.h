#pragma once

#include <QString>

namespace qel {

// Hands the address to the desktop (platform/desktop_open.h). When nothing
// takes it, raises an error that says in Polish what the system lacks: a mail
// program for "mailto:", a dialler for "tel:", a browser for anything else.
void OpenAddressOrRaise(const QString& url);

}  // namespace qel
